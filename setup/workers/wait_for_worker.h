#pragma once
#include "setup/platform/ui_loop.h"
#include "setup/workers/worker.h"

namespace zev::workers {

// Handles one message per turn until the started worker's done flag is set, then joins its
// thread. UI thread only. When a call handled meanwhile throws, the wait still goes on to the
// done flag (the worker may use what the caller owns) and the first such exception is thrown
// afterwards. Error when the worker was never started.
void WaitForWorker(platform::UiLoop& loop, Worker& worker);

}  // namespace zev::workers
