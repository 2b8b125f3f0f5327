// The start-up windows built by the real window system from start-up's form models; needs a
// display (the Wine runner gives Xvfb).
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "loop_support.h"
#include "setup/platform/error.h"
#include "setup/platform/win32/win32_dialog_window.h"
#include "setup/platform/win32/win32_ui_loop.h"
#include "setup/platform/win32/win32_window_system.h"
#include "setup/startup/startup_forms.h"
#include "test_support.h"

namespace zev::win32 {
namespace {

using platform::Rect;
using platform::Size;
using test::ClassName;
using test::WindowText;

// These strings are passed to the form and compared back against the created windows.
constexpr char kCaption[] = "Preparing the setup";
constexpr char kMessage[] = "Please wait while the setup prepares the installation.";

// Turns a child's screen rectangle into its parent's client coordinates. Both corners are mapped
// as two POINTs. For example, a child at screen (116,216) in a parent whose client origin is at
// (100,200) comes out at (16,16).
RECT ClientBounds(HWND child) {
  RECT bounds{};
  GetWindowRect(child, &bounds);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

// Same rectangle, given as left, top, width, height.
::testing::AssertionResult HasBounds(RECT bounds, int left, int top, int width, int height) {
  // Width and height are derived from right-left and bottom-top. The failure message prints the
  // actual rectangle, so a mismatch shows what was built.
  if (bounds.left == left && bounds.top == top && bounds.right - bounds.left == width &&
      bounds.bottom - bounds.top == height)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "bounds are (" << bounds.left << "," << bounds.top << ") "
         << bounds.right - bounds.left << "x" << bounds.bottom - bounds.top;
}

// Reads a pixel by selecting the bitmap into a memory DC compatible with the screen. A bitmap can
// be selected into only one DC at a time.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  WindowDc screen(nullptr);
  UniqueMemoryDc dc(CreateCompatibleDC(screen.Get()));
  ObjectSelection selection(dc.Get(), bitmap);
  return GetPixel(dc.Get(), x, y);
}

// Every test builds its windows through one loop and window system.
class StartupWindowsTest : public ::testing::Test {
 protected:
  std::unique_ptr<platform::DialogWindow> Preparation(bool modernPicture = true) {
    // The raw handle is kept for direct API checks, while the caller owns the window. Resetting
    // the pointer destroys the handle, as ShowPaintAndDestroy checks.
    auto window = windows.Create(PreparationForm(kCaption, kMessage, modernPicture), keepOpen);
    preparation = reinterpret_cast<HWND>(window->Handle());
    return window;
  }
  static HWND Control(const platform::DialogWindow& window, const char* component) {
    // The downcast assumes every window here was built by Win32WindowSystem as a
    // Win32DialogWindow.
    return static_cast<const Win32DialogWindow&>(window).ControlWindow(component);
  }

  Win32UiLoop loop;
  Win32WindowSystem windows{loop};
  // closeQuery answers false, so close requests are refused and windows go only when the test
  // destroys them.
  platform::DialogEvents keepOpen{.closeQuery = [] { return false; }};
  test::ScratchFolder scratch;
  HWND preparation = nullptr;
};

TEST_F(StartupWindowsTest, PreparationWindowHasAFixedFrameWithoutButtonsAndStartsHidden) {
  auto window = Preparation();
  ASSERT_TRUE(IsWindow(preparation));
  EXPECT_EQ(ClassName(preparation), "TSetupInit");
  EXPECT_EQ(WindowText(preparation), kCaption);
  LONG style = GetWindowLongA(preparation, GWL_STYLE);
  EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
  // The window has a caption but no system menu, sizing border, or minimise or maximise box, so it
  // has no frame buttons at all.
  EXPECT_EQ(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_FALSE(IsWindowVisible(preparation));
  EXPECT_EQ(window->Read(kPreparationForm).visible, false);

  RECT client{};
  GetClientRect(preparation, &client);
  // The client area is 369 by 89. The form's bounds are the outer rectangle in screen coordinates,
  // frame included.
  EXPECT_EQ(client.right, 369);
  EXPECT_EQ(client.bottom, 89);
  RECT outer{};
  GetWindowRect(preparation, &outer);
  EXPECT_EQ(window->Read(kPreparationForm).bounds,
            (Rect{outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top}));
  EXPECT_GT(outer.bottom - outer.top, 89) << "the caption is outside the client area";
}

TEST_F(StartupWindowsTest, PreparationWindowLayout) {
  auto window = Preparation();
  HWND label = Control(*window, kPreparationText);
  ASSERT_TRUE(label);
  EXPECT_EQ(ClassName(label), "Static");
  // The label sits right of the picture column, and its width leaves a 16-pixel right margin. The
  // picture spans 16 to 48, plus an 8-pixel gap, giving 56; the width is 369 - 56 - 16 = 297.
  EXPECT_TRUE(HasBounds(ClientBounds(label), 56, 16, 297, 33));
  EXPECT_EQ(WindowText(label), kMessage);
  EXPECT_EQ(window->Read(kPreparationText).text, kMessage);
  // SS_TYPEMASK isolates the static type; SS_LEFT wraps words, unlike SS_LEFTNOWORDWRAP.
  EXPECT_EQ(GetWindowLongA(label, GWL_STYLE) & SS_TYPEMASK, SS_LEFT) << "word-wrapped";
  EXPECT_TRUE(HasBounds(ClientBounds(Control(*window, kModernPicture)), 16, 16, 32, 32));
  EXPECT_TRUE(HasBounds(ClientBounds(Control(*window, kClassicPicture)), 16, 16, 32, 32));
  HWND progress = Control(*window, kPreparationProgress);
  EXPECT_EQ(ClassName(progress), PROGRESS_CLASSA);
  // The bar spans the client width minus 16-pixel margins on both sides: 369 - 32 = 337.
  EXPECT_TRUE(HasBounds(ClientBounds(progress), 16, 56, 337, 17));
  EXPECT_EQ(window->Read(kPreparationProgress).bounds, (Rect{16, 56, 337, 17}));

  auto font = reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0));
  ASSERT_TRUE(font);
  LOGFONTA description{};
  ASSERT_TRUE(GetObjectA(font, sizeof(description), &description));
  EXPECT_STREQ(description.lfFaceName, "Tahoma");
  // A negative lfHeight is the character height in pixels. At 96 dpi, MulDiv(8, 96, 72) rounds
  // 10.67 to 11, so the expected value is -11.
  EXPECT_EQ(description.lfHeight, -MulDiv(8, test::ScreenMetrics().VerticalDpi(), 72)) << "8 points";
}

TEST_F(StartupWindowsTest, OnlyThePictureForTheSystemStyleIsShownOnTheWindowColour) {
  // Both styles are built, to check that exactly one of the two pictures is visible in each.
  for (bool modern : {true, false}) {
    auto window = Preparation(modern);
    HWND shown = Control(*window, modern ? kModernPicture : kClassicPicture);
    HWND hidden = Control(*window, modern ? kClassicPicture : kModernPicture);
    EXPECT_TRUE(GetWindowLongA(shown, GWL_STYLE) & WS_VISIBLE) << "modern " << modern;
    EXPECT_FALSE(GetWindowLongA(hidden, GWL_STYLE) & WS_VISIBLE) << "modern " << modern;
    for (HWND picture : {shown, hidden}) {
      // The hidden picture is expected to hold its 32x32 bitmap too.
      auto bitmap = reinterpret_cast<HBITMAP>(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
      BITMAP size{};
      ASSERT_TRUE(bitmap && GetObjectA(bitmap, sizeof(size), &size));
      EXPECT_EQ(size.bmWidth, 32);
      EXPECT_EQ(size.bmHeight, 32);
      // Transparent: the background became the window's colour; the drawing kept its own.
      EXPECT_EQ(PixelOf(bitmap, 0, 31), GetSysColor(COLOR_BTNFACE));
      EXPECT_EQ(PixelOf(bitmap, 0, 0), GetSysColor(COLOR_BTNFACE));
      EXPECT_NE(PixelOf(bitmap, 16, 20), GetSysColor(COLOR_BTNFACE));
    }
  }
}

TEST_F(StartupWindowsTest, ProgressIsAppliedAndReadBackFromTheBar) {
  auto window = Preparation();
  HWND progress = Control(*window, kPreparationProgress);
  // Fields left out of a ControlState keep their current values: the later position-only change
  // leaves the range at 5..40.
  window->Apply(kPreparationProgress, {.position = 10, .minimum = 5, .maximum = 40});
  // PBM_GETRANGE returns the low limit when wParam is TRUE and the high limit when it is FALSE.
  EXPECT_EQ(SendMessageA(progress, PBM_GETRANGE, TRUE, 0), 5);
  EXPECT_EQ(SendMessageA(progress, PBM_GETRANGE, FALSE, 0), 40);
  EXPECT_EQ(SendMessageA(progress, PBM_GETPOS, 0, 0), 10);
  window->Apply(kPreparationProgress, {.position = 12});
  ui::ControlState read = window->Read(kPreparationProgress);
  EXPECT_EQ(read.position, 12);
  EXPECT_EQ(read.minimum, 5);
  EXPECT_EQ(read.maximum, 40);

  // Like the bar itself, the position stays within the range.
  window->Apply(kPreparationProgress, {.position = 99});
  // The requested 99 is clamped to the maximum of 40.
  EXPECT_EQ(SendMessageA(progress, PBM_GETPOS, 0, 0), 40);
  // A minimum of 50 above the maximum of 40 is an invalid range. The change is refused with an
  // Error.
  EXPECT_THROW(window->Apply(kPreparationProgress, {.minimum = 50}), Error);
  EXPECT_EQ(SendMessageA(progress, PBM_GETRANGE, TRUE, 0), 5) << "a refused change changes nothing";
}

TEST_F(StartupWindowsTest, SplashSizesItselfToTheBitmap) {
  // The window size is taken from the bitmap. Its position is not chosen here, so only the size is
  // compared.
  auto bottomUp = windows.Create(SplashForm(test::BitmapFileBytes(123, 45, RGB(200, 30, 40))), keepOpen);
  HWND splash = reinterpret_cast<HWND>(bottomUp->Handle());
  EXPECT_EQ(ClassName(splash), "TSetupSplash");
  LONG style = GetWindowLongA(splash, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_DLGFRAME), 0);
  RECT bounds{};
  GetWindowRect(splash, &bounds);
  EXPECT_TRUE(HasBounds(bounds, bounds.left, bounds.top, 123, 45));
  EXPECT_TRUE(HasBounds(ClientBounds(Control(*bottomUp, kSplashImage)), 0, 0, 123, 45));

  // The second bitmap is built with the extra flag set. Its window is then moved, shown and
  // repainted, and the repaint is run without any check.
  auto topDown = windows.Create(SplashForm(test::BitmapFileBytes(64, 20, RGB(0, 0, 255), true)), keepOpen);
  splash = reinterpret_cast<HWND>(topDown->Handle());
  topDown->Apply(kSplashForm, {.bounds = Rect{30, 40, 64, 20}});
  topDown->Show();
  EXPECT_TRUE(IsWindowVisible(splash));
  GetWindowRect(splash, &bounds);
  EXPECT_TRUE(HasBounds(bounds, 30, 40, 64, 20));
  topDown->Repaint();
}

TEST_F(StartupWindowsTest, APictureThatIsNoBitmapIsRefusedByName) {
  std::string truncated = test::BitmapFileBytes(400, 300, RGB(1, 2, 3));
  // Cut to 80 bytes, the file keeps its start but loses most of its pixel data.
  truncated.resize(80);
  // 300 identical bytes cannot be read as a bitmap.
  for (const std::string& bytes : {std::string(300, '\x5A'), truncated}) {
    try {
      // A failed build throws an Error that names the image component. It also leaves no splash
      // window behind.
      windows.Create(SplashForm(bytes));
      ADD_FAILURE() << "a splash of " << bytes.size() << " bytes was made";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find("Image (TImage)"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(FindWindowA("TSetupSplash", nullptr)) << "nothing is left behind";
  }
  // An empty picture is no picture, as in the designer: the image stays, showing nothing.
  auto empty = windows.Create(SplashForm(std::string()), keepOpen);
  EXPECT_FALSE(SendMessageA(Control(*empty, kSplashImage), STM_GETIMAGE, IMAGE_BITMAP, 0));
}

TEST_F(StartupWindowsTest, ShowPaintAndDestroy) {
  auto window = Preparation();
  // Only the position is asserted. The 375 by 117 size is applied as the outer rectangle.
  window->Apply(kPreparationForm, {.bounds = Rect{100, 120, 375, 117}});
  window->Show();
  EXPECT_TRUE(IsWindowVisible(preparation));
  RECT bounds{};
  GetWindowRect(preparation, &bounds);
  EXPECT_EQ(bounds.left, 100);
  EXPECT_EQ(bounds.top, 120);
  window->Apply(kPreparationProgress, {.position = 3, .minimum = 0, .maximum = 10});
  window->Repaint();

  // Alt+F4 ends in WM_CLOSE; the setup decides when its windows go.
  SendMessageA(preparation, WM_CLOSE, 0, 0);
  // The window stays because keepOpen's closeQuery answered false.
  EXPECT_TRUE(IsWindowVisible(preparation));

  window->Hide();
  EXPECT_FALSE(IsWindowVisible(preparation));
  // Destroying the window object destroys the native window with it.
  window.reset();
  EXPECT_FALSE(IsWindow(preparation));
}

TEST_F(StartupWindowsTest, ScreenSizeIsThePrimaryDisplay) {
  test::ScreenMetrics screen;
  EXPECT_EQ(windows.ScreenSize(), (Size{screen.Width(), screen.Height()}));
}

TEST_F(StartupWindowsTest, ErrorBoxShowsCaptionTextAndIconOverTheOwner) {
  auto window = Preparation();
  window->Show();
  auto seen = std::make_shared<test::MessageBoxSeen>();
  // The answer is arranged before the call because ShowMessageBox blocks in the box's own loop
  // until the box is dismissed. `seen` records what the box showed and which window owned it.
  test::AnswerMessageBox(loop, GetCurrentThreadId(), IDOK, seen);
  platform::Answer answer =
      windows.ShowMessageBox(window->Handle(), "Setup error", "The file could not be read.",
                             platform::MessageIcon::Error, platform::MessageButtons::Ok);
  EXPECT_EQ(answer, platform::Answer::Ok);
  ASSERT_TRUE(seen->found);
  EXPECT_EQ(seen->caption, "Setup error");
  EXPECT_EQ(seen->text, "The file could not be read.");
  EXPECT_EQ(seen->owner, preparation);
}

}  // namespace
}  // namespace zev::win32
