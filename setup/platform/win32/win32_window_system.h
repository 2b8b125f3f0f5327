#pragma once
#include <memory>

#include "setup/platform/window_system.h"
#include "setup/platform/win32/unique_handles.h"
#include "setup/platform/win32/win32_ui_loop.h"

namespace zev::win32 {

class Win32WindowSystem final : public platform::WindowSystem {
 public:
  // Loads comctl32 from the system folder for progress bars. The loop runs modal windows and
  // takes the exceptions of window events; both outlive every window made here.
  explicit Win32WindowSystem(Win32UiLoop& loop);

  platform::Size ScreenSize() override;
  std::unique_ptr<platform::DialogWindow> Create(const ui::FormModel& form,
                                                 platform::DialogEvents events = {}) override;
  platform::Answer ShowMessageBox(platform::WindowHandle owner, const std::string& caption,
                                  const std::string& text, platform::MessageIcon icon,
                                  platform::MessageButtons buttons,
                                  int defaultButton = 1) override;
  std::optional<std::string> BrowseForFolder(platform::WindowHandle owner, const std::string& title) override;
  std::unique_ptr<platform::TrayIcon> CreateTrayIcon(platform::TrayEvents events) override;
  std::optional<std::size_t> ShowPopupMenu(platform::WindowHandle owner, const std::vector<platform::MenuItem>& items,
                                           platform::Point at) override;

 private:
  Win32UiLoop& loop_;
  std::shared_ptr<const UniqueModule> commonControls_;
};

}  // namespace zev::win32
