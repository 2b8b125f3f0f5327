#pragma once
#include <functional>
#include <optional>

#include "setup/platform/ui_loop.h"
#include "setup/workers/worker.h"

namespace zev::workers {

// Handles one message per turn until the started worker's done flag is set, then joins its
// thread. UI thread only. When a call handled meanwhile throws, the wait still goes on to the
// done flag (the worker may use what the caller owns) and the first such exception is thrown
// afterwards. Error when the worker was never started.
void WaitForWorker(platform::UiLoop& loop, Worker& worker);

// The same, with calls of the waiting side on each turn: before handling the message and after
// it. What they throw is kept like a handled call's failure. With a watchdog, a worker asked
// to stop that is still running that long afterwards is abandoned (it must be a shared
// worker), failing with kAbandonedFailure.
struct WaitTurns {
  std::function<void()> before;
  std::function<void()> after;
  std::optional<platform::UiLoop::Milliseconds> watchdog;
};
inline constexpr const char* kAbandonedFailure = "The background task did not stop when asked and was given up";
void WaitForWorker(platform::UiLoop& loop, Worker& worker, const WaitTurns& turns);

}  // namespace zev::workers
