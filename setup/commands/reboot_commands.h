#pragma once
#include <span>

#include "setup/engine/command.h"

namespace zev {

// "Reboot Computer" and "Reboot and Resume": a restart asked of Windows, then the end of the
// run, whatever Windows answered.
std::span<const CommandSpec> RebootCommands();

}  // namespace zev
