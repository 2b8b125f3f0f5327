// The tray icon, the minimise event and a tree node's menu request as the real window system
// gives them. Needs a display.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "every_kind_form.h"
#include "setup/platform/error.h"
#include "setup/platform/win32/win32_dialog_window.h"
#include "setup/platform/win32/win32_tray_icon.h"
#include "setup/platform/win32/win32_ui_loop.h"
#include "setup/platform/win32/win32_window_system.h"

namespace zev::win32 {
namespace {

using Strings = std::vector<std::string>;

// Records one nodeMenu call: the component, the item index (-1 until set) and the screen point.
struct NodeMenu {
  std::string component;
  int item = -1;
  platform::Point at;
};

TEST(Win32PageEventsTest, MinimisingAndTheContextMenuKeyOnATreeReachTheirHandlers) {
  Win32UiLoop loop;
  Win32WindowSystem windows{loop};
  int minimised = 0;
  std::vector<NodeMenu> menus;
  // Only the minimise and node-menu handlers are given, so only those events are recorded.
  auto window = windows.Create(contract::EveryKindForm(),
                               {.minimised = [&] { ++minimised; },
                                .nodeMenu = [&](const std::string& c, int item, platform::Point at) {
                                  menus.push_back({c, item, at});
                                }});
  // selectedIndex 1 selects the second item in list order.
  window->Apply("Tree", {.items = Strings{"A", "A\\B", "C"}, .selectedIndex = 1});
  window->Show();
  HWND tree = static_cast<const Win32DialogWindow&>(*window).ControlWindow("Tree");
  // The context-menu key: the tree's default handling passes the request up to the form.
  SendMessageA(tree, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree), -1);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].component, "Tree");
  EXPECT_EQ(menus[0].item, 1) << "the selected node";
  RECT screen{};
  GetWindowRect(tree, &screen);
  EXPECT_GT(menus[0].at.left, screen.left);
  EXPECT_GT(menus[0].at.top, screen.top);

  auto form = reinterpret_cast<HWND>(window->Handle());
  // The minimise arrives through WM_SYSCOMMAND; the handler runs once and the window ends iconic.
  SendMessageA(form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(minimised, 1);
  EXPECT_TRUE(IsIconic(form));
  window->Restore();
  EXPECT_FALSE(IsIconic(form));
  EXPECT_TRUE(IsWindowVisible(form));
}

TEST(Win32TrayIconTest, ShowsHidesAndPassesItsClicksOn) {
  Win32UiLoop loop;
  Win32WindowSystem windows{loop};
  int clicks = 0, doubleClicks = 0;
  // A new tray icon starts hidden.
  auto tray = windows.CreateTrayIcon({.click = [&] { ++clicks; }, .doubleClick = [&] { ++doubleClicks; }});
  EXPECT_FALSE(tray->Visible());
  EXPECT_THROW(tray->ShowBalloon({.title = "TX880", .text = "Ready"}), Error) << "no balloon over a hidden icon";
  // The tip is longer than the 128 characters the system's tip field holds, and Show still accepts
  // it.
  tray->Show(std::string(200, 'h'));
  EXPECT_TRUE(tray->Visible());
  tray->ShowBalloon({.title = "TX880", .text = "Ready", .icon = platform::BalloonIcon::Warning, .timeoutMs = 10000});
  HWND window = FindWindowA("ZevTrayIcon", nullptr);
  ASSERT_NE(window, nullptr);
  // A button-down and button-up pair gives exactly one click. The double-click message gives one
  // double click.
  SendMessageA(window, kTrayCallback, 1, WM_LBUTTONDOWN);
  SendMessageA(window, kTrayCallback, 1, WM_LBUTTONUP);
  SendMessageA(window, kTrayCallback, 1, WM_LBUTTONDBLCLK);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(doubleClicks, 1);
  tray->Hide();
  EXPECT_FALSE(tray->Visible());
}

}  // namespace
}  // namespace zev::win32
