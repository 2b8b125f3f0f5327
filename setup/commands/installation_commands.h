#pragma once
#include <span>

#include "setup/engine/command.h"

namespace zev {

// The file, shortcut, file-type, registry, INI and environment commands that change the
// installation: each switches its part of the package on and hands over its values; "Apply
// Changes" carries them out.
std::span<const CommandSpec> InstallationCommands();

}  // namespace zev
