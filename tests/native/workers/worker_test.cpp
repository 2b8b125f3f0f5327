#include "setup/workers/worker.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "setup/platform/error.h"
#include "setup/platform/sim/sim_ui_loop.h"
#include "setup/workers/wait_for_worker.h"
#include "support/task_worker.h"

namespace zev::workers {
namespace {

using namespace std::chrono_literals;

using testing::TaskWorker;

// Blocks the worker thread until the future is ready; a generous bound keeps a broken test
// from hanging.
void AwaitOnWorker(std::shared_future<void> released) {
  if (released.wait_for(std::chrono::minutes(1)) != std::future_status::ready)
    throw Error("never released");
}

class WorkerTest : public ::testing::Test {
 protected:
  sim::SimUiLoop loop;
};

TEST_F(WorkerTest, PostedCallsRunOnTheUiThreadInOrderBeforeTheDoneFlag) {
  std::vector<std::pair<int, std::thread::id>> ran;
  std::thread::id workedOn;
  TaskWorker worker(loop, [&](TaskWorker& self) {
    workedOn = std::this_thread::get_id();
    for (int i = 0; i < 3; ++i)
      self.Loop().Post([&ran, i] { ran.emplace_back(i, std::this_thread::get_id()); });
  });
  EXPECT_FALSE(worker.Started());
  worker.Start();
  WaitForWorker(loop, worker);
  EXPECT_TRUE(worker.Done());
  EXPECT_EQ(worker.Failure(), std::nullopt);
  EXPECT_NE(workedOn, std::this_thread::get_id());
  ASSERT_EQ(ran.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ran[i].first, i);
    EXPECT_EQ(ran[i].second, std::this_thread::get_id());
  }
  EXPECT_EQ(loop.Now(), 0ms) << "a wait for real threads costs no virtual time";
}

TEST_F(WorkerTest, EveryFailureStaysInTheWorkerAsItsMessage) {
  struct Case {
    std::function<void(TaskWorker&)> work;
    const char* failure;
  } cases[] = {
      {[](TaskWorker&) { throw Error("The archive is damaged"); }, "The archive is damaged"},
      {[](TaskWorker&) { throw std::out_of_range("index 7"); }, "index 7"},
      {[](TaskWorker&) { throw 42; }, "The background task failed with an unknown error"},
  };
  for (const Case& c : cases) {
    TaskWorker worker(loop, c.work);
    worker.Start();
    EXPECT_NO_THROW(WaitForWorker(loop, worker));
    EXPECT_EQ(worker.Failure(), c.failure);
  }
}

TEST_F(WorkerTest, ATimerTicksDuringTheWaitOnTheVirtualClock) {
  std::promise<void> tick;
  std::shared_future<void> ticked = tick.get_future().share();
  TaskWorker worker(loop, [ticked](TaskWorker&) { AwaitOnWorker(ticked); });
  platform::Timer timer;
  timer = loop.SetTimer(3141ms, [&] {
    tick.set_value();
    timer.Kill();
  });
  worker.Start();
  WaitForWorker(loop, worker);
  EXPECT_EQ(worker.Failure(), std::nullopt);
  EXPECT_EQ(loop.Now(), 3141ms);
}

TEST_F(WorkerTest, AWatchdogStopsAWorkerThatWaitsForItsStopRequest) {
  TaskWorker worker(loop, [](TaskWorker& self) {
    while (!self.StopRequested()) std::this_thread::yield();
  });
  platform::Timer watchdog;
  watchdog = loop.SetTimer(15000ms, [&] {
    worker.RequestStop();
    watchdog.Kill();
  });
  worker.Start();
  WaitForWorker(loop, worker);
  EXPECT_TRUE(worker.Done());
  EXPECT_EQ(loop.Now(), 15000ms);
}

TEST_F(WorkerTest, AFailingCallDuringTheWaitIsThrownOnlyAfterTheWorkerIsDone) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  TaskWorker worker(loop, [released](TaskWorker&) { AwaitOnWorker(released); });
  loop.Post([&] {
    release.set_value();
    throw Error("a dialog refresh failed");
  });
  worker.Start();
  try {
    WaitForWorker(loop, worker);
    FAIL() << "the failure was lost";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "a dialog refresh failed");
  }
  EXPECT_TRUE(worker.Done()) << "the worker no longer runs when the wait gives up";
}

TEST_F(WorkerTest, StartsOnceAndIsWaitedForOnlyWhenStarted) {
  TaskWorker worker(loop, [](TaskWorker&) {});
  EXPECT_THROW(WaitForWorker(loop, worker), Error);
  worker.Start();
  EXPECT_THROW(worker.Start(), Error);
  WaitForWorker(loop, worker);
  EXPECT_THROW(worker.Start(), Error);
}

TEST_F(WorkerTest, AWorkerGoneBeforeItsDoneCallRanLeavesAHarmlessCall) {
  {
    TaskWorker worker(loop, [](TaskWorker& self) {
      while (!self.StopRequested()) std::this_thread::yield();
    });
    worker.Start();
    // Destroyed without a wait: asked to stop, then joined.
  }
  EXPECT_EQ(loop.QueuedCount(), 2u) << "the done call and the null message";
  EXPECT_EQ(loop.PumpPending(), 2);
}

}  // namespace
}  // namespace zev::workers
