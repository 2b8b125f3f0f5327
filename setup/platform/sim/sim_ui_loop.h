#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "setup/platform/ui_loop.h"

namespace zev::sim {

// A deterministic message loop on a virtual clock. Posted calls and null messages run first, in
// the order they came; then timers, earliest first. When nothing is queued, PumpOne moves the
// clock straight to the next timer or to the end of its timeout, so long waits cost no real
// time. The clock stands still while a worker is busy: PumpOne then waits for real until
// something is posted or every worker is done or idle (waiting at a SimGate or sleeping). So a
// worker's work takes no virtual time, and what timers see of it does not depend on the
// machine's speed. A sleeping worker wakes when the clock reaches its time, as a timer would
// tick.
class SimUiLoop final : public platform::UiLoop {
 public:
  SimUiLoop();

  bool PumpOne(Milliseconds timeout) override;
  int PumpPending() override;
  Milliseconds Now() const override { return Milliseconds(now_.load()); }
  void Post(Call call) override;
  void Wake() override;

  // Moves the virtual clock on without handling anything; timers that come due tick on the
  // next pump. UI thread.
  void AdvanceClock(Milliseconds by);
  // Posted calls and null messages not handled yet. Any thread.
  std::size_t QueuedCount() const;

  void AdjustBusyWorkers(int delta) noexcept override;
  // Error when the clock does not get there within two minutes of real time: a broken test.
  void WorkerSleep(Milliseconds duration) override;

 protected:
  platform::TimerId StartTimer(Milliseconds interval, Call onTick) override;
  void KillTimer(platform::TimerId id) noexcept override;

 private:
  struct TimerEntry {
    Milliseconds interval;
    Milliseconds due;
    std::shared_ptr<Call> onTick;  // shared: a tick may kill its own timer
  };

  void CheckUiThread(const char* what) const;
  // The first queued entry (an empty call is a null message); waits for one when asked to.
  std::optional<Call> TakeQueued(bool wait);
  // Waits until something is queued or no worker is busy; true when something is queued.
  bool AwaitQueuedOrIdle();
  std::map<platform::TimerId, TimerEntry>::iterator NextTimer();
  // Sleepers whose time has come are counted busy and woken; true when there was one.
  bool WakeDueSleepers();
  // The earliest time a sleeper waits for.
  std::optional<Milliseconds> NextSleeperDue() const;
  void Tick(std::map<platform::TimerId, TimerEntry>::iterator timer);

  const std::thread::id uiThread_;
  std::atomic<Milliseconds::rep> now_{0};
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Call> queue_;
  int busyWorkers_ = 0;
  struct Sleeper {
    Milliseconds due;
    bool woken = false;
  };
  std::vector<Sleeper*> sleepers_;
  std::condition_variable sleeperWoken_;
  // UI thread only.
  std::map<platform::TimerId, TimerEntry> timers_;
  platform::TimerId nextTimerId_ = 1;
};

}  // namespace zev::sim
