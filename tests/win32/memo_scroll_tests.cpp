// Where a memo's text stands in its vertical bar, and the form told when the user moves it with
// the bar or the wheel. Needs a display.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "loop_support.h"
#include "memo_form.h"
#include "setup/platform/error.h"
#include "setup/platform/win32/win32_dialog_window.h"
#include "setup/platform/win32/win32_ui_loop.h"
#include "setup/platform/win32/win32_window_system.h"
#include "user_input.h"

namespace zev::win32 {
namespace {

using contract::kLongMemoLines;
using Strings = std::vector<std::string>;

class MemoScrollTest : public ::testing::Test {
 public:
  MemoScrollTest() { Open(); }
  // A fresh window, shown, its memos at their first line; nothing heard yet.
  void Open(std::function<void(const std::string&)> scrolled = {}) {
    // Destroys the previous window before the new one is created, so only one form is open at a
    // time.
    window = nullptr;
    heard.clear();
    seenAt.clear();
    // The handler records the memo's name and its position at the moment of the call, which shows
    // whether it was told before or after the memo moved; then it runs the test's own handler, if
    // one was given.
    window = windows.Create(contract::MemoForm(), {.scrolled = [this, scrolled](const std::string& c) {
                                                     heard.push_back(c);
                                                     seenAt.push_back(window->VerticalScrollOf(c).position);
                                                     if (scrolled) scrolled(c);
                                                   }});
    window->Show();
  }
  HWND Native(const char* component) const {
    return static_cast<const Win32DialogWindow&>(*window).ControlWindow(component);
  }
  bool AtTheEnd(const char* memo) const {
    const ui::VerticalScroll scroll = window->VerticalScrollOf(memo);
    // At the end means past the first line with no more than a page left below. For example,
    // maximum 19, page 5 and position 15 give 4, which is at most 5. The position test keeps a
    // fresh memo whose text fits in a page from counting as at the end.
    return scroll.position > 0 && scroll.maximum - scroll.position <= scroll.page;
  }

  Win32UiLoop loop;
  Win32WindowSystem windows{loop};
  std::unique_ptr<platform::DialogWindow> window;
  Strings heard;
  std::vector<int> seenAt;  // where the memo stood when the handler asked
};

TEST_F(MemoScrollTest, ALongMemoWithABarStartsAtItsFirstLineWithAPageOfAFewLines) {
  const ui::VerticalScroll scroll = window->VerticalScrollOf("Long");
  EXPECT_TRUE(scroll.hasBar);
  EXPECT_EQ(scroll.position, 0);
  EXPECT_EQ(scroll.maximum, kLongMemoLines - 1) << "a line per line of text, none wrapped";
  // 100 pixels of lines of the form's font, whatever font Wine finds.
  EXPECT_GE(scroll.page, 3);
  EXPECT_LE(scroll.page, 10);
}

TEST_F(MemoScrollTest, AMemoWhoseTextFitsHasItsRangeWithinOnePage) {
  const ui::VerticalScroll scroll = window->VerticalScrollOf("Short");
  EXPECT_EQ(scroll.position, 0);
  // For text that fits, the range left below the first line is smaller than one page.
  EXPECT_LT(scroll.maximum - scroll.position, scroll.page);
}

TEST_F(MemoScrollTest, AMemoWithoutAVerticalBarReportsNone) {
  EXPECT_FALSE(window->VerticalScrollOf("Plain").hasBar);
  EXPECT_THROW(window->VerticalScrollOf("Memos"), Error) << "the form is no memo";
}

TEST_F(MemoScrollTest, TheBarAndTheWheelReachTheEndAndTellTheForm) {
  struct Case {
    const char* name;
    std::function<void(MemoScrollTest&)> scroll;
  } cases[] = {
      {"to the bottom", [](MemoScrollTest& t) { test::ScrollBar(t.loop, t.Native("Long"), SB_BOTTOM); }},
      {"a page at a time",
       [](MemoScrollTest& t) {
         // Each page moves at least a line.
         for (int page = 0; page < kLongMemoLines && !t.AtTheEnd("Long"); ++page)
           test::ScrollBar(t.loop, t.Native("Long"), SB_PAGEDOWN);
       }},
      {"a line at a time",
       [](MemoScrollTest& t) {
         // Bounding the steps by kLongMemoLines stops a case that never reaches the end instead of
         // letting it hang.
         for (int line = 0; line < kLongMemoLines && !t.AtTheEnd("Long"); ++line)
           test::ScrollBar(t.loop, t.Native("Long"), SB_LINEDOWN);
       }},
      {"the wheel", [](MemoScrollTest& t) { test::TurnWheel(t.loop, t.Native("Long"), -kLongMemoLines); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reopens the window, so it starts at the first line with nothing heard.
    Open();
    c.scroll(*this);
    EXPECT_TRUE(AtTheEnd("Long"));
    EXPECT_FALSE(heard.empty());
    EXPECT_EQ(heard, Strings(heard.size(), "Long")) << "one memo moved";
  }
}

TEST_F(MemoScrollTest, EachMoveIsToldOnceAndTheEndOfAMoveNot) {
  test::ScrollBar(loop, Native("Long"), SB_PAGEDOWN);
  test::ScrollBar(loop, Native("Long"), SB_PAGEDOWN);
  test::ScrollBar(loop, Native("Long"), SB_ENDSCROLL);
  EXPECT_EQ(heard, (Strings{"Long", "Long"}));
  const int page = window->VerticalScrollOf("Long").page;
  // Each page down moves exactly one page, so the handler sees page and then 2 * page;
  // SB_ENDSCROLL adds no notification.
  EXPECT_EQ(seenAt, (std::vector<int>{page, 2 * page})) << "told once the memo has moved";

  // A positive wheel turn of kLongMemoLines goes back up to the first line and adds one
  // notification.
  test::TurnWheel(loop, Native("Long"), kLongMemoLines);
  EXPECT_EQ(window->VerticalScrollOf("Long").position, 0) << "back to the first line";
  EXPECT_EQ(heard, (Strings{"Long", "Long", "Long"}));
}

TEST_F(MemoScrollTest, AnExceptionOfTheHandlerComesOutOfTheLoopAfterTheMemoMoved) {
  Open([](const std::string&) { throw Error("scrolled"); });
  // The message is posted rather than sent through the helper, so the thrown Error comes out of
  // the pumping inside PumpUntilThrown.
  PostMessageA(Native("Long"), WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  EXPECT_TRUE(test::PumpUntilThrown(loop, "scrolled"));
  // The memo has moved one line even though the handler threw.
  EXPECT_EQ(window->VerticalScrollOf("Long").position, 1);
}

TEST_F(MemoScrollTest, ApplyingTextTellsNoHandler) {
  test::ScrollBar(loop, Native("Long"), SB_BOTTOM);
  heard.clear();
  // Setting text from code moves the bar without calling the handler; two lines of text give a
  // maximum of 1.
  window->Apply("Long", {.text = std::string("one\r\ntwo")});
  window->Apply("Plain", {.text = std::string("three")});
  test::Settle(loop);
  EXPECT_EQ(heard, Strings{});
  EXPECT_EQ(window->VerticalScrollOf("Long").maximum, 1);
}

}  // namespace
}  // namespace zev::win32
