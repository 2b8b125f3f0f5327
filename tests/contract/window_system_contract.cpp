// The window system as the engine relies on it: one table of cases on the form with a control
// of every kind, each a series of changes, reads and user actions with what Windows shows, run
// against every window system this program links.
#include <gtest/gtest.h>

#include <functional>

#include "contract_params.h"
#include "control_state_fields.h"
#include "every_kind_form.h"
#include "memo_form.h"

namespace zev::contract {
namespace {

using platform::Rect;
using ui::ControlState;
using Strings = std::vector<std::string>;
using Checks = std::vector<bool>;

// Apply and Reads go through the window's own calls. Return, Escape, AltF4 and Click go through
// the side as user input, and Show shows the window.
enum class Act { Apply, Reads, Show, Return, Escape, AltF4, Click };

struct Step {
  Act act;
  std::string component;
  // Window-wide steps leave component and state empty.
  ControlState state;  // applied, or the fields Read must give
};

Step Apply(std::string component, ControlState change) { return {Act::Apply, std::move(component), std::move(change)}; }
Step Reads(std::string component, ControlState fields) { return {Act::Reads, std::move(component), std::move(fields)}; }
Step Click(std::string component) { return {Act::Click, std::move(component), {}}; }
const Step kShow{Act::Show, {}, {}};
const Step kReturn{Act::Return, {}, {}};
const Step kEscape{Act::Escape, {}, {}};
const Step kAltF4{Act::AltF4, {}, {}};

struct Case {
  std::string name;
  std::vector<Step> steps;
  // What the handlers heard: "click X", "change X", "close?" (the close query, which refuses).
  Strings events;
};

// Lets Google Test print a case by its name instead of its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Every field of a control as a window first shows it.
ControlState Whole(ControlState fields, Rect bounds) {
  fields.enabled = true;
  fields.visible = true;
  fields.bounds = bounds;
  return fields;
}

// The first cases run before Show, so they check only the state that Apply and Read keep. Cases
// that expect handler events show the window first and then act as the user.
std::vector<Case> Cases() {
  // Some worked values. Position 99 on a bar whose maximum is 50 reads 50. New items {"s"} drop
  // selection 2 to -1. On "abcdef", selection {4, 9} reads {4, 2}, so the second value is cut to
  // the two characters after position 4. Programmatic changes in ApplyTellsNoHandler expect no
  // events at all.
  return {
      {"FirstStateOfListsCombosAndPages",
       {Reads("Choices", Whole({.items = Strings{"a", "b", "c"}, .selectedIndex = -1}, {120, 70, 100, 40})),
        Reads("Parts", Whole({.items = Strings{"x", "y"}, .selectedIndex = -1, .itemChecks = Checks{false, false}},
                             {230, 8, 100, 50})),
        Reads("Pick", Whole({.text = std::string(), .items = Strings{"one", "two"}, .selectedIndex = -1},
                            {230, 62, 100, 21})),
        Reads("Pages", Whole({.selectedIndex = 0}, {8, 172, 380, 80})),
        Reads("SheetTwo", {.visible = false}), Reads("Tree", {.items = Strings{}, .selectedIndex = -1}),
        Reads("Stepper", {.position = 0, .minimum = 0, .maximum = 100})},
       {}},
      {"TextsOfEveryKindThatHasOne",
       {Apply("Kinds", {.text = std::string("Renamed")}), Apply("Text", {.text = std::string("New label")}),
        Apply("Name", {.text = std::string("typed")}), Apply("Notes", {.text = std::string("one\r\ntwo")}),
        Apply("Agree", {.text = std::string("Yes")}), Apply("OkButton", {.text = std::string("Go")}),
        Apply("Group", {.text = std::string("Options")}), Apply("Box", {.text = std::string("Boxed")}),
        Apply("SheetTwo", {.text = std::string("Second")}), Reads("Kinds", {.text = std::string("Renamed")}),
        Reads("Text", {.text = std::string("New label")}), Reads("Name", {.text = std::string("typed")}),
        Reads("Notes", {.text = std::string("one\r\ntwo")}), Reads("Agree", {.text = std::string("Yes")}),
        Reads("OkButton", {.text = std::string("Go")}), Reads("Group", {.text = std::string("Options")}),
        Reads("Box", {.text = std::string("Boxed")}), Reads("SheetTwo", {.text = std::string("Second")})},
       {}},
      // Checking a radio button from the program leaves its siblings as they were.
      {"CheckMarksAsApplied",
       {Apply("Agree", {.checked = true}), Apply("Second", {.checked = true}), Reads("Agree", {.checked = true}),
        Reads("Second", {.checked = true}), Reads("First", {.checked = true}), Apply("Agree", {.checked = false}),
        Reads("Agree", {.checked = false})},
       {}},
      {"NewItemsClearTheSelection",
       {Apply("Choices", {.items = Strings{"p", "q", "r"}, .selectedIndex = 2}),
        Reads("Choices", {.items = Strings{"p", "q", "r"}, .selectedIndex = 2}),
        Apply("Choices", {.items = Strings{"s"}}), Reads("Choices", {.items = Strings{"s"}, .selectedIndex = -1})},
       {}},
      {"CheckListMarksFollowTheirItems",
       {Apply("Parts", {.items = Strings{"x", "y", "z"}, .selectedIndex = 1, .itemChecks = Checks{true, false, true}}),
        Reads("Parts", {.items = Strings{"x", "y", "z"}, .selectedIndex = 1, .itemChecks = Checks{true, false, true}}),
        Apply("Parts", {.itemChecks = Checks{false, true, false}}), Reads("Parts", {.itemChecks = Checks{false, true, false}}),
        Apply("Parts", {.items = Strings{"w"}}), Reads("Parts", {.selectedIndex = -1, .itemChecks = Checks{false}})},
       {}},
      {"AComboShowsItsSelectedItem",
       {Apply("Pick", {.items = Strings{"one", "two", "three"}, .selectedIndex = 1}),
        Reads("Pick", {.text = std::string("two"), .selectedIndex = 1}), Apply("Pick", {.selectedIndex = -1}),
        Reads("Pick", {.text = std::string(), .selectedIndex = -1}), Apply("Pick", {.text = std::string("free")}),
        Reads("Pick", {.text = std::string("free"), .selectedIndex = -1})},
       {}},
      {"RangesKeepThePositionWithin",
       {Apply("Bar", {.position = 20, .minimum = 0, .maximum = 50}), Reads("Bar", {.position = 20, .maximum = 50}),
        Apply("Bar", {.position = 99}), Reads("Bar", {.position = 50}), Apply("Slider", {.position = 3}),
        Reads("Slider", {.position = 3, .minimum = 0, .maximum = 10}),
        Apply("Stepper", {.position = 4, .minimum = 1, .maximum = 9}),
        Reads("Stepper", {.position = 4, .minimum = 1, .maximum = 9})},
       {}},
      {"SelectingAPageShowsItsSheetAlone",
       {Apply("Pages", {.selectedIndex = 1}), Reads("Pages", {.selectedIndex = 1}),
        Reads("SheetOne", {.visible = false}), Reads("SheetTwo", {.visible = true}), Apply("Pages", {.selectedIndex = 0}),
        Reads("SheetOne", {.visible = true}), Reads("SheetTwo", {.visible = false})},
       {}},
      {"TreeNodesAsPaths",
       {Apply("Tree", {.items = Strings{"A", "A\\B", "A\\B\\C", "D"}, .selectedIndex = 2}),
        Reads("Tree", {.items = Strings{"A", "A\\B", "A\\B\\C", "D"}, .selectedIndex = 2}),
        Apply("Tree", {.selectedIndex = -1}), Reads("Tree", {.selectedIndex = -1}),
        // A node's mark is its image; new nodes come unmarked.
        Apply("Tree", {.itemChecks = Checks{true, false, true, false}}),
        Reads("Tree", {.itemChecks = Checks{true, false, true, false}}),
        Apply("Tree", {.items = Strings{"A", "E"}}), Reads("Tree", {.itemChecks = Checks{false, false}})},
       {}},
      {"PlaceVisibilityAndEnabledStateOfAnyKind",
       {Apply("Dot", {.bounds = Rect{300, 10, 30, 12}}), Apply("Line", {.visible = false}),
        Apply("Picture", {.enabled = false}), Apply("Viewer", {.bounds = Rect{350, 30, 40, 25}}),
        Apply("InPanel", {.bounds = Rect{2, 3, 70, 17}}), Reads("Dot", {.bounds = Rect{300, 10, 30, 12}}),
        Reads("Line", {.visible = false}), Reads("Picture", {.enabled = false}),
        Reads("Viewer", {.bounds = Rect{350, 30, 40, 25}}), Reads("InPanel", {.bounds = Rect{2, 3, 70, 17}})},
       {}},
      {"ApplyTellsNoHandler",
       {kShow, Apply("Name", {.text = std::string("quiet")}), Apply("Pages", {.selectedIndex = 1}),
        Apply("Tree", {.items = Strings{"A"}, .selectedIndex = 0}), Apply("Choices", {.selectedIndex = 0})},
       {}},
      {"ReturnPressesTheDefaultButton", {kShow, kReturn}, {"click OkButton"}},
      {"EscapePressesTheCancelButton", {kShow, kEscape}, {"click CancelButton"}},
      {"ReturnPressesNoDisabledDefaultButton", {kShow, Apply("OkButton", {.enabled = false}), kReturn}, {}},
      {"EscapeWithoutCancelButtonAsksToClose",
       {kShow, Apply("CancelButton", {.visible = false}), kEscape, Reads("Kinds", {.visible = true})},
       {"close?"}},
      {"ARefusedAltF4LeavesTheWindowShown", {kShow, kAltF4, Reads("Kinds", {.visible = true})}, {"close?"}},
      {"ClickingACheckBoxTogglesIt",
       {kShow, Click("Agree"), Reads("Agree", {.checked = true}), Click("Agree"), Reads("Agree", {.checked = false})},
       {"click Agree", "click Agree"}},
      // What a bar does with a position while it is a marquee differs (Wine drops it).
      {"AProgressBarsMarqueeAsApplied",
       {Reads("Bar", {.marquee = false}), Apply("Bar", {.marquee = true}), Reads("Bar", {.marquee = true}),
        Apply("Bar", {.marquee = false}), Apply("Bar", {.position = 10}), Reads("Bar", {.position = 10, .marquee = false})},
       {}},
      // New text puts the caret before it; a selection stays within the text.
      {"AnEditsCaretAsApplied",
       {Apply("Name", {.text = std::string("abcdef")}), Reads("Name", {.selection = ui::TextSelection{0, 0}}),
        Apply("Name", {.selection = ui::TextSelection{2, 3}}), Reads("Name", {.selection = ui::TextSelection{2, 3}}),
        Apply("Name", {.selection = ui::TextSelection{4, 9}}), Reads("Name", {.selection = ui::TextSelection{4, 2}}),
        Apply("Name", {.text = std::string("xy")}), Reads("Name", {.text = std::string("xy"), .selection = ui::TextSelection{0, 0}})},
       {}},
      {"ClickingARadioButtonChecksItAlone",
       {kShow, Click("Second"), Reads("Second", {.checked = true}), Reads("First", {.checked = false})},
       {"click Second"}},
  };
}

class WindowSystemContract : public ContractTest<WindowSystemSide, Case> {};

// Each case gets a fresh side and window. The close query records "close?" and returns false, so
// the window refuses to close; that is why the Escape and Alt+F4 cases then read Kinds as still
// visible.
TEST_P(WindowSystemContract, Holds) {
  const auto& [maker, contractCase] = GetParam();
  const auto side = maker.make();
  Strings events;
  auto window = side->Windows().Create(EveryKindForm(),
                                       {.closeQuery = [&] {
                                          events.push_back("close?");
                                          return false;
                                        },
                                        .click = [&](const std::string& c) { events.push_back("click " + c); },
                                        .change = [&](const std::string& c) { events.push_back("change " + c); }});
  for (const Step& step : contractCase.steps) {
    // Labels any failure inside this step with the step's component, which is empty for
    // window-wide steps.
    SCOPED_TRACE(step.component);
    switch (step.act) {
      case Act::Apply: window->Apply(step.component, step.state); break;
      // The read state is passed through FieldsLike with the expected state and compared with it,
      // so a step lists only the fields it checks.
      case Act::Reads: EXPECT_EQ(ui::FieldsLike(window->Read(step.component), step.state), step.state); break;
      case Act::Show: window->Show(); break;
      case Act::Return: side->PressReturn(*window); break;
      case Act::Escape: side->PressEscape(*window); break;
      case Act::AltF4: side->PressAltF4(*window); break;
      case Act::Click: side->Click(*window, step.component); break;
    }
  }
  // Compared once after all steps, so both the number and the order of handler calls must match.
  EXPECT_EQ(events, contractCase.events);
}

INSTANTIATE_TEST_SUITE_P(, WindowSystemContract, EachSideWithEachCase(WindowSystemSides(), Cases()),
                         SideAndCaseName());

// Where a memo of the memo form stands, in relations both sides keep whatever their line height:
// the sides agree on which text fits its memo, not on how many lines a page holds.
struct MemoCase {
  std::string name;
  std::string memo;
  // Names a memo on the memo form.
  bool hasBar;
  // Only consulted when hasBar is true.
  bool fits;  // the range lies within one page; asked of memos with a bar
};

// Lets Google Test print a memo case by its name.
void PrintTo(const MemoCase& c, std::ostream* out) { *out << c.name; }

std::vector<MemoCase> MemoCases() {
  return {
      {"ALongMemoDoesNotFit", "Long", true, false},
      {"AShortMemoFits", "Short", true, true},
      {"AMemoWithoutBarHasNone", "Plain", false, false},
  };
}

class MemoScrollContract : public ContractTest<WindowSystemSide, MemoCase> {};

// Before scrolling the first line shows; the bar taken to its end shows the last page and
// tells the form once.
TEST_P(MemoScrollContract, Holds) {
  const auto& [maker, memoCase] = GetParam();
  const auto side = maker.make();
  Strings events;
  // Only the scrolled handler is given, so scrolling is the only event recorded.
  auto window = side->Windows().Create(
      MemoForm(), {.scrolled = [&](const std::string& c) { events.push_back("scrolled " + c); }});
  window->Show();
  // Read after Show, so the memo is laid out before its range and page are taken.
  const ui::VerticalScroll before = window->VerticalScrollOf(memoCase.memo);
  EXPECT_EQ(before.hasBar, memoCase.hasBar);
  EXPECT_EQ(before.position, 0);
  // A memo without a bar ends the case here, so neither scrolling nor events are checked for it.
  if (!memoCase.hasBar) return;
  // Range and page come from the same scroll reading, so the test holds for any line height. For
  // example, maximum 3 at position 0 with a page of 5 fits, while maximum 12 with a page of 5 does
  // not.
  if (memoCase.fits)
    EXPECT_LT(before.maximum - before.position, before.page);
  else
    EXPECT_GT(before.maximum - before.position, before.page);

  side->ScrollToEnd(*window, memoCase.memo);
  const ui::VerticalScroll after = window->VerticalScrollOf(memoCase.memo);
  // At the end, what remains beyond the position is at most one page.
  EXPECT_LE(after.maximum - after.position, after.page);
  EXPECT_EQ(after.position > 0, !memoCase.fits) << "only text that does not fit moves";
  // Exactly one scrolled event is expected, even for a short memo whose position does not move.
  EXPECT_EQ(events, Strings{"scrolled " + memoCase.memo});
}

INSTANTIATE_TEST_SUITE_P(, MemoScrollContract, EachSideWithEachCase(WindowSystemSides(), MemoCases()),
                         SideAndCaseName());

}  // namespace
}  // namespace zev::contract
