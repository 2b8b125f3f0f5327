#pragma once
#include <span>

#include "setup/engine/command.h"

namespace zev {

// "MessageBox", "MessageBalloon" and "System Tray": the script talking to the user outside its
// pages.
std::span<const CommandSpec> MessageCommands();

}  // namespace zev
