#include "setup/workers/wait_for_worker.h"

#include <exception>

#include "setup/platform/error.h"

namespace zev::workers {

void WaitForWorker(platform::UiLoop& loop, Worker& worker) {
  if (!worker.Started()) throw Error("WaitForWorker needs a started worker");
  std::exception_ptr firstFailure;
  while (!worker.Done()) {
    try {
      // The done call wakes the loop, so the wait needs no timeout of its own.
      loop.PumpOne(platform::UiLoop::kForever);
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  }
  worker.Join();
  if (firstFailure) std::rethrow_exception(firstFailure);
}

}  // namespace zev::workers
