/*
 * Blocks workers until some thread opens the gate; under mutex_, waiting workers are counted idle,
 * and Open counts them busy again before notify_all wakes them.
 */
#include "setup/platform/sim/sim_gate.h"

#include <chrono>

#include "setup/platform/error.h"

namespace zev::sim {

void SimGate::Wait() {
  std::unique_lock lock(mutex_);
  if (open_) return;
  ++waiting_;
  loop_.AdjustBusyWorkers(-1);
  if (!opened_.wait_for(lock, std::chrono::minutes(2), [this] { return open_; })) {
    --waiting_;
    loop_.AdjustBusyWorkers(+1);
    throw Error("A simulated gate was never opened");
  }
}

void SimGate::Open() {
  {
    std::lock_guard lock(mutex_);
    if (open_) return;
    open_ = true;
    loop_.AdjustBusyWorkers(waiting_);
    waiting_ = 0;
  }
  opened_.notify_all();
}

}  // namespace zev::sim
