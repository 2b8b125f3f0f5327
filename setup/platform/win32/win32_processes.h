/*
 * Declares the Windows side of platform::Processes. It covers opening items through the shell,
 * starting processes, listing top-level windows and asking them to close, getting and setting the
 * current folder, registering or unregistering libraries, type libraries and programs, and calling
 * plugins; each member overrides the interface's.
 */
#pragma once
#include "setup/platform/processes.h"

namespace zev::win32 {

class Win32Processes : public platform::Processes {
 public:
  std::optional<std::uint32_t> ShellOpen(const platform::ShellOpenRequest& request) override;
  platform::ProcessOutcome Start(const platform::ProcessStartRequest& request) override;
  std::vector<platform::TopLevelWindow> TopLevelWindows() override;
  void RequestClose(platform::WindowHandle window) override;
  std::string CurrentFolder() override;
  bool SetCurrentFolder(const std::string& folder) override;
  bool RegisterLibrary(const std::string& library, bool registering) override;
  bool RegisterTypeLibrary(const std::string& file, bool registering) override;
  bool StartProgramRegistration(const std::string& program, bool registering) override;
  platform::PluginOutcome CallPlugin(const platform::PluginCall& call) override;
};

}  // namespace zev::win32
