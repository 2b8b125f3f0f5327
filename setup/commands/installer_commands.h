#pragma once
#include <span>

#include "setup/engine/command.h"

namespace zev {

// The installer commands built so far: "Is MSI Setup Installed", "Set 64 Bit Mode" and
// "Transform Instance".
std::span<const CommandSpec> InstallerCommands();

}  // namespace zev
