/*
 * Hands a timer id from one Timer to another so that only one holder kills it, and clamps
 * intervals before the derived loop's StartTimer sees them.
 */
#include "setup/platform/ui_loop.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace zev::platform {

Timer::Timer(Timer&& other) noexcept
    : loop_(std::exchange(other.loop_, nullptr)), id_(std::exchange(other.id_, 0)) {}

Timer& Timer::operator=(Timer&& other) noexcept {
  if (this != &other) {
    Kill();
    loop_ = std::exchange(other.loop_, nullptr);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

Timer::~Timer() { Kill(); }

void Timer::Kill() {
  // Clearing loop_ first makes a second Kill, or the destructor after Kill, do nothing.
  if (UiLoop* loop = std::exchange(loop_, nullptr)) loop->KillTimer(id_);
}

Timer UiLoop::SetTimer(Milliseconds interval, Call onTick) {
  // An interval of 1 ms starts a 10 ms timer.
  return Timer(*this, StartTimer(std::max(interval, kMinimumTimerInterval), std::move(onTick)));
}

void UiLoop::WorkerSleep(Milliseconds duration) { std::this_thread::sleep_for(duration); }

}  // namespace zev::platform
