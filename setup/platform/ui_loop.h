#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

namespace zev::platform {

class UiLoop;
using TimerId = std::uint32_t;

// A running timer; destroying or killing it stops it. Owned and used on the UI thread, and
// never beyond the loop that made it.
class Timer {
 public:
  Timer() = default;
  Timer(Timer&& other) noexcept;
  Timer& operator=(Timer&& other) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  ~Timer();

  // Stops the timer; a tick's own callback may call it. Nothing when it is already stopped.
  void Kill();
  bool Active() const { return loop_ != nullptr; }

 private:
  friend class UiLoop;
  Timer(UiLoop& loop, TimerId id) : loop_(&loop), id_(id) {}

  UiLoop* loop_ = nullptr;
  TimerId id_ = 0;
};

// The user-interface thread's message loop: window messages, calls posted from other threads
// and timers, handled one at a time on the thread that created the loop (the UI thread).
//
// Threads: PumpOne, PumpPending and SetTimer belong to the UI thread (Error elsewhere); Post,
// Wake and Now may be called from any thread. Posted calls, timer ticks and window events run
// on the UI thread inside PumpOne or PumpPending (or inside a modal loop of the system, such
// as a message box's). An exception they throw comes out of the PumpOne or PumpPending that ran
// them, or out of the next one when something else (a modal loop of the system) ran them.
class UiLoop {
 public:
  using Call = std::function<void()>;
  using Milliseconds = std::chrono::milliseconds;
  static constexpr Milliseconds kForever = Milliseconds::max();
  // Shorter timer intervals count as this long, as the system does.
  static constexpr Milliseconds kMinimumTimerInterval{10};

  virtual ~UiLoop() = default;

  // Handles at most one message, posted call or timer tick, waiting up to the timeout for one.
  // True when something was handled.
  virtual bool PumpOne(Milliseconds timeout) = 0;
  // Handles what is pending now without waiting; returns how many things it handled.
  virtual int PumpPending() = 0;
  // A monotonic clock.
  virtual Milliseconds Now() const = 0;

  // Queues a call for the UI thread and wakes the loop. Calls run in the order posted.
  virtual void Post(Call call) = 0;
  // Ends a wait in PumpOne with a null message.
  virtual void Wake() = 0;

  // Calls onTick every interval from the loop until the timer is killed.
  [[nodiscard]] Timer SetTimer(Milliseconds interval, Call onTick);

  // Workers count themselves busy from their start (on the UI thread) until their done call is
  // posted, and idle while they wait in a simulated blocking call: a simulated clock moves only
  // while no worker is busy. Any thread; the real loops ignore it.
  virtual void AdjustBusyWorkers(int /*delta*/) noexcept {}
  // Worker threads: waits that long by this loop's clock. The real loops sleep; the simulated
  // one counts the worker idle meanwhile and wakes it when its clock gets there.
  virtual void WorkerSleep(Milliseconds duration);

 protected:
  virtual TimerId StartTimer(Milliseconds interval, Call onTick) = 0;
  virtual void KillTimer(TimerId id) noexcept = 0;

 private:
  friend class Timer;
};

}  // namespace zev::platform
