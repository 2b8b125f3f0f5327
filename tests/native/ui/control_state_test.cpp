/*
 * Checks how a ControlState change is validated and merged for each ControlKind. CheckApplicable
 * accepts only the fields a kind has, and throws an Error whose text joins the given description
 * with the offending field. Merged lays a change's set fields over an existing state and then
 * enforces the kind's rules: a progress bar's range and position, non-negative bounds, a combo's
 * text following its selection, and tree paths whose parents come first. Fields a designated
 * initializer leaves out stay unset, so each change touches only what it names.
 */
#include "setup/ui/control_state.h"

#include <gtest/gtest.h>

#include "setup/platform/error.h"

namespace zev::ui {
namespace {

// Each row pairs a kind with a change. Accepted rows must pass, and every other row must throw
// Error because the kind lacks one of the fields the change sets.
TEST(ControlStateTest, EachKindTakesOnlyTheFieldsItHas) {
  struct Case {
    ControlKind kind;
    ControlState change;
    bool accepted;
  } cases[] = {
      {ControlKind::Form, {.text = std::string("Caption")}, true},
      {ControlKind::Label, {.text = std::string("Text"), .enabled = false}, true},
      {ControlKind::Image, {.visible = false, .bounds = platform::Rect{1, 2, 3, 4}}, true},
      {ControlKind::ProgressBar, {.position = 1, .minimum = 0, .maximum = 2}, true},
      {ControlKind::Image, {.text = std::string("no text")}, false},
      {ControlKind::Label, {.position = 3}, false},
      {ControlKind::ProgressBar, {.items = std::vector<std::string>{"a"}}, false},
      {ControlKind::Form, {.checked = true}, false},
      {ControlKind::Label, {.selectedIndex = 0}, false},
  };
  // `&c - cases` is the row's index in the array, streamed into the failure message so a failing
  // row can be found.
  for (const Case& c : cases) {
    if (c.accepted)
      EXPECT_NO_THROW(CheckApplicable(c.kind, c.change, "X")) << &c - cases;
    else
      EXPECT_THROW(CheckApplicable(c.kind, c.change, "X"), Error) << &c - cases;
  }
  // The third argument is only used in the message, which reads as the description followed by
  // "has no" and the field's name.
  try {
    CheckApplicable(ControlKind::Label, {.position = 3}, "Label1 (TLabel)");
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Label1 (TLabel) has no position");
  }
}

// Traced with a bar from 0 to 10 at 5: a position of 12 clamps to the maximum 10, and -1 clamps to
// the minimum 0. A maximum narrowed to 3 pulls the old position 5 down to 3, while the unset
// minimum keeps its 0.
TEST(ControlStateTest, MergingKeepsTheBarsPositionWithinItsRange) {
  ControlState bar{.position = 5, .minimum = 0, .maximum = 10};
  EXPECT_EQ(Merged(ControlKind::ProgressBar, bar, {.position = 12}, "Bar").position, 10);
  EXPECT_EQ(Merged(ControlKind::ProgressBar, bar, {.position = -1}, "Bar").position, 0);
  ControlState narrowed = Merged(ControlKind::ProgressBar, bar, {.maximum = 3}, "Bar");
  EXPECT_EQ(narrowed.position, 3);
  EXPECT_EQ(narrowed.minimum, 0);
  // For a Label, only enabled changes; text "a" comes through untouched and no other field gets a
  // value.
  EXPECT_EQ(Merged(ControlKind::Label, {.text = std::string("a")}, {.enabled = false}, "L"),
            (ControlState{.text = std::string("a"), .enabled = false}));
}

// A minimum of 11 above the kept maximum of 10 is refused rather than reordered. A bounds
// rectangle holding -1 is refused even for a kind without a range.
TEST(ControlStateTest, MergingRefusesAnUpsideDownRangeAndNegativeSizes) {
  ControlState bar{.position = 5, .minimum = 0, .maximum = 10};
  EXPECT_THROW(Merged(ControlKind::ProgressBar, bar, {.minimum = 11}, "Bar"), Error);
  EXPECT_THROW(Merged(ControlKind::Label, {}, {.bounds = platform::Rect{0, 0, -1, 5}}, "L"), Error);
}

// The start state shows typed text "typed" with items a and b and nothing selected (-1). A
// change's selection decides the text: index 1 shows "b", and -1 or new items without a selection
// empty it. Text the change gives itself wins, and a change touching neither field keeps "typed".
TEST(ControlStateTest, AComboShowsItsSelectedItemUnlessTheChangeGivesText) {
  const ControlState combo{.text = std::string("typed"), .items = std::vector<std::string>{"a", "b"},
                           .selectedIndex = -1};
  struct Case {
    const char* name;
    ControlState change;
    std::string text;
  } cases[] = {
      {"a selection shows its item", {.selectedIndex = 1}, "b"},
      {"no selection clears the box", {.selectedIndex = -1}, ""},
      {"new items clear the box", {.items = std::vector<std::string>{"c"}}, ""},
      {"new items with a selection show it", {.items = std::vector<std::string>{"c"}, .selectedIndex = 0}, "c"},
      {"text given with a selection stays", {.text = std::string("own"), .selectedIndex = 1}, "own"},
      {"text alone leaves the selection", {.text = std::string("own")}, "own"},
      {"other fields keep the text", {.enabled = false}, "typed"},
  };
  for (const Case& c : cases) EXPECT_EQ(Merged(ControlKind::ComboBox, combo, c.change, "C").text, c.text) << c.name;
  // Lists have no text to follow.
  EXPECT_EQ(Merged(ControlKind::ListBox, {.items = std::vector<std::string>{"a"}, .selectedIndex = -1},
                   {.selectedIndex = 0}, "L")
                .text,
            std::nullopt);
}

// Tree items are backslash-separated paths, and each path's parent path must appear earlier in the
// same list. So "A", "A\\B", "A\\B\\C" and the separate root "D" pass, while a child listed before
// its parent or under an absent parent throws.
TEST(ControlStateTest, ATreeTakesNodesOnlyBelowParentsListedBeforeThem) {
  const ControlState tree{.items = std::vector<std::string>{}, .selectedIndex = -1};
  auto paths = [](std::vector<std::string> items) { return ControlState{.items = std::move(items)}; };
  EXPECT_NO_THROW(Merged(ControlKind::TreeView, tree, paths({"A", "A\\B", "A\\B\\C", "D"}), "T"));
  EXPECT_THROW(Merged(ControlKind::TreeView, tree, paths({"A\\B", "A"}), "T"), Error) << "child first";
  EXPECT_THROW(Merged(ControlKind::TreeView, tree, paths({"A", "B\\C"}), "T"), Error) << "no parent";
  // For "X\\Y" with no "X" in the list, the message names the missing parent path and the path
  // that needed it, after the given description.
  try {
    Merged(ControlKind::TreeView, tree, paths({"X\\Y"}), "Tree1 (TTreeView)");
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Tree1 (TTreeView) has no node X above X\\Y");
  }
}

}  // namespace
}  // namespace zev::ui
