/*
 * Runs the UI message loop on a virtual clock for tests. Calls that any thread may Post come
 * first, then worker threads sleeping on the virtual clock, then timers. When nothing is due,
 * PumpOne waits for busy workers and then moves the clock straight to the next sleeper's or
 * timer's time instead of waiting in real time. The mutex guards the queue, the sleepers and the
 * busy-worker count shared with workers. Timers and the clock are used by the thread that built
 * the loop, which CheckUiThread enforces on pumping, clock moves and timer starts.
 */
#include "setup/platform/sim/sim_ui_loop.h"

#include <algorithm>
#include <string>
#include <vector>

#include "setup/platform/error.h"

namespace zev::sim {
namespace {

using Milliseconds = platform::UiLoop::Milliseconds;

Milliseconds SaturatingAdd(Milliseconds at, Milliseconds by) {
  // Clamps at the largest duration instead of overflowing, so a huge interval or timeout stays at
  // max.
  return by >= Milliseconds::max() - at ? Milliseconds::max() : at + by;
}

}  // namespace

// The constructing thread becomes the only one allowed to pump.
SimUiLoop::SimUiLoop() : uiThread_(std::this_thread::get_id()) {}

void SimUiLoop::CheckUiThread(const char* what) const {
  if (std::this_thread::get_id() != uiThread_)
    throw Error(std::string(what) + " was called outside the thread that owns the message loop");
}

std::optional<platform::UiLoop::Call> SimUiLoop::TakeQueued(bool wait) {
  std::unique_lock lock(mutex_);
  // With wait, this blocks until something is posted; without it, an empty queue gives nullopt.
  if (wait) arrived_.wait(lock, [this] { return !queue_.empty(); });
  if (queue_.empty()) return std::nullopt;
  Call call = std::move(queue_.front());
  queue_.pop_front();
  return call;
}

bool SimUiLoop::AwaitQueuedOrIdle() {
  std::unique_lock lock(mutex_);
  // Returns once a call arrives or no worker is busy; true means a call is waiting.
  arrived_.wait(lock, [this] { return !queue_.empty() || busyWorkers_ <= 0; });
  return !queue_.empty();
}

void SimUiLoop::AdjustBusyWorkers(int delta) noexcept {
  {
    std::lock_guard lock(mutex_);
    busyWorkers_ += delta;
  }
  // Notifying after the lock is released wakes a PumpOne blocked in AwaitQueuedOrIdle so it can
  // recheck.
  arrived_.notify_all();
}

// Called from a worker thread. It registers a sleeper due at the virtual now plus duration and
// counts the worker as idle, so the UI thread may move the clock to it. The sleeper lives on this
// stack. If two minutes of real time pass without waking, it is therefore removed and the worker
// made busy again before Error is thrown.
void SimUiLoop::WorkerSleep(Milliseconds duration) {
  std::unique_lock lock(mutex_);
  Sleeper sleeper{SaturatingAdd(Now(), duration)};
  sleepers_.push_back(&sleeper);
  --busyWorkers_;
  arrived_.notify_all();
  if (!sleeperWoken_.wait_for(lock, std::chrono::minutes(2), [&sleeper] { return sleeper.woken; })) {
    std::erase(sleepers_, &sleeper);
    ++busyWorkers_;
    throw Error("A simulated worker slept and the virtual clock never got to its time");
  }
}

bool SimUiLoop::WakeDueSleepers() {
  bool woke = false;
  {
    std::lock_guard lock(mutex_);
    for (auto it = sleepers_.begin(); it != sleepers_.end();) {
      // Sleepers still in the future stay in the list; due ones are marked woken and removed.
      if ((*it)->due > Now()) {
        ++it;
        continue;
      }
      // Busy again before it runs, so the clock cannot move between its waking and its work.
      ++busyWorkers_;
      (*it)->woken = true;
      it = sleepers_.erase(it);
      woke = true;
    }
  }
  // Notified after the lock is released, so woken workers can take the mutex at once.
  if (woke) sleeperWoken_.notify_all();
  return woke;
}

std::optional<Milliseconds> SimUiLoop::NextSleeperDue() const {
  std::lock_guard lock(mutex_);
  std::optional<Milliseconds> next;
  for (const Sleeper* sleeper : sleepers_)
    if (!next || sleeper->due < *next) next = sleeper->due;
  return next;
}

// Returns end() when there are no timers.
std::map<platform::TimerId, SimUiLoop::TimerEntry>::iterator SimUiLoop::NextTimer() {
  // Ties go to the older timer, the map's order.
  return std::min_element(timers_.begin(), timers_.end(),
                          [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
}

void SimUiLoop::Tick(std::map<platform::TimerId, TimerEntry>::iterator timer) {
  // The next due time counts from now, not from the old due time, so a late tick brings no
  // catch-up ticks: with interval 100, a timer ticked at 250 next falls due at 350.
  timer->second.due = SaturatingAdd(Now(), timer->second.interval);
  std::shared_ptr<Call> onTick = timer->second.onTick;  // the tick may kill its own timer
  if (*onTick) (*onTick)();
}

// Handles at most one thing and returns whether it did. The order is a queued call, due sleepers,
// then a due timer, and a zero or negative timeout stops there. It returns false only when the
// timeout ran out with nothing to do, after moving the clock to the deadline.
bool SimUiLoop::PumpOne(Milliseconds timeout) {
  CheckUiThread("PumpOne");
  if (std::optional<Call> call = TakeQueued(false)) {
    // An empty call, as Wake posts, only ends a wait and runs nothing.
    if (*call) (*call)();
    return true;
  }
  if (WakeDueSleepers()) return true;
  auto next = NextTimer();
  bool haveTimer = next != timers_.end();
  if (haveTimer && next->second.due <= Now()) {
    Tick(next);
    return true;
  }
  if (timeout <= Milliseconds::zero()) return false;
  // A busy worker's work takes no virtual time: wait for what it brings, or for it to finish.
  if (AwaitQueuedOrIdle()) {
    if (Call call = *TakeQueued(false)) call();
    return true;
  }
  const std::optional<Milliseconds> sleeperDue = NextSleeperDue();
  if (!haveTimer && !sleeperDue && timeout == kForever) {
    // Nothing on the virtual clock: only another thread can bring something.
    if (Call call = *TakeQueued(true)) call();
    return true;
  }
  // A finite timeout counts from the virtual now; kForever has no deadline, so the clock jumps to
  // the next sleeper or timer.
  Milliseconds deadline = timeout == kForever ? Milliseconds::max() : SaturatingAdd(Now(), timeout);
  // A sleeper before the next timer wakes first; at the same time the timer ticks first.
  if (sleeperDue && *sleeperDue <= deadline && (!haveTimer || *sleeperDue < next->second.due)) {
    // The clock jumps straight to the sleeper's time; no real time passes.
    now_ = sleeperDue->count();
    WakeDueSleepers();
    return true;
  }
  if (haveTimer && next->second.due <= deadline) {
    now_ = next->second.due.count();
    Tick(next);
    return true;
  }
  // Nothing fell due before the deadline, so the whole timeout is spent on the virtual clock: a
  // wait of 50 moves now by 50.
  now_ = deadline.count();
  return false;
}

// Handles everything due now without moving the clock. It runs the calls counted at the start,
// then all due sleepers as one item, then each due timer once. It returns how many items it
// handled, empty calls included.
int SimUiLoop::PumpPending() {
  CheckUiThread("PumpPending");
  std::size_t queued = QueuedCount();
  int handled = 0;
  // What was queued when the pump began; calls posted meanwhile wait for the next pump.
  for (std::size_t i = 0; i < queued; ++i) {
    std::optional<Call> call = TakeQueued(false);
    if (!call) break;
    if (*call) (*call)();
    ++handled;
  }
  if (WakeDueSleepers()) ++handled;
  std::vector<platform::TimerId> due;
  for (const auto& [id, timer] : timers_)
    if (timer.due <= Now()) due.push_back(id);
  for (platform::TimerId id : due) {
    auto timer = timers_.find(id);
    if (timer == timers_.end() || timer->second.due > Now()) continue;  // killed meanwhile
    Tick(timer);
    ++handled;
  }
  return handled;
}

void SimUiLoop::Post(Call call) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(call));
  }
  arrived_.notify_all();
}

// An empty call that only ends a blocked wait in PumpOne; it still counts as one handled item.
void SimUiLoop::Wake() { Post(Call{}); }

void SimUiLoop::AdvanceClock(Milliseconds by) {
  CheckUiThread("AdvanceClock");
  // Only forward moves are allowed, and they saturate at the largest time.
  if (by < Milliseconds::zero()) throw Error("The virtual clock cannot go back");
  now_ = SaturatingAdd(Now(), by).count();
}

std::size_t SimUiLoop::QueuedCount() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

platform::TimerId SimUiLoop::StartTimer(Milliseconds interval, Call onTick) {
  CheckUiThread("SetTimer");
  platform::TimerId id = nextTimerId_++;
  // The first tick falls due one interval from now.
  timers_.emplace(id, TimerEntry{interval, SaturatingAdd(Now(), interval),
                                 std::make_shared<Call>(std::move(onTick))});
  return id;
}

// Safe to call from inside a tick, because Tick holds its own reference to the callback. Erasing
// an unknown id does nothing.
void SimUiLoop::KillTimer(platform::TimerId id) noexcept { timers_.erase(id); }

}  // namespace zev::sim
