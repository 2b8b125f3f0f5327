#pragma once
#include <condition_variable>
#include <mutex>

#include "setup/platform/ui_loop.h"

namespace zev::sim {

// Where a worker of the simulated machine blocks (a download that hangs, a program that runs)
// until the UI thread opens it. A worker waiting here counts as idle, so the virtual clock may
// move on meanwhile; opening counts it busy again before it wakes, so the clock never moves
// between the opening and the worker's next step.
class SimGate {
 public:
  explicit SimGate(platform::UiLoop& loop) : loop_(loop) {}
  SimGate(const SimGate&) = delete;
  SimGate& operator=(const SimGate&) = delete;

  // Worker thread: returns once the gate is open (at once when it is). Error when it stays
  // shut for two minutes of real time: a broken test, never a verdict.
  void Wait();
  // Any thread; the gate stays open.
  void Open();

 private:
  platform::UiLoop& loop_;
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
  int waiting_ = 0;
};

}  // namespace zev::sim
