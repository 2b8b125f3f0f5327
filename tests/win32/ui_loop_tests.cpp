// The real message loop: posted calls, null messages and timers, also inside the modal loop of
// a message box. Needs a display for the message boxes.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "loop_support.h"
#include "setup/platform/error.h"
#include "setup/platform/win32/win32_ui_loop.h"
#include "setup/platform/win32/win32_window_system.h"

namespace zev::win32 {
namespace {

using namespace std::chrono_literals;

// uiThread is the thread that built the fixture, and with it the loop, so it is the loop's UI
// thread.
class UiLoopTest : public ::testing::Test {
 protected:
  Win32UiLoop loop;
  const DWORD uiThread = GetCurrentThreadId();
};

TEST_F(UiLoopTest, CallsPostedFromAnotherThreadRunOnTheUiThreadInOrder) {
  std::vector<std::pair<int, DWORD>> ran;
  std::thread poster([this, &ran] {
    for (int i = 0; i < 3; ++i) loop.Post([i, &ran] { ran.emplace_back(i, GetCurrentThreadId()); });
  });
  // Joining first queues all three calls before any runs, so the check is of queue order, not
  // timing.
  poster.join();
  // ASSERT stops the test before ran is indexed if the calls never arrive.
  ASSERT_TRUE(test::PumpUntil(loop, [&] { return ran.size() == 3; }));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ran[i].first, i);
    EXPECT_EQ(ran[i].second, uiThread);
  }
}

TEST_F(UiLoopTest, PumpingIsForTheUiThreadOnly) {
  std::atomic<int> refused{0};
  std::thread other([this, &refused] {
    try {
      // Pumping from a thread other than the UI thread throws Error; both calls are expected to
      // refuse.
      loop.PumpOne(0ms);
    } catch (const Error&) {
      ++refused;
    }
    try {
      loop.PumpPending();
    } catch (const Error&) {
      ++refused;
    }
  });
  other.join();
  EXPECT_EQ(refused, 2);
}

TEST_F(UiLoopTest, AWakeFromAnotherThreadEndsAWaitWithoutTimeout) {
  // Draining first ensures the zero-wait PumpOne finds nothing and returns false.
  loop.PumpPending();
  EXPECT_FALSE(loop.PumpOne(0ms)) << "nothing is queued";
  std::thread waker([this] { loop.Wake(); });
  // Without the wake, this wait would never return.
  EXPECT_TRUE(loop.PumpOne(platform::UiLoop::kForever));
  waker.join();
}

TEST_F(UiLoopTest, TimersTickUntilKilledAlsoFromTheirOwnTick) {
  int ticks = 0;
  platform::Timer timer = loop.SetTimer(20ms, [&] { ++ticks; });
  int selfKilled = 0;
  // once is declared before it is assigned, so its own callback can capture and kill it.
  platform::Timer once;
  once = loop.SetTimer(30ms, [&] {
    ++selfKilled;
    once.Kill();
  });
  ASSERT_TRUE(test::PumpUntil(loop, [&] { return ticks >= 3 && selfKilled > 0; }));
  timer.Kill();
  EXPECT_FALSE(timer.Active());
  EXPECT_FALSE(once.Active());
  int seen = ticks;
  // Five waits of up to 100 ms span about 25 periods of the 20 ms timer, with no tick expected.
  for (int i = 0; i < 5; ++i) loop.PumpOne(100ms);
  EXPECT_EQ(ticks, seen) << "a killed timer stays quiet";
  EXPECT_EQ(selfKilled, 1);
}

TEST_F(UiLoopTest, ACallPostedFromAnotherThreadRunsInsideAMessageBox) {
  Win32WindowSystem windows(loop);
  auto seen = std::make_shared<test::MessageBoxSeen>();
  // The poster thread only arranges the answer. The call itself runs in the box's modal loop, on
  // the UI thread.
  std::thread poster([&] { test::AnswerMessageBox(loop, uiThread, IDNO, seen); });
  platform::Answer answer = windows.ShowMessageBox(0, "Zev loop test", "Continue?",
                                                   platform::MessageIcon::Question,
                                                   platform::MessageButtons::YesNoCancel);
  poster.join();
  // The box's own loop ran the call on this thread, and the call pressed No.
  EXPECT_EQ(answer, platform::Answer::No);
  ASSERT_TRUE(seen->found);
  EXPECT_EQ(seen->thread, uiThread);
  EXPECT_EQ(seen->caption, "Zev loop test");
}

TEST_F(UiLoopTest, ATimerTicksInsideAMessageBox) {
  Win32WindowSystem windows(loop);
  int ticks = 0;
  platform::Timer timer = loop.SetTimer(20ms, [&] {
    // Closes the box from its own loop once the timer has ticked there.
    if (++ticks != 1) return;
    test::AnswerMessageBox(loop, uiThread, IDRETRY, std::make_shared<test::MessageBoxSeen>());
  });
  platform::Answer answer = windows.ShowMessageBox(0, "Zev loop test", "Retry?",
                                                   platform::MessageIcon::Warning,
                                                   platform::MessageButtons::RetryCancel);
  EXPECT_EQ(answer, platform::Answer::Retry);
  EXPECT_GE(ticks, 1);
}

TEST_F(UiLoopTest, AnExceptionOfACallRunInsideAMessageBoxComesOutOfTheNextPump) {
  Win32WindowSystem windows(loop);
  // The throwing call is queued before the box, so the box's modal loop is what runs it.
  loop.Post([] { throw Error("thrown inside the box"); });
  test::AnswerMessageBox(loop, uiThread, IDOK, std::make_shared<test::MessageBoxSeen>());
  // The exception does not leave ShowMessageBox, which still returns the pressed button.
  EXPECT_EQ(windows.ShowMessageBox(0, "Zev loop test", "Error inside", platform::MessageIcon::None,
                                   platform::MessageButtons::Ok),
            platform::Answer::Ok);
  try {
    // The held exception is rethrown from the next pump, once.
    loop.PumpOne(0ms);
    FAIL() << "the exception was lost";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "thrown inside the box");
  }
  EXPECT_NO_THROW(loop.PumpPending()) << "it comes out once";
}

}  // namespace
}  // namespace zev::win32
