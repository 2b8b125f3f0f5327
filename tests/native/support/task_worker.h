#pragma once
// A worker that runs the work a test gives it. Shared by the native and the Windows tests.
#include <functional>
#include <utility>

#include "setup/workers/worker.h"

namespace zev::testing {

class TaskWorker final : public workers::Worker {
 public:
  TaskWorker(platform::UiLoop& loop, std::function<void(TaskWorker&)> task)
      : Worker(loop), task_(std::move(task)) {}
  ~TaskWorker() override {
    RequestStop();
    Join();
  }
  using Worker::Loop;

 private:
  void Work() override { task_(*this); }
  std::function<void(TaskWorker&)> task_;
};

}  // namespace zev::testing
