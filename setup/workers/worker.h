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
// Threads: Start, Done, Failure, Join and Abandon belong to the UI thread (the loop's);
// RequestStop and StopRequested may be called from any thread; Work runs on the worker's thread.
//
// A worker owned by a shared_ptr can be abandoned: its thread keeps it alive until Work
// returns, so a worker blocked in a call that never comes back can be given up without
// touching memory that is gone.
class Worker : public std::enable_shared_from_this<Worker> {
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

  // Gives a running worker up: it counts as done at once, failed with the reason, and its
  // thread runs on detached, posting nothing more. Error unless the worker is owned by a
  // shared_ptr and was started. Nothing when it is done already.
  void Abandon(const std::string& reason);
  bool Abandoned() const { return abandoned_; }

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
  // Tells the loop once that this worker no longer runs.
  void ReleaseBusy() noexcept;

  platform::UiLoop& loop_;
  std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
  bool started_ = false;
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> abandoned_{false};
  std::atomic<bool> countedBusy_{false};
  std::thread thread_;
};

}  // namespace zev::workers
