#pragma once
#include <string>

#include "setup/platform/window_system.h"

namespace zev::platform {

// The script runner's error box. It predates WindowSystem and forwards to it.
class UserInterface {
 public:
  explicit UserInterface(WindowSystem& windows) : windows_(windows) {}

  // A modal message box with an error icon and an OK button.
  void ShowError(const std::string& caption, const std::string& text, WindowHandle owner) {
    windows_.ShowMessageBox(owner, caption, text, MessageIcon::Error, MessageButtons::Ok);
  }

 private:
  WindowSystem& windows_;
};

}  // namespace zev::platform
