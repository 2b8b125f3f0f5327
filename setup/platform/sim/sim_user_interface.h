#pragma once
#include <vector>

#include "setup/platform/sim/sim_window_system.h"
#include "setup/platform/user_interface.h"

namespace zev::sim {

// The runner's error box on the simulated screen.
class SimUserInterface : public platform::UserInterface {
 public:
  explicit SimUserInterface(SimWindowSystem& windows)
      : UserInterface(windows), messages(windows.messageBoxes) {}

  // The window system's message boxes.
  std::vector<MessageBoxRecord>& messages;
};

}  // namespace zev::sim
