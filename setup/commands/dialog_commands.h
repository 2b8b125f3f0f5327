#pragma once
#include <span>

#include "setup/engine/command.h"

namespace zev {

// "Display Dialog" and "Hide Dialog", on the context's dialog service.
std::span<const CommandSpec> DialogCommands();

}  // namespace zev
