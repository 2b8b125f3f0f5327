#pragma once
#include <cstdint>
#include <span>

#include "setup/engine/command.h"
#include "setup/platform/processes.h"

namespace zev {

// "Run Program", "Run Program As", "Run Light Mode Setup", "Terminate Program" and "Register
// Library": other programs and libraries started, closed and registered.
std::span<const CommandSpec> ProgramCommands();

// The exit code "Run Program As" reports for how far the start got (-2 to -11 for the failing
// steps), with or without another user's logon.
std::int32_t RunAsExitCode(const platform::ProcessOutcome& outcome, bool withLogon);

}  // namespace zev
