// Every kind of control as the real window system builds it: its native class and styles,
// where it lies, what Apply puts on the native control and what Read gives back, and what the
// user's clicks on tabs, check marks and radio buttons do. Needs a display.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>

#include "control_state_fields.h"
#include "every_kind_form.h"
#include "loop_support.h"
#include "setup/platform/error.h"
#include "setup/platform/text_util.h"
#include "setup/platform/win32/win32_dialog_window.h"
#include "setup/platform/win32/win32_ui_loop.h"
#include "setup/platform/win32/win32_window_system.h"
#include "user_input.h"

namespace zev::win32 {
namespace {

using platform::Rect;
using ui::ControlState;
using Strings = std::vector<std::string>;

// Builds EveryKindForm through the real Win32 window system. The click, change and scroll handlers
// record the names of the components they hear from, so tests can tell user actions apart from
// Apply, which must notify nobody.
class DialogControlsTest : public ::testing::Test {
 public:
  DialogControlsTest() {
    window = windows.Create(contract::EveryKindForm(), {.click = [this](const std::string& c) { clicks.push_back(c); },
                                                        .change = [this](const std::string& c) { changes.push_back(c); },
                                                        .scrolled = [this](const std::string& c) { scrolls.push_back(c); }});
  }
  // The downcast holds only because windows is a Win32WindowSystem. It returns the native HWND
  // behind a component name, and Ask sends a message to that control synchronously and returns the
  // control's reply.
  HWND Native(const char* component) const {
    return static_cast<const Win32DialogWindow&>(*window).ControlWindow(component);
  }
  LRESULT Ask(const char* component, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return SendMessageA(Native(component), message, wParam, lParam);
  }

  // The loop must be declared before windows: members are initialized in declaration order, and
  // windows takes the loop in its initializer.
  Win32UiLoop loop;
  Win32WindowSystem windows{loop};
  std::unique_ptr<platform::DialogWindow> window;
  Strings clicks, changes, scrolls;
};

TEST_F(DialogControlsTest, EachKindIsItsNativeControlInsideItsContainer) {
  struct Case {
    const char* component;
    const char* className;
    DWORD mask;   // of the style
    DWORD style;  // what the masked style must be
    const char* parent;
  } cases[] = {
      {"Text", "Static", SS_NOTIFY | SS_TYPEMASK, SS_NOTIFY | SS_LEFTNOWORDWRAP, "Kinds"},
      {"OkButton", "Button", BS_TYPEMASK | WS_TABSTOP, BS_DEFPUSHBUTTON | WS_TABSTOP, "Kinds"},
      {"CancelButton", "Button", BS_TYPEMASK, BS_PUSHBUTTON, "Kinds"},
      {"Name", "Edit", ES_AUTOHSCROLL | ES_MULTILINE | WS_TABSTOP, ES_AUTOHSCROLL | WS_TABSTOP, "Kinds"},
      {"Notes", "Edit", ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL, ES_MULTILINE | ES_WANTRETURN, "Kinds"},
      {"Agree", "Button", BS_TYPEMASK, BS_AUTOCHECKBOX, "Kinds"},
      {"First", "Button", BS_TYPEMASK | WS_GROUP, BS_AUTORADIOBUTTON | WS_GROUP, "Kinds"},
      {"Second", "Button", BS_TYPEMASK | WS_GROUP, BS_AUTORADIOBUTTON, "Kinds"},
      {"Choices", "ListBox", LBS_NOTIFY | LBS_OWNERDRAWFIXED, LBS_NOTIFY, "Kinds"},
      {"Parts", "ListBox", LBS_NOTIFY | LBS_OWNERDRAWFIXED, LBS_NOTIFY | LBS_OWNERDRAWFIXED, "Kinds"},
      {"Pick", "ComboBox", CBS_DROPDOWNLIST, CBS_DROPDOWN, "Kinds"},
      {"Stepper", UPDOWN_CLASSA, UDS_SETBUDDYINT | UDS_HORZ, UDS_SETBUDDYINT, "Kinds"},
      {"Bar", PROGRESS_CLASSA, 0, 0, "Kinds"},
      {"Slider", TRACKBAR_CLASSA, TBS_VERT, TBS_HORZ, "Kinds"},
      {"Tree", WC_TREEVIEWA, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
       TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS, "Kinds"},
      {"Group", "Button", BS_TYPEMASK, BS_GROUPBOX, "Kinds"},
      {"Inner", "Button", BS_TYPEMASK | WS_GROUP, BS_AUTORADIOBUTTON | WS_GROUP, "Group"},
      {"Box", "ZevPaintedControl", 0, 0, "Kinds"},
      {"InPanel", "Button", BS_TYPEMASK, BS_AUTOCHECKBOX, "Box"},
      {"Line", "ZevPaintedControl", 0, 0, "Kinds"},
      {"Dot", "ZevPaintedControl", 0, 0, "Kinds"},
      {"Picture", "Static", SS_TYPEMASK, SS_BITMAP, "Kinds"},
      {"Viewer", "Static", 0, 0, "Kinds"},
      {"Pages", WC_TABCONTROLA, 0, 0, "Kinds"},
      {"SheetOne", "ZevPaintedControl", 0, 0, "Pages"},
      {"OnSecondSheet", "Edit", 0, 0, "SheetTwo"},
  };
  // Only the bits in each mask are compared. For "Second", the mask includes WS_GROUP but the
  // expected style lacks it, so the style must have WS_GROUP clear and only "First" starts the
  // radio group. A zero mask makes the style check pass for any style, leaving only the class and
  // parent checks.
  for (const Case& c : cases) {
    HWND native = Native(c.component);
    EXPECT_TRUE(EqualsIgnoreCase(test::ClassName(native), c.className)) << c.component << " is " << test::ClassName(native);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(native, GWL_STYLE)) & c.mask, c.style) << c.component;
    // The parent is the named container's HWND, so nesting is checked too: "Inner" lies in
    // "Group", "InPanel" in "Box", and "OnSecondSheet" in "SheetTwo".
    EXPECT_EQ(GetParent(native), Native(c.parent)) << c.component;
  }
  // WS_EX_CONTROLPARENT lets the dialog manager's Tab and arrow keys reach the children inside
  // each container.
  for (const char* container : {"Group", "Box", "Pages", "SheetOne"})
    EXPECT_TRUE(GetWindowLongA(Native(container), GWL_EXSTYLE) & WS_EX_CONTROLPARENT) << container;
  EXPECT_TRUE(GetWindowLongA(Native("Viewer"), GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << "a framed area";
  EXPECT_EQ(Ask("Pages", TCM_GETITEMCOUNT), 2) << "a tab per sheet";
  // The tab control starts on its first sheet, so the second sheet's window has no visible style.
  EXPECT_FALSE(GetWindowLongA(Native("SheetTwo"), GWL_STYLE) & WS_VISIBLE) << "only the active sheet shows";
}

TEST_F(DialogControlsTest, ApplyReachesTheNativeControlAndReadGivesItBack) {
  struct Case {
    const char* component;
    ControlState change;
    std::function<bool(const DialogControlsTest&)> native;  // the native control shows the change
  } cases[] = {
      {"Kinds", {.text = std::string("Renamed")}, [](auto& t) { return test::WindowText(t.Native("Kinds")) == "Renamed"; }},
      {"Text", {.text = std::string("New label")}, [](auto& t) { return test::WindowText(t.Native("Text")) == "New label"; }},
      {"Name", {.text = std::string("typed")}, [](auto& t) { return test::WindowText(t.Native("Name")) == "typed"; }},
      {"Notes", {.text = std::string("one\r\ntwo")}, [](auto& t) { return t.Ask("Notes", EM_GETLINECOUNT) == 2; }},
      {"Agree", {.checked = true}, [](auto& t) { return t.Ask("Agree", BM_GETCHECK) == BST_CHECKED; }},
      {"Choices", {.items = Strings{"p", "q"}, .selectedIndex = 1},
       [](auto& t) { return t.Ask("Choices", LB_GETCOUNT) == 2 && t.Ask("Choices", LB_GETCURSEL) == 1; }},
      {"Parts", {.items = Strings{"x", "y", "z"}, .itemChecks = std::vector<bool>{false, true, false}},
       [](auto& t) { return t.Ask("Parts", LB_GETCOUNT) == 3; }},
      {"Pick", {.items = Strings{"one", "two", "three"}, .selectedIndex = 2},
       [](auto& t) { return t.Ask("Pick", CB_GETCURSEL) == 2 && test::WindowText(t.Native("Pick")) == "three"; }},
      {"Group", {.text = std::string("Options")}, [](auto& t) { return test::WindowText(t.Native("Group")) == "Options"; }},
      {"Box", {.text = std::string("Boxed")}, [](auto& t) { return test::WindowText(t.Native("Box")) == "Boxed"; }},
      {"SheetTwo", {.text = std::string("Second")},
       [](auto& t) {
         // TCM_GETITEMA copies tab 1's caption into the 32-byte buffer; the text applied to
         // "SheetTwo" must show up as that tab's caption.
         char text[32] = {};
         TCITEMA item{};
         item.mask = TCIF_TEXT;
         item.pszText = text;
         item.cchTextMax = sizeof text;
         t.Ask("Pages", TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
         return std::string(text) == "Second";
       }},
      {"Bar", {.position = 30}, [](auto& t) { return t.Ask("Bar", PBM_GETPOS) == 30; }},
      {"Bar", {.marquee = true}, [](auto& t) { return (GetWindowLongA(t.Native("Bar"), GWL_STYLE) & PBS_MARQUEE) != 0; }},
      {"Slider", {.position = 5, .minimum = 0, .maximum = 20},
       [](auto& t) { return t.Ask("Slider", TBM_GETPOS) == 5 && t.Ask("Slider", TBM_GETRANGEMAX) == 20; }},
      {"Stepper", {.position = 7, .maximum = 9}, [](auto& t) { return t.Ask("Stepper", UDM_GETPOS32) == 7; }},
      {"Pages", {.selectedIndex = 1},
       [](auto& t) {
         return t.Ask("Pages", TCM_GETCURSEL) == 1 && IsWindowVisible(t.Native("SheetTwo")) &&
                !IsWindowVisible(t.Native("SheetOne"));
       }},
      {"Tree", {.items = Strings{"A", "A\\B", "C"}, .selectedIndex = 1},
       [](auto& t) { return t.Ask("Tree", TVM_GETCOUNT) == 3; }},
      {"Dot", {.bounds = Rect{300, 10, 30, 12}},
       [](auto& t) {
         // Only the size is compared. GetWindowRect gives screen coordinates, so the 300,10 origin
         // would not match directly.
         RECT r{};
         GetWindowRect(t.Native("Dot"), &r);
         return r.right - r.left == 30 && r.bottom - r.top == 12;
       }},
      {"Viewer", {.visible = false}, [](auto& t) { return !(GetWindowLongA(t.Native("Viewer"), GWL_STYLE) & WS_VISIBLE); }},
      {"OkButton", {.enabled = false}, [](auto& t) { return !IsWindowEnabled(t.Native("OkButton")); }},
  };
  // IsWindowVisible is false while any ancestor is hidden, so the form must be shown before the
  // Pages case can see its sheets.
  window->Show();
  // The cases run in order on one window, so later ones start from earlier changes; the Bar is set
  // to position 30 before its marquee case.
  for (const Case& c : cases) {
    window->Apply(c.component, c.change);
    EXPECT_TRUE(c.native(*this)) << c.component;
    EXPECT_EQ(ui::FieldsLike(window->Read(c.component), c.change), c.change) << c.component;
  }
  // This holds because the Pages case above selected index 1.
  EXPECT_EQ(window->Read("SheetTwo").visible, true) << "the selected page's sheet";
  EXPECT_EQ(window->Read("Pick").text, "three");
  // Every change above went through Apply, so all three recorders must still be empty.
  EXPECT_EQ(clicks, Strings{}) << "Apply tells no handler";
  EXPECT_EQ(changes, Strings{}) << "Apply tells no handler";
  EXPECT_EQ(scrolls, Strings{}) << "Apply tells no handler";
}

// Marquee is turned on twice and off twice to show that repeating a change leaves both the style
// and Read the same. The last step sets only a position, and the marquee stays off.
TEST_F(DialogControlsTest, AProgressBarsMarqueeIsItsStyle) {
  struct Step {
    ControlState change;
    bool marquee;  // the style and Read after the change
  } steps[] = {
      {{}, false},  // as the window first shows it
      {{.marquee = true}, true},
      {{.marquee = true}, true},
      {{.marquee = false}, false},
      {{.marquee = false}, false},
      {{.position = 40}, false},
  };
  window->Show();
  int at = 0;
  for (const Step& step : steps) {
    // Tags each failure with the step's index, starting at 0.
    SCOPED_TRACE(at++);
    window->Apply("Bar", step.change);
    EXPECT_EQ((GetWindowLongA(Native("Bar"), GWL_STYLE) & PBS_MARQUEE) != 0, step.marquee);
    EXPECT_EQ(window->Read("Bar").marquee, step.marquee);
  }
  EXPECT_EQ(window->Read("Bar").position, 40) << "a plain bar again";
}

// Each refused Apply must throw Error and leave Read showing the starting state. Pages has only
// two sheets, so index 2 is out of range. "A\B" is refused because no "A" precedes it, and a
// single check mark does not match the two items of Parts.
TEST_F(DialogControlsTest, RefusedChangesLeaveTheControlAsItWas) {
  EXPECT_THROW(window->Apply("Pages", {.selectedIndex = 2}), Error) << "two pages";
  EXPECT_EQ(window->Read("Pages").selectedIndex, 0);
  EXPECT_THROW(window->Apply("Tree", {.items = Strings{"A\\B"}}), Error) << "a node without its parent";
  EXPECT_EQ(window->Read("Tree").items, Strings{});
  EXPECT_THROW(window->Apply("Parts", {.itemChecks = std::vector<bool>{true}}), Error) << "two items";
  EXPECT_EQ(window->Read("Parts").itemChecks, (std::vector<bool>{false, false}));
}

TEST_F(DialogControlsTest, ClickingATabShowsItsSheetAndTellsTheChange) {
  window->Show();
  RECT tab{};
  Ask("Pages", TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
  // TCM_GETITEMRECT gives tab 1's rectangle in the tab control's client coordinates, and the click
  // lands at its centre.
  test::ClickAt(loop, Native("Pages"), {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2});
  EXPECT_EQ(window->Read("Pages").selectedIndex, 1);
  EXPECT_TRUE(IsWindowVisible(Native("OnSecondSheet")));
  EXPECT_FALSE(IsWindowVisible(Native("OnFirstSheet")));
  // A single change is expected: the user's switch to the second sheet.
  EXPECT_EQ(changes, Strings{"Pages"});
}

TEST_F(DialogControlsTest, TheCheckMarkOfACheckListTogglesOnClickAndSpace) {
  window->Show();
  RECT item{};
  Ask("Parts", LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  const int middle = (item.top + item.bottom) / 2;
  // Four pixels in from the item's left edge lands on the check mark. That one click selects item
  // 1 and toggles its mark, which is why two changes are counted.
  test::ClickAt(loop, Native("Parts"), {item.left + 4, middle});
  EXPECT_EQ(window->Read("Parts").itemChecks, (std::vector<bool>{false, true}));
  EXPECT_EQ(window->Read("Parts").selectedIndex, 1);
  EXPECT_EQ(std::count(changes.begin(), changes.end(), "Parts"), 2) << "selected, then checked";

  // A click on the item's text selects it and leaves its mark.
  Ask("Parts", LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  // Four pixels in from the right edge of item 0 lands on its text, away from the mark.
  test::ClickAt(loop, Native("Parts"), {item.right - 4, (item.top + item.bottom) / 2});
  EXPECT_EQ(window->Read("Parts").itemChecks, (std::vector<bool>{false, true}));
  EXPECT_EQ(window->Read("Parts").selectedIndex, 0);

  SetFocus(Native("Parts"));
  // Space toggles the mark of the selected item, which is now item 0, giving {true, true}.
  test::PressKey(loop, VK_SPACE);
  EXPECT_EQ(window->Read("Parts").itemChecks, (std::vector<bool>{true, true}));
}

// "Inner" is checked in a different parent first. Clicking "Second" must uncheck "First" but leave
// "Inner" alone, and only "Second" is reported as clicked.
TEST_F(DialogControlsTest, ARadioButtonClickedUnchecksOnlyItsSiblings) {
  window->Apply("Inner", {.checked = true});
  window->Show();
  test::ClickAt(loop, Native("Second"), {4, 4});
  EXPECT_EQ(window->Read("Second").checked, true);
  EXPECT_EQ(window->Read("First").checked, false);
  EXPECT_EQ(window->Read("Inner").checked, true) << "another parent, another group";
  EXPECT_EQ(clicks, Strings{"Second"});
}

}  // namespace
}  // namespace zev::win32
