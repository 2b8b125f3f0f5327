#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "setup/core/command_line.h"

namespace zev {

// Process-wide state, filled in start-up order and read by the rest of the setup program. It is
// the one owner of the parsed command line and of the silent flag: the command line decides
// silence at start, the runner follows SILENT from then on, and everything that shows a window
// asks Silent().
class ProcessState {
 public:
  ProcessState() = default;
  ProcessState(const ProcessState& other) { *this = other; }
  ProcessState& operator=(const ProcessState& other);

  std::string exeDir;        // ends in a backslash
  std::string exeBaseName;
  std::string tempDir;       // ends in a backslash; TEMPDIR
  std::string resourceArchivePath;
  std::string supportDir;    // empty until created; SUPPORTDIR
  std::string dataDir;       // initial DATADIR
  int exitCode = 0;

  const CommandLineSettings& CommandLine() const { return commandLine_; }
  // Takes the parsed command line; silence starts as its switches say.
  void SetCommandLine(CommandLineSettings settings);
  // NAME, VALUE, NAME, VALUE ... from the command line.
  const std::vector<std::string>& Overrides() const { return commandLine_.overrides; }

  // Any thread may ask; workers do when they decide whether to show something.
  bool Silent() const { return silent_.load(std::memory_order_relaxed); }
  void SetSilent(bool silent) { silent_.store(silent, std::memory_order_relaxed); }

 private:
  CommandLineSettings commandLine_;
  std::atomic<bool> silent_{false};
};

inline ProcessState& ProcessState::operator=(const ProcessState& other) {
  exeDir = other.exeDir;
  exeBaseName = other.exeBaseName;
  tempDir = other.tempDir;
  resourceArchivePath = other.resourceArchivePath;
  supportDir = other.supportDir;
  dataDir = other.dataDir;
  exitCode = other.exitCode;
  commandLine_ = other.commandLine_;
  SetSilent(other.Silent());
  return *this;
}

inline void ProcessState::SetCommandLine(CommandLineSettings settings) {
  commandLine_ = std::move(settings);
  SetSilent(commandLine_.silent);
}

}  // namespace zev
