#include "setup/ui/control_state.h"

#include <gtest/gtest.h>

#include "setup/platform/error.h"

namespace zev::ui {
namespace {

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
  for (const Case& c : cases) {
    if (c.accepted)
      EXPECT_NO_THROW(CheckApplicable(c.kind, c.change, "X")) << &c - cases;
    else
      EXPECT_THROW(CheckApplicable(c.kind, c.change, "X"), Error) << &c - cases;
  }
  try {
    CheckApplicable(ControlKind::Label, {.position = 3}, "Label1 (TLabel)");
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Label1 (TLabel) has no position");
  }
}

TEST(ControlStateTest, MergingKeepsTheBarsPositionWithinItsRange) {
  ControlState bar{.position = 5, .minimum = 0, .maximum = 10};
  EXPECT_EQ(Merged(ControlKind::ProgressBar, bar, {.position = 12}, "Bar").position, 10);
  EXPECT_EQ(Merged(ControlKind::ProgressBar, bar, {.position = -1}, "Bar").position, 0);
  ControlState narrowed = Merged(ControlKind::ProgressBar, bar, {.maximum = 3}, "Bar");
  EXPECT_EQ(narrowed.position, 3);
  EXPECT_EQ(narrowed.minimum, 0);
  EXPECT_EQ(Merged(ControlKind::Label, {.text = std::string("a")}, {.enabled = false}, "L"),
            (ControlState{.text = std::string("a"), .enabled = false}));
}

TEST(ControlStateTest, MergingRefusesAnUpsideDownRangeAndNegativeSizes) {
  ControlState bar{.position = 5, .minimum = 0, .maximum = 10};
  EXPECT_THROW(Merged(ControlKind::ProgressBar, bar, {.minimum = 11}, "Bar"), Error);
  EXPECT_THROW(Merged(ControlKind::Label, {}, {.bounds = platform::Rect{0, 0, -1, 5}}, "L"), Error);
}

}  // namespace
}  // namespace zev::ui
