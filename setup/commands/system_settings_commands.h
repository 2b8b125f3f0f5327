#pragma once
#include <span>

#include "setup/engine/command.h"

namespace zev {

// The commands that describe the computer: "Get System Settings", "Get OS or SP Level" and
// "Get Folder Location".
std::span<const CommandSpec> SystemSettingsCommands();

}  // namespace zev
