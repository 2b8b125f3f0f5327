#pragma once
#include <functional>
#include <utility>

#include "setup/workers/worker.h"

namespace zev::workers {

// A worker whose work is one function, for the commands that only wait for a call: it gets the
// worker to ask whether it is to stop.
class CallWorker final : public Worker {
 public:
  CallWorker(platform::UiLoop& loop, std::function<void(CallWorker&)> work) : Worker(loop), work_(std::move(work)) {}
  ~CallWorker() override {
    RequestStop();
    Join();
  }

 private:
  void Work() override { work_(*this); }

  std::function<void(CallWorker&)> work_;
};

}  // namespace zev::workers
