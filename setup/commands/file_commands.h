#pragma once
#include <span>

#include "setup/engine/command.h"

namespace zev {

// The file commands that act on the disk at once: "Delete Files Recursive", "Read from Text
// File" and "Write to Text File".
std::span<const CommandSpec> FileCommands();

}  // namespace zev
