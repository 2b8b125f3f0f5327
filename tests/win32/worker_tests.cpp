// Workers on real threads, waited for through the real message loop.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

#include "loop_support.h"
#include "setup/platform/error.h"
#include "setup/platform/win32/win32_ui_loop.h"
#include "setup/platform/win32/win32_window_system.h"
#include "setup/workers/wait_for_worker.h"
#include "tests/native/support/task_worker.h"

namespace zev::win32 {
namespace {

using namespace std::chrono_literals;

using zev::testing::TaskWorker;

// Each test owns a real loop and the id of its own thread, which is where the posted calls and
// boxes are expected to run.
class WorkerTest : public ::testing::Test {
 protected:
  Win32UiLoop loop;
  const DWORD uiThread = GetCurrentThreadId();
};

// The worker posts three calls from its own thread. WaitForWorker has to run all of them on the UI
// thread before Done is true.
TEST_F(WorkerTest, PostsCallsToTheUiThreadAndFinishes) {
  std::vector<DWORD> ranOn;
  DWORD workerThread = 0;
  TaskWorker worker(loop, [&](TaskWorker& self) {
    workerThread = GetCurrentThreadId();
    for (int i = 0; i < 3; ++i) self.Loop().Post([&] { ranOn.push_back(GetCurrentThreadId()); });
  });
  worker.Start();
  workers::WaitForWorker(loop, worker);
  EXPECT_TRUE(worker.Done());
  EXPECT_EQ(worker.Failure(), std::nullopt);
  EXPECT_NE(workerThread, uiThread);
  EXPECT_EQ(ranOn, (std::vector<DWORD>(3, uiThread))) << "all posted calls ran before the done flag";
}

// The worker blocks on the promise, and only the timer callback on the UI thread can fulfil it.
// The test therefore passes only if waiting keeps timer ticks coming. set_value is called on the
// first tick alone, since a promise takes one value.
TEST_F(WorkerTest, ATimerTicksWhileTheLoopWaits) {
  std::promise<void> ticked;
  int ticks = 0;
  TaskWorker worker(loop, [&](TaskWorker&) {
    // Only the timer's tick lets the work end; a bound keeps a broken loop from hanging here.
    if (ticked.get_future().wait_for(std::chrono::minutes(1)) != std::future_status::ready)
      throw Error("the timer never ticked");
  });
  platform::Timer timer = loop.SetTimer(50ms, [&] {
    if (++ticks == 1) ticked.set_value();
  });
  worker.Start();
  workers::WaitForWorker(loop, worker);
  EXPECT_GE(ticks, 1);
  EXPECT_EQ(worker.Failure(), std::nullopt);
}

// The worker's exception turns into its Failure text and does not propagate out of WaitForWorker.
TEST_F(WorkerTest, AFailureStaysInTheWorker) {
  TaskWorker worker(loop, [](TaskWorker&) { throw Error("The archive is damaged"); });
  worker.Start();
  EXPECT_NO_THROW(workers::WaitForWorker(loop, worker));
  EXPECT_EQ(worker.Failure(), "The archive is damaged");
}

// The worker answers a box that the UI thread shows meanwhile. The answer must be Cancel, and the
// box must have been seen on the UI thread.
TEST_F(WorkerTest, AnswersAMessageBoxThatTheUiThreadShowsMeanwhile) {
  auto seen = std::make_shared<test::MessageBoxSeen>();
  TaskWorker worker(loop, [&](TaskWorker& self) {
    test::AnswerMessageBox(self.Loop(), uiThread, IDCANCEL, seen);
  });
  Win32WindowSystem windows(loop);
  worker.Start();
  platform::Answer answer = windows.ShowMessageBox(0, "Zev worker test", "Go on?",
                                                   platform::MessageIcon::Information,
                                                   platform::MessageButtons::OkCancel);
  workers::WaitForWorker(loop, worker);
  EXPECT_EQ(answer, platform::Answer::Cancel);
  ASSERT_TRUE(seen->found);
  EXPECT_EQ(seen->thread, uiThread);
}

}  // namespace
}  // namespace zev::win32
