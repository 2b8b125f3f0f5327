#include "setup/workers/worker.h"

#include <exception>

#include "setup/platform/error.h"

namespace zev::workers {

Worker::~Worker() {
  RequestStop();
  Join();
}

void Worker::Start() {
  if (started_) throw Error("A worker runs only once");
  started_ = true;
  // A shared worker's thread holds it, so an abandoned one outlives its owner's reference.
  std::shared_ptr<Worker> self = weak_from_this().lock();
  countedBusy_ = true;
  loop_.AdjustBusyWorkers(+1);
  try {
    thread_ = std::thread([this, self] { Run(); });
  } catch (...) {
    ReleaseBusy();
    throw;
  }
}

void Worker::Join() {
  if (!thread_.joinable()) return;
  // The last reference of an abandoned worker may go on its own thread.
  if (thread_.get_id() == std::this_thread::get_id())
    thread_.detach();
  else
    thread_.join();
}

void Worker::Abandon(const std::string& reason) {
  if (!started_ || weak_from_this().expired()) throw Error("Only a started shared worker can be abandoned");
  if (outcome_->done) return;
  abandoned_ = true;
  RequestStop();
  outcome_->failure = reason;
  outcome_->done = true;
  ReleaseBusy();
  if (thread_.joinable()) thread_.detach();
}

void Worker::ReleaseBusy() noexcept {
  if (countedBusy_.exchange(false)) loop_.AdjustBusyWorkers(-1);
}

void Worker::Run() {
  std::optional<std::string> failure;
  try {
    Work();
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "The background task failed with an unknown error";
  }
  if (abandoned_) return;
  try {
    // The flag is written on the UI thread, where the waiting loop reads it.
    loop_.Post([outcome = outcome_, failure = std::move(failure)] {
      if (outcome->done) return;  // abandoned meanwhile: its reason stays
      outcome->failure = failure;
      outcome->done = true;
    });
    loop_.Wake();
  } catch (...) {
    // Only running out of memory gets here; nothing on this thread could report it.
  }
  ReleaseBusy();
}

}  // namespace zev::workers
