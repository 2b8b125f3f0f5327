// The feature tree's popup menu on the simulated screen: what each item does to the component
// table and to the nodes' images.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "wizard_run.h"

namespace zev::ui {
namespace {

using zev::testing::SetVar;
using namespace ui::testing;

// Listed in tree order, with backslashes giving the nesting. Node indexes follow this list: 0
// Audio, 1 Driver under it, 2 Panel and 3 Legacy under Driver, 4 Old under Legacy, and 5 Docs as a
// second root.
const std::vector<std::string> kNames = {"Audio", "Audio\\Driver", "Audio\\Driver\\Panel", "Audio\\Driver\\Legacy",
                                         "Audio\\Driver\\Legacy\\Old", "Docs"};
// The popup items' captions, compared exactly, including the & before each accelerator letter.
constexpr const char* kInstallOnly = "Will be &installed on local hard drive";
constexpr const char* kInstallWhole = "&Entire feature will be installed on local hard drive";
constexpr const char* kUnavailable = "Entire feature will be &unavailable";

class FeatureMenuRun : public WizardRun {
 public:
  // A page with a feature tree over the components above, all selected or none; Legacy's
  // choice is locked.
  void Open(bool allSelected, int node, std::optional<std::string> choice) {
    WritePage("select", PageFile("select", 400, 300,
                                 "  object Tree: TTreeView\n"
                                 "    Left = 10\n    Top = 40\n    Width = 200\n    Height = 120\n    Tag = 1\n"
                                 "  end\n"
                                 ));
    // The probe runs at the Comment command before the page opens, so the tree is built from this
    // table. Every component gets the same selection, and Legacy's choice is locked with
    // SetChoiceAllowed false.
    h.AddProbe("Comment", [this, allSelected](Command&) {
      ComponentTable& table = h.context.session.components;
      for (const std::string& name : kNames) table.Define(name, allSelected, name + " text");
      table.SetChoiceAllowed("Audio\\Driver\\Legacy", false);
    });
    // The queued caption is what the simulated user picks from the next popup menu; nullopt
    // dismisses it without a choice.
    h.machine.windows.user.menuChoices.push_back(std::move(choice));
    // After the menu choice the tree's item checks are saved as images, read before Next leaves
    // the page.
    h.machine.windows.user.steps = {[this, node](SimDialogWindow& w) {
      w.UserOpenNodeMenu("Tree", node);
      images = *w.Read("Tree").itemChecks;
      w.UserClick("Next");
    }};
    RunScript({{"Comment", {}}, Page("select")});
    // A runtime error shows a message box, whose text becomes the failure note.
    ASSERT_FALSE(h.RuntimeErrorShown()) << h.machine.windows.messageBoxes.at(0).text;
  }

  // Reads the table in kNames order, the same order as the tree's nodes and the expected vectors.
  std::vector<bool> Selected() {
    std::vector<bool> selected;
    for (const std::string& name : kNames) selected.push_back(h.context.session.components.IsSelected(name));
    return selected;
  }

  std::vector<bool> images;
};

// Worked through the rows: the whole-feature choice on Driver selects Driver, Panel and their
// parent Audio, but not the locked Legacy or Old below it. The feature-only choice selects the
// node and its parents but no child, so Panel stays off in the third row. Unavailable on Audio
// clears Audio, Driver and Panel but not Legacy, Old or the other root Docs. Dismissing changes
// nothing.
TEST(FeatureMenuTest, EachItemChangesTheNodeItsNeighboursAndTheirImages) {
  struct Case {
    const char* name;
    bool allSelected;
    int node;
    std::optional<std::string> choice;
    std::vector<bool> selected;  // in the order of kNames, which is the tree's
  } cases[] = {
      // The locked sub-feature and what lies below it keep their state; the parents follow.
      {"WholeFeature", false, 1, kInstallWhole, {true, true, true, false, false, false}},
      {"FeatureOnly", false, 2, kInstallOnly, {true, true, true, false, false, false}},
      {"FeatureOnlyLeavesItsChildren", false, 1, kInstallOnly, {true, true, false, false, false, false}},
      {"Unavailable", true, 0, kUnavailable, {false, false, false, true, true, true}},
      {"UnavailableLeavesOtherTrees", true, 5, kUnavailable, {true, true, true, true, true, false}},
      {"Dismissed", false, 1, std::nullopt, {false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FeatureMenuRun run;
    run.Open(c.allSelected, c.node, c.choice);
    EXPECT_EQ(run.Selected(), c.selected);
    EXPECT_EQ(run.images, c.selected) << "the images show the table";
    // Exactly one popup opens per case. Only its visible items are compared, in order with "-" as
    // the separator, and its owner must be the page's window.
    ASSERT_EQ(run.h.machine.windows.popupMenus.size(), 1u);
    const sim::PopupMenuRecord& menu = run.h.machine.windows.popupMenus[0];
    std::vector<std::string> visible;
    for (const platform::MenuItem& item : menu.items)
      if (item.visible) visible.push_back(item.caption);
    EXPECT_EQ(visible, (std::vector<std::string>{kInstallOnly, kInstallWhole, "-", kUnavailable}));
    EXPECT_EQ(menu.owner, run.h.machine.windows.Find("select")->handle);
  }
}

// Nodes 3 and 4 are the locked Legacy and Old below it. No popup opens, so the queued choice is
// never used and nothing gets selected.
TEST(FeatureMenuTest, NoMenuOpensOnALockedFeatureOrBelowIt) {
  for (int node : {3, 4}) {
    SCOPED_TRACE(node);
    FeatureMenuRun run;
    run.Open(false, node, kInstallWhole);
    EXPECT_TRUE(run.h.machine.windows.popupMenus.empty());
    EXPECT_EQ(run.Selected(), std::vector<bool>(kNames.size(), false));
  }
}

}  // namespace
}  // namespace zev::ui
