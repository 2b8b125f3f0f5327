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
  thread_ = std::thread([this] { Run(); });
}

void Worker::Join() {
  if (thread_.joinable()) thread_.join();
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
  try {
    // The flag is written on the UI thread, where the waiting loop reads it.
    loop_.Post([outcome = outcome_, failure = std::move(failure)] {
      outcome->failure = failure;
      outcome->done = true;
    });
    loop_.Wake();
  } catch (...) {
    // Only running out of memory gets here; nothing on this thread could report it.
  }
}

}  // namespace zev::workers
