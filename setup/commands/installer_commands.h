#pragma once
#include <span>

#include "setup/engine/command.h"

namespace zev {

// The installer commands built so far: "Is MSI Setup Installed" and "Set 64 Bit Mode".
std::span<const CommandSpec> InstallerCommands();

}  // namespace zev
