/*
 * Tests a simulated UI loop whose virtual clock jumps ahead to the next due timer, or to the end
 * of the requested wait, instead of sleeping. The fixture's callbacks record a label together with
 * the virtual time at which they ran, so each expected vector checks both order and timing. The
 * tests cover the order of posted calls, wakes and timers, and timers that are killed, moved or
 * destroyed. They also cover the minimum interval, cross-thread posts that end a real wait,
 * exceptions thrown by calls, and operations the loop refuses.
 */
#include "setup/platform/sim/sim_ui_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "setup/platform/error.h"

namespace zev::sim {
namespace {

using namespace std::chrono_literals;
using platform::UiLoop;

class SimUiLoopTest : public ::testing::Test {
 protected:
  SimUiLoop loop;
  std::vector<std::string> seen;
  // Returns a callback that appends "what@ms", where ms is the loop's virtual time when the
  // callback runs rather than when it was created.
  auto Note(std::string what) {
    return [this, what] { seen.push_back(what + "@" + std::to_string(loop.Now().count())); };
  }
};

TEST_F(SimUiLoopTest, TheVirtualClockJumpsToTheNextTimerOrToTheEndOfTheWait) {
  platform::Timer progress = loop.SetTimer(1000ms, Note("tick"));
  EXPECT_TRUE(loop.PumpOne(15000ms));   // the tick at 1000 comes first
  EXPECT_FALSE(loop.PumpOne(500ms));    // nothing until 1500
  EXPECT_TRUE(loop.PumpOne(UiLoop::kForever));  // the tick at 2000
  EXPECT_FALSE(loop.PumpOne(0ms));      // nothing due now, and no waiting
  progress.Kill();
  EXPECT_FALSE(loop.PumpOne(3141ms));
  // Trace: the first tick runs at 1000, the 500ms wait ends at 1500, the kForever pump jumps to
  // the tick at 2000, and 0ms leaves the clock there. With the timer killed, the 3141ms wait runs
  // in full, giving 2000 + 3141 = 5141.
  EXPECT_EQ(loop.Now(), 5141ms);
  EXPECT_EQ(seen, (std::vector<std::string>{"tick@1000", "tick@2000"}));
}

TEST_F(SimUiLoopTest, PostedCallsRunInOrderBeforeDueTimersAndOlderTimersFirst) {
  platform::Timer older = loop.SetTimer(100ms, Note("older timer"));
  platform::Timer newer = loop.SetTimer(100ms, Note("newer timer"));
  loop.AdvanceClock(100ms);
  loop.Post(Note("call 1"));
  loop.Wake();
  loop.Post(Note("call 2"));
  // Five messages are handled: call 1, the wake, call 2, then the two timers due at 100 in
  // creation order.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(loop.PumpOne(0ms));
  EXPECT_FALSE(loop.PumpOne(0ms));
  // The wake is handled as a message of its own that does nothing.
  EXPECT_EQ(seen, (std::vector<std::string>{"call 1@100", "call 2@100", "older timer@100",
                                            "newer timer@100"}));
}

TEST_F(SimUiLoopTest, PumpPendingHandlesWhatWasQueuedAndDueWithoutMovingTheClock) {
  platform::Timer due = loop.SetTimer(50ms, Note("due"));
  platform::Timer later = loop.SetTimer(80ms, Note("later"));
  loop.AdvanceClock(60ms);
  loop.Post([this] {
    seen.push_back("outer");
    loop.Post(Note("posted meanwhile"));
  });
  // The count is 2: "outer" and the timer due at 50. The timer due at 80 is not due at 60, and the
  // call posted inside "outer" is left for the next pump. The due timer reports 60 because it runs
  // at the current clock.
  EXPECT_EQ(loop.PumpPending(), 2);
  EXPECT_EQ(loop.Now(), 60ms);
  EXPECT_EQ(seen, (std::vector<std::string>{"outer", "due@60"}));
  EXPECT_EQ(loop.QueuedCount(), 1u) << "the call posted meanwhile waits for the next pump";
}

TEST_F(SimUiLoopTest, TimersStopWhenKilledDestroyedOrKilledFromTheirOwnTick) {
  int ticks = 0;
  platform::Timer self;
  self = loop.SetTimer(15000ms, [&] {
    ++ticks;
    self.Kill();
  });
  {
    platform::Timer scoped = loop.SetTimer(10ms, [&] { ticks += 100; });
    platform::Timer moved = std::move(scoped);
    EXPECT_FALSE(scoped.Active());
    EXPECT_TRUE(moved.Active());
  }
  // The scoped timer is gone when the block ends, even though it was moved, so only the 15000ms
  // timer remains for the clock to jump to. That timer kills itself from its own tick, which keeps
  // ticks at 1, with no +100.
  EXPECT_TRUE(loop.PumpOne(UiLoop::kForever));
  EXPECT_EQ(loop.Now(), 15000ms);
  EXPECT_FALSE(self.Active());
  EXPECT_FALSE(loop.PumpOne(60000ms));
  EXPECT_EQ(ticks, 1);
}

TEST_F(SimUiLoopTest, ShortIntervalsCountAsTheSystemMinimum) {
  platform::Timer timer = loop.SetTimer(0ms, Note("tick"));
  EXPECT_TRUE(loop.PumpOne(UiLoop::kForever));
  EXPECT_TRUE(loop.PumpOne(UiLoop::kForever));
  // A 0ms interval fires at 10 and then 20, so the minimum interval used here is 10ms.
  EXPECT_EQ(seen, (std::vector<std::string>{"tick@10", "tick@20"}));
}

TEST_F(SimUiLoopTest, APostFromAnotherThreadEndsARealWait) {
  std::thread::id ranOn;
  std::thread poster([&] { loop.Post([&] { ranOn = std::this_thread::get_id(); }); });
  // No timer and no timeout: only the other thread can end this wait.
  EXPECT_TRUE(loop.PumpOne(UiLoop::kForever));
  poster.join();
  // The call posted from the other thread runs on the thread that pumps, not on the poster's
  // thread.
  EXPECT_EQ(ranOn, std::this_thread::get_id());

  std::thread waker([&] { loop.Wake(); });
  EXPECT_TRUE(loop.PumpOne(UiLoop::kForever));
  waker.join();
  // A real wait ended by a wake does not move the virtual clock.
  EXPECT_EQ(loop.Now(), 0ms);
}

TEST_F(SimUiLoopTest, AnExceptionOfACallLeavesThePumpAndTheLoopWorking) {
  loop.Post([] { throw Error("broken call"); });
  loop.Post(Note("next"));
  // The exception leaves PumpOne, but the second posted call stays queued and runs on the next
  // pump.
  EXPECT_THROW(loop.PumpOne(0ms), Error);
  EXPECT_TRUE(loop.PumpOne(0ms));
  EXPECT_EQ(seen, std::vector<std::string>{"next@0"});
}

TEST_F(SimUiLoopTest, RefusesPumpingOffTheUiThreadAndTurningTheClockBack) {
  int refused = 0;
  std::thread other([&] {
    // The unary + turns each captureless lambda into a function pointer, so that the initializer
    // list has a single element type.
    for (auto pump : {+[](SimUiLoop& l) { l.PumpOne(0ms); }, +[](SimUiLoop& l) { l.PumpPending(); },
                      +[](SimUiLoop& l) { (void)l.SetTimer(10ms, [] {}); }}) {
      try {
        pump(loop);
      } catch (const Error&) {
        ++refused;
      }
    }
  });
  other.join();
  // All three operations throw when called from a thread other than the one this test pumps on.
  EXPECT_EQ(refused, 3);
  // The virtual clock only moves forward, so a negative step is refused.
  EXPECT_THROW(loop.AdvanceClock(-1ms), Error);
}

}  // namespace
}  // namespace zev::sim
