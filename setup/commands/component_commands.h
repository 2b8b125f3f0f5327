#pragma once
#include <span>

#include "setup/engine/command.h"

namespace zev {

// The component table and feature selections: defining, selecting, sizing, locking, hiding and
// deleting components, and saving and loading the selections as an engine state file.
std::span<const CommandSpec> ComponentCommands();

}  // namespace zev
