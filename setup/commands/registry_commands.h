#pragma once
#include <span>

#include "setup/engine/command.h"

namespace zev {

// The commands that read and delete registry data at once, and "Get INI File Settings".
std::span<const CommandSpec> RegistryCommands();

}  // namespace zev
