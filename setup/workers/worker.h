#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "setup/platform/ui_loop.h"

namespace zev::workers {

// Long work on a thread of its own. The work reports only through the variable store and calls
// posted to the UI thread; it ends by posting the call that sets its done flag and waking the
// loop. Every exception it throws is caught and kept as its failure: errors never leave a
// worker.
//
// Threads: Start, Done, Failure and Join belong to the UI thread (the loop's); RequestStop and
// StopRequested may be called from any thread; Work runs on the worker's thread.
class Worker {
 public:
  explicit Worker(platform::UiLoop& loop) : loop_(loop) {}
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  // Asks a running worker to stop and waits for its thread. A subclass whose Work uses its own
  // members does the same (RequestStop, Join) in its own destructor, before they go.
  virtual ~Worker();

  // Starts Work on a new thread. Error when the worker was started before.
  void Start();
  bool Started() const { return started_; }
  // True once the done call has run on the UI thread.
  bool Done() const { return outcome_->done; }
  // After Done: the message of the exception Work ended with, nothing when it ended normally.
  const std::optional<std::string>& Failure() const { return outcome_->failure; }
  // Waits for the thread to end; after Done that is at once (it only wakes the loop).
  void Join();

  void RequestStop() { stopRequested_ = true; }
  bool StopRequested() const { return stopRequested_; }

 protected:
  virtual void Work() = 0;
  platform::UiLoop& Loop() const { return loop_; }

 private:
  // Shared with the done call, which may outlive the worker in the loop's queue.
  struct Outcome {
    bool done = false;
    std::optional<std::string> failure;
  };

  void Run();

  platform::UiLoop& loop_;
  std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
  bool started_ = false;
  std::atomic<bool> stopRequested_{false};
  std::thread thread_;
};

}  // namespace zev::workers
