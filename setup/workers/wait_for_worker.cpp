/*
 * Pumps the UI loop one message at a time until the worker is done. It runs the caller's turn
 * hooks around each message and arms an optional watchdog once a stop is requested. The first
 * failure is rethrown only after the worker is joined.
 */
#include "setup/workers/wait_for_worker.h"

#include <exception>

#include "setup/platform/error.h"

namespace zev::workers {

void WaitForWorker(platform::UiLoop& loop, Worker& worker) { WaitForWorker(loop, worker, {}); }

void WaitForWorker(platform::UiLoop& loop, Worker& worker, const WaitTurns& turns) {
  if (!worker.Started()) throw Error("WaitForWorker needs a started worker");
  if (turns.watchdog && worker.weak_from_this().expired())
    throw Error("A watchdog can only give up a shared worker");
  std::exception_ptr firstFailure;
  auto guarded = [&](const std::function<void()>& step) {
    try {
      if (step) step();
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  };
  platform::Timer watchdog;
  auto watch = [&] {
    // Armed only after a stop request, and not again while it is running.
    if (!turns.watchdog || watchdog.Active() || !worker.StopRequested()) return;
    watchdog = loop.SetTimer(*turns.watchdog, [&] {
      watchdog.Kill();
      worker.Abandon(kAbandonedFailure);
    });
  };
  while (!worker.Done()) {
    guarded(turns.before);
    // The done call wakes the loop, so the wait needs no timeout of its own.
    guarded([&] { loop.PumpOne(platform::UiLoop::kForever); });
    guarded(turns.after);
    guarded(watch);
  }
  // Killed before returning, since its callback refers to this frame.
  watchdog.Kill();
  worker.Join();
  if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace zev::workers
