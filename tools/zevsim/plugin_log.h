#pragma once
// What the simulated plug-ins were asked and answered, one line per call. Plug-ins run on the
// engine's worker thread, the report reads on the main one.
#include <mutex>
#include <string>
#include <vector>

namespace zevsim {

class PluginLog {
 public:
  void Add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace zevsim
