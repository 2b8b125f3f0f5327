/*
 * Tests a background worker that runs a task on its own thread while WaitForWorker pumps a
 * simulated UI loop with a virtual clock. The task posts calls through the worker's loop, and
 * these run on the test thread in order. A failure thrown by the task is kept as the worker's
 * message, while a failure thrown by a pumped call is rethrown once the worker is done. A worker
 * starts once and must be started before a wait. A worker held by shared_ptr can be abandoned by a
 * watchdog that counts virtual time from the stop request, and its thread keeps it alive until
 * that thread ends.
 */
#include "setup/workers/worker.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "setup/platform/error.h"
#include "setup/platform/sim/sim_gate.h"
#include "setup/platform/sim/sim_ui_loop.h"
#include "setup/workers/wait_for_worker.h"
#include "support/task_worker.h"

namespace zev::workers {
namespace {

using namespace std::chrono_literals;

using testing::TaskWorker;

// Each test gets its own simulated loop, so the clock and queue checks below count only what that
// test did.
class WorkerTest : public ::testing::Test {
 protected:
  sim::SimUiLoop loop;
};

TEST_F(WorkerTest, PostedCallsRunOnTheUiThreadInOrderBeforeTheDoneFlag) {
  std::vector<std::pair<int, std::thread::id>> ran;
  std::thread::id workedOn;
  // The task records the thread it runs on and posts three calls that capture i by value, so each
  // call records its own index.
  TaskWorker worker(loop, [&](TaskWorker& self) {
    workedOn = std::this_thread::get_id();
    for (int i = 0; i < 3; ++i)
      self.Loop().Post([&ran, i] { ran.emplace_back(i, std::this_thread::get_id()); });
  });
  EXPECT_FALSE(worker.Started());
  worker.Start();
  // WaitForWorker pumps the loop on this thread until the worker is done, so the posted calls ran
  // here and not on the worker's thread.
  WaitForWorker(loop, worker);
  EXPECT_TRUE(worker.Done());
  EXPECT_EQ(worker.Failure(), std::nullopt);
  EXPECT_NE(workedOn, std::this_thread::get_id());
  ASSERT_EQ(ran.size(), 3u);
  // Indices 0, 1, 2 in that order show that the posted calls ran in the order they were posted.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ran[i].first, i);
    EXPECT_EQ(ran[i].second, std::this_thread::get_id());
  }
  EXPECT_EQ(loop.Now(), 0ms) << "a wait for real threads costs no virtual time";
}

TEST_F(WorkerTest, EveryFailureStaysInTheWorkerAsItsMessage) {
  // Each case pairs a task with the message Failure() must hold: an Error and a standard exception
  // give their own text, and a thrown non-exception gives the fixed fallback text.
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
    // The wait does not rethrow a task failure; it only ends and leaves the message in the worker.
    EXPECT_NO_THROW(WaitForWorker(loop, worker));
    EXPECT_EQ(worker.Failure(), c.failure);
  }
}

TEST_F(WorkerTest, ATimerTicksDuringTheWaitOnTheVirtualClock) {
  // The gate blocks the task until the timer opens it, so the wait can only end after the timer
  // fires at 3141 ms of virtual time.
  sim::SimGate ticked(loop);
  TaskWorker worker(loop, [&ticked](TaskWorker&) { ticked.Wait(); });
  platform::Timer timer;
  // The callback opens the gate and then kills its own timer; timer is captured by reference and
  // already assigned when the callback runs during the wait.
  timer = loop.SetTimer(3141ms, [&] {
    ticked.Open();
    timer.Kill();
  });
  worker.Start();
  WaitForWorker(loop, worker);
  EXPECT_EQ(worker.Failure(), std::nullopt);
  // While waiting, the clock moved exactly to the timer's due time and no further.
  EXPECT_EQ(loop.Now(), 3141ms);
}

TEST_F(WorkerTest, AFailingCallDuringTheWaitIsThrownOnlyAfterTheWorkerIsDone) {
  sim::SimGate released(loop);
  TaskWorker worker(loop, [&released](TaskWorker&) { released.Wait(); });
  // Posted before the worker starts, this call opens the gate and then throws while the wait pumps
  // it.
  loop.Post([&] {
    released.Open();
    throw Error("a dialog refresh failed");
  });
  worker.Start();
  // The error must come out of WaitForWorker, and only after the released worker has finished, as
  // the last check confirms.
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
  // Waiting on a worker that was never started throws instead of blocking.
  EXPECT_THROW(WaitForWorker(loop, worker), Error);
  worker.Start();
  // A second Start throws both while the worker runs and after it is done.
  EXPECT_THROW(worker.Start(), Error);
  WaitForWorker(loop, worker);
  EXPECT_THROW(worker.Start(), Error);
}

TEST_F(WorkerTest, AWorkerGoneBeforeItsDoneCallRanLeavesAHarmlessCall) {
  {
    // The task spins until it is asked to stop, so only the destructor can end it.
    TaskWorker worker(loop, [](TaskWorker& self) {
      while (!self.StopRequested()) std::this_thread::yield();
    });
    worker.Start();
    // Destroyed without a wait: asked to stop, then joined.
  }
  // Both calls stay queued after the worker is destroyed; PumpPending runs them and returns how
  // many it ran.
  EXPECT_EQ(loop.QueuedCount(), 2u) << "the done call and the null message";
  EXPECT_EQ(loop.PumpPending(), 2);
}

// The watchdog starts when the worker is asked to stop; a worker that never returns is given up
// after it, and its thread, still holding the worker, ends later without harm.
TEST_F(WorkerTest, AWatchdogGivesUpAWorkerThatDoesNotStop) {
  // The task waits on this gate and ignores RequestStop, so only the watchdog can end the wait.
  sim::SimGate released(loop);
  std::promise<void> ended;
  // It is held by shared_ptr because only a shared worker can be abandoned, and the running thread
  // keeps a reference of its own.
  auto worker = std::make_shared<TaskWorker>(loop, [&released, &ended](TaskWorker&) {
    released.Wait();  // ignores the stop request, as a blocked download would
    ended.set_value();
  });
  // This timer fires at 2000 ms and kills itself, and afterwards its inactive state is the signal
  // for the after hook.
  platform::Timer cancel = loop.SetTimer(2000ms, [&] { cancel.Kill(); });
  // Once the cancel timer is no longer active, the after hook requests the stop; the 15000 ms
  // watchdog counts from that request, so 2000 + 15000 = 17000 ms.
  WaitTurns turns{.after = [&] {
                    if (!cancel.Active()) worker->RequestStop();
                  },
                  .watchdog = 15000ms};
  worker->Start();
  WaitForWorker(loop, *worker, turns);
  EXPECT_TRUE(worker->Done());
  EXPECT_TRUE(worker->Abandoned());
  EXPECT_EQ(worker->Failure(), kAbandonedFailure);
  EXPECT_EQ(loop.Now(), 17000ms) << "15 seconds after the stop request";
  std::future<void> end = ended.get_future();
  std::weak_ptr<TaskWorker> left = worker;
  // Dropping the test's reference leaves the worker alive only through the thread, which is still
  // blocked.
  worker.reset();
  EXPECT_FALSE(left.expired()) << "the running thread keeps the worker";
  released.Open();
  ASSERT_EQ(end.wait_for(std::chrono::minutes(1)), std::future_status::ready);
  // Polls in real time for at most 6000 × 10 ms = 60 s until the thread releases its reference.
  for (int i = 0; i < 6000 && !left.expired(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(left.expired()) << "the thread let the worker go when it ended";
  EXPECT_EQ(loop.QueuedCount(), 0u) << "an abandoned worker posts nothing";
}

// A worker that honours the stop request ends with its own result, however slow the machine:
// while it winds down it is busy, and the clock (with the watchdog on it) stands still.
TEST_F(WorkerTest, AWatchdogLeavesAWorkerThatStopsInTimeAlone) {
  sim::SimGate interrupted(loop);  // its long operation, which the stop request interrupts
  // After the gate opens, the task still takes 50 ms of real time to return.
  auto worker = std::make_shared<TaskWorker>(loop, [&interrupted](TaskWorker&) {
    interrupted.Wait();
    std::this_thread::sleep_for(50ms);
  });
  // The stop request and the opening of the gate happen together at 2000 ms, so the worker starts
  // winding down at once.
  platform::Timer cancel = loop.SetTimer(2000ms, [&] {
    cancel.Kill();
    worker->RequestStop();
    interrupted.Open();
  });
  worker->Start();
  // The designated initializer sets only the watchdog; the worker returns on its own long before
  // 15000 ms of virtual time could pass.
  WaitForWorker(loop, *worker, {.watchdog = 15000ms});
  EXPECT_FALSE(worker->Abandoned());
  EXPECT_EQ(worker->Failure(), std::nullopt);
  // The 50 ms sleep is real time, so the virtual clock stays at the moment of the stop request.
  EXPECT_EQ(loop.Now(), 2000ms);
}

TEST_F(WorkerTest, OnlyASharedStartedWorkerCanBeGivenUp) {
  // A worker on the stack has no shared owner, so Abandon throws whether or not it has started,
  // and so does a wait with a watchdog.
  TaskWorker owned(loop, [](TaskWorker&) {});
  EXPECT_THROW(owned.Abandon("x"), Error);
  owned.Start();
  EXPECT_THROW(owned.Abandon("x"), Error);
  EXPECT_THROW(WaitForWorker(loop, owned, {.watchdog = 15000ms}), Error);
  // A plain wait still works and lets the started worker finish before it is destroyed.
  WaitForWorker(loop, owned);
  auto shared = std::make_shared<TaskWorker>(loop, [](TaskWorker&) {});
  // Shared ownership alone is not enough: a shared worker that was never started is refused too.
  EXPECT_THROW(shared->Abandon("x"), Error) << "not started";
}

}  // namespace
}  // namespace zev::workers
