#pragma once
// A process state as the command line would leave it, for tests of the variable rules.
#include <string>
#include <vector>

#include "setup/core/process_state.h"

namespace zev::testing {

inline ProcessState ProcessStateFor(std::vector<std::string> overrides, bool silent = false) {
  CommandLineSettings settings;
  settings.overrides = std::move(overrides);
  settings.silent = silent;
  ProcessState state;
  state.SetCommandLine(std::move(settings));
  return state;
}

}  // namespace zev::testing
