#pragma once
#include <span>

#include "setup/engine/command.h"

namespace zev {

// The commands that read the system and work on texts: for now "Find All Files".
std::span<const CommandSpec> SystemInfoCommands();

}  // namespace zev
