/*
 * Turns a tree of Nested nodes into a form model. Build makes each component recursively, stacking
 * a container's children downwards and sizing the container around them. NestedForm then places
 * the top-level nodes left to right on one fixed form. TabLayouts pairs such trees with the names
 * Tab is expected to reach, in order.
 */
#include "nested_forms.h"

#include <algorithm>

#include "every_kind_form.h"

namespace zev::contract {
namespace {

constexpr int kGap = 8;
// Below a group box's caption.
constexpr int kTopGap = 20;

// Stacks the children downwards; gives the extent they take.
ui::Component Build(const Nested& node, int left, int top) {
  ui::Component c(node.className, node.name);
  // A childless node gets 100 by 21. A container is sized from its children. For two childless
  // edits, y runs 20, then 20 + 21 + 8 = 49, then 49 + 29 = 78, giving a height of 78 and a width
  // of 100 + 2 * 8 = 116.
  int width = 100, height = 21;
  if (!node.children.empty()) {
    int y = kTopGap;
    width = 0;
    for (const Nested& child : node.children) {
      // Each child sits 8 from its parent's left edge at the running y. The first starts at
      // kTopGap, so nothing covers a group box's caption.
      ui::Component built = Build(child, kGap, y);
      // The next child starts below this one's height plus a gap. The final y, which includes that
      // last gap, becomes the container's height.
      y += built.IntegerOr("Height", 0) + kGap;
      width = std::max(width, static_cast<int>(built.IntegerOr("Width", 0)));
      c.Add(std::move(built));
    }
    width += 2 * kGap;
    height = y;
  }
  c.SetBounds(left, top, width, height);
  // A tabOrder of -1 leaves TabOrder unset. This keeps the unstated-order case, where creation
  // order decides, distinct from stated orders.
  if (node.tabOrder >= 0) c.Set("TabOrder", std::int64_t{node.tabOrder});
  // TabStop is written only when it is off, so an ordinary control carries no TabStop property at
  // all.
  if (!node.tabStop) c.Set("TabStop", false);
  // Only group boxes get a caption, and it is their own name.
  if (node.className == std::string("TGroupBox")) c.Set("Caption", std::string(node.name));
  return c;
}

}  // namespace

ui::FormModel NestedForm(const std::vector<Nested>& layout) {
  ui::Component form = FixedForm("TNestedForm", "Nested", "Zev nested", 600, 400);
  int x = kGap;
  for (const Nested& node : layout) {
    ui::Component built = Build(node, x, kGap);
    // Each top-level node starts a gap to the right of the previous one's width, so siblings never
    // overlap.
    x += built.IntegerOr("Width", 0) + kGap;
    form.Add(std::move(built));
  }
  return {std::move(form)};
}

// In each sequence, controls that take no stop are left out: the label with no order, the edit
// with its stop off and the empty panel. A container's children follow where the container's own
// order puts it.
std::vector<TabLayout> TabLayouts() {
  return {
      {"GroupBoxFirstThenTheFormsButton",
       {{"TGroupBox", "Box", 0, {{"TEdit", "Inner", 0}}}, {"TButton", "Next", 1}},
       {"Inner", "Next"}},
      {"ButtonFirstThenAPanelOrderedWithin",
       {{"TButton", "Next", 0}, {"TPanel", "Holder", 1, {{"TEdit", "Later", 1}, {"TEdit", "Sooner", 0}}}},
       {"Next", "Sooner", "Later"}},
      {"ContainersInContainersDepthFirst",
       {{"TEdit", "Last", 2},
        {"TPanel", "Outer", 0, {{"TGroupBox", "Inside", 1, {{"TRzCheckBox", "Tick", 0}}}, {"TEdit", "Entry", 0}}},
        {"TButton", "Ok", 1}},
       {"Entry", "Tick", "Ok", "Last"}},
      {"StopsOffAndLabelsAreSkippedAContainerWithoutAStopIsWalked",
       {{"TPanel", "Quiet", 0,
         {{"TLabel", "Caption", -1}, {"TEdit", "Skipped", 0, {}, false}, {"TEdit", "Reached", 1}}, false},
        {"TButton", "Done", 1}},
       {"Reached", "Done"}},
      {"AnUnstatedOrderIsThePlaceOfCreation",
       {{"TEdit", "Unstated", -1}, {"TEdit", "Stated", 0}, {"TEdit", "AlsoUnstated", -1}, {"TEdit", "Early", 1}},
       {"Unstated", "Stated", "Early", "AlsoUnstated"}},
      {"StatedOrdersSortWhateverTheirGaps", {{"TEdit", "Far", 7}, {"TEdit", "Front", 0}}, {"Front", "Far"}},
      {"AnEmptyContainerTakesNoStop",
       {{"TButton", "Before", 0}, {"TPanel", "Empty", 1}, {"TButton", "After", 2}},
       {"Before", "After"}},
  };
}

}  // namespace zev::contract
