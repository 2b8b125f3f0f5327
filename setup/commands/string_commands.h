#pragma once
#include <span>

#include "setup/engine/command.h"

namespace zev {

// The commands that work on texts and paths held in variables, and "Does File/Folder Exist".
std::span<const CommandSpec> StringCommands();

}  // namespace zev
