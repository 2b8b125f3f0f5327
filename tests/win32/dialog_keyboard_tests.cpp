// The form at the keyboard: the dialog manager's keys through the loop, close requests the
// close query refuses, and what Show does to the frame and the focus. Needs a display.
#include <windows.h>

#include <gtest/gtest.h>

#include "every_kind_form.h"
#include "loop_support.h"
#include "setup/platform/win32/win32_dialog_window.h"
#include "setup/platform/win32/win32_ui_loop.h"
#include "setup/platform/win32/win32_window_system.h"
#include "user_input.h"

namespace zev::win32 {
namespace {

using Strings = std::vector<std::string>;

// Each window comes with a close query that refuses and counts its calls, a click recorder, and a
// key-up recorder. The key-up recorder reads the component's text selection when the key is
// released, and records "-1+-1" when the component reports none.
class DialogKeyboardTest : public ::testing::Test {
 public:
  DialogKeyboardTest() { Open(); }
  // A fresh window whose close query refuses; nothing clicked or asked yet.
  void Open() {
    // Resetting first destroys the old window before the new one is created, so two forms never
    // exist at once.
    window = nullptr;
    window = windows.Create(contract::EveryKindForm(),
                            {.closeQuery = [this] {
                               ++closeQueries;
                               return false;
                             },
                             .click = [this](const std::string& c) { clicks.push_back(c); },
                             .keyUp = [this](const std::string& c) {
                               const ui::TextSelection at = window->Read(c).selection.value_or(ui::TextSelection{-1, -1});
                               keyUps.push_back(c + " " + std::to_string(at.start) + "+" + std::to_string(at.length));
                             }});
    form = reinterpret_cast<HWND>(window->Handle());
    // Cleared after Create, so nothing fired while the form was being built gets counted.
    clicks.clear();
    keyUps.clear();
    closeQueries = 0;
  }
  HWND Native(const char* component) const {
    return static_cast<const Win32DialogWindow&>(*window).ControlWindow(component);
  }
  // Shown with the keyboard focus on the component.
  void ShowFocused(const char* component) {
    window->Show();
    SetFocus(Native(component));
  }

  Win32UiLoop loop;
  Win32WindowSystem windows{loop};
  std::unique_ptr<platform::DialogWindow> window;
  HWND form = nullptr;
  Strings clicks;
  Strings keyUps;  // component and where its caret stood: "Name 5+0"
  int closeQueries = 0;
};

TEST_F(DialogKeyboardTest, ShowActivatesFocusesTheFirstControlAndGreysTheCloseBox) {
  EXPECT_TRUE(GetWindowLongA(form, GWL_EXSTYLE) & WS_EX_APPWINDOW) << "its own taskbar button";
  window->Show();
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_EQ(GetActiveWindow(), form);
  EXPECT_EQ(GetFocus(), Native("Name")) << "tab order 0";
  // GetMenuState returns -1 when the system menu has no Close item. That is why the value is
  // asserted before its grey bit is tested.
  UINT close = GetMenuState(GetSystemMenu(form, FALSE), SC_CLOSE, MF_BYCOMMAND);
  ASSERT_NE(close, static_cast<UINT>(-1)) << "the system menu has Close";
  EXPECT_TRUE(close & MF_GRAYED);
}

TEST_F(DialogKeyboardTest, ReturnAndEscapePressTheDefaultAndCancelButtons) {
  struct Case {
    const char* name;
    std::function<void(DialogKeyboardTest&)> before;
    UINT key;
    Strings clicks;
    int closeQueries;
  } cases[] = {
      {"Return in an edit", [](auto&) {}, VK_RETURN, {"OkButton"}, 0},
      {"Escape in an edit", [](auto&) {}, VK_ESCAPE, {"CancelButton"}, 0},
      {"Return on a focused button presses it", [](auto& t) { SetFocus(t.Native("CancelButton")); }, VK_RETURN,
       {"CancelButton"}, 0},
      {"Return with the default button disabled", [](auto& t) { t.window->Apply("OkButton", {.enabled = false}); },
       VK_RETURN, {}, 0},
      {"Escape without a cancel button asks to close",
       [](auto& t) { t.window->Apply("CancelButton", {.visible = false}); }, VK_ESCAPE, {}, 1},
      {"Space on a focused button", [](auto& t) { SetFocus(t.Native("OkButton")); }, VK_SPACE, {"OkButton"}, 0},
  };
  // Each case opens a fresh window, so a button disabled or hidden by an earlier case does not
  // carry over. Since the close query always refuses, the form must stay visible in every case.
  for (const Case& c : cases) {
    Open();
    ShowFocused("Name");
    c.before(*this);
    test::PressKey(loop, c.key);
    EXPECT_EQ(clicks, c.clicks) << c.name;
    EXPECT_EQ(closeQueries, c.closeQueries) << c.name;
    EXPECT_TRUE(IsWindowVisible(form)) << c.name;
  }
}

TEST_F(DialogKeyboardTest, TabAndShiftTabMoveThroughTheTabOrder) {
  ShowFocused("Name");
  test::PressKey(loop, VK_TAB);
  EXPECT_EQ(GetFocus(), Native("Notes"));
  test::PressKey(loop, VK_TAB);
  EXPECT_EQ(GetFocus(), Native("Agree"));
  // With the third argument set, this is Shift+Tab, which walks the tab order backwards.
  test::PressKey(loop, VK_TAB, true);
  EXPECT_EQ(GetFocus(), Native("Notes"));
  test::PressKey(loop, VK_TAB, true);
  EXPECT_EQ(GetFocus(), Native("Name"));
}

TEST_F(DialogKeyboardTest, ArrowKeysMoveThroughARadioGroupCheckingAsTheyGo) {
  ShowFocused("First");
  test::PressKey(loop, VK_DOWN);
  EXPECT_EQ(GetFocus(), Native("Second"));
  EXPECT_EQ(window->Read("Second").checked, true);
  EXPECT_EQ(window->Read("First").checked, false);
}

// The edit has handled the key when the form hears of its release: the caret has moved.
TEST_F(DialogKeyboardTest, AnEditTellsAReleasedKeyWithTheCaretWhereTheKeyLeftIt) {
  ShowFocused("Name");
  window->Apply("Name", {.text = std::string("first")});
  test::PressKey(loop, VK_END);
  test::PressKey(loop, VK_HOME, true);
  test::PressKey(loop, VK_HOME);
  SetFocus(Native("Agree"));
  test::PressKey(loop, VK_SPACE);
  EXPECT_EQ(keyUps, (Strings{"Name 5+0", "Name 0+5", "Name 0+0"})) << "a check box tells no key";
}

TEST_F(DialogKeyboardTest, ARefusedCloseLeavesTheWindowShown) {
  ShowFocused("Name");
  // Alt+F4 goes in as keyboard input and reaches the form only through the loop, so the test pumps
  // until the query has counted once.
  test::PressAltF4(loop);
  ASSERT_TRUE(test::PumpUntil(loop, [&] { return closeQueries == 1; })) << "Alt+F4 asks";
  EXPECT_TRUE(IsWindowVisible(form));
  // Both sends are synchronous, and each one asks the close query once, which brings the total to
  // three.
  SendMessageA(form, WM_SYSCOMMAND, SC_CLOSE, 0);  // the taskbar's Close
  SendMessageA(form, WM_CLOSE, 0, 0);
  EXPECT_EQ(closeQueries, 3);
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_TRUE(IsWindow(form));
}

}  // namespace
}  // namespace zev::win32
