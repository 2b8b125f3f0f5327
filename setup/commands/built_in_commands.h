#pragma once
#include "setup/engine/command.h"

namespace zev {

// Adds the tables of every command family built so far.
void AddBuiltInCommands(CommandTable& table);

}  // namespace zev
