#pragma once
// Programs, windows, registrations and plug-ins of the simulated machine. A test describes the
// programs it expects; everything started, closed and registered is recorded.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "setup/platform/processes.h"
#include "setup/platform/sim/sim_file_system.h"

namespace zev::sim {

// What a program does when it runs: its exit code once ended, whether it is still running when
// not waited for, and what it does to the machine (with its command line).
struct SimProgram {
  std::uint32_t exitCode = 0;
  bool runsOn = false;
  std::function<void(const std::string& commandLine)> run;
};

// A plug-in library: its RunTimeExecute's work, as the engine sees it through the call pair.
using SimPlugin = std::function<platform::PluginOutcome(const platform::PluginCall& call)>;

class SimProcesses : public platform::Processes {
 public:
  explicit SimProcesses(SimFileSystem& files) : files_(files) {}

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

  // The machine's programs by path (any letter case); a file on the disk that is not one opens
  // as a document with exit code 0.
  std::map<std::string, SimProgram> programs;
  // Accounts another user can log on with: user name → password.
  std::map<std::string, std::string> accounts;
  // A logon step's or start's failure the test wants, with the system's error code.
  std::optional<platform::ProcessOutcome> forcedFailure;
  // The top-level windows in Z order; a close request takes a closable one away.
  struct Window {
    platform::TopLevelWindow window;
    bool closes = true;
  };
  std::vector<Window> windows;
  // Libraries whose DllRegisterServer/DllUnregisterServer answer S_OK, and type libraries.
  std::set<std::string> comServers;
  std::set<std::string> typeLibraries;
  // Every registration fails, as a library whose registration entry fails does.
  bool comRegistrationRefused = false;
  std::map<std::string, SimPlugin> plugins;

  // What happened, in order.
  struct Started {
    std::string commandLine;
    std::string folder;  // the current folder, or the shell's directory
    int showCommand = 0;
    std::optional<std::string> environmentBlock;
    std::string user;
  };
  std::vector<Started> started;
  std::vector<platform::WindowHandle> closeRequests;
  std::set<std::string> registered;  // upper-cased paths of what is registered now
  std::vector<std::string> pluginsCalled;

 private:
  const SimProgram* Find(const std::string& path) const;
  // A registration that succeeds for the files the set knows (upper-cased paths) on the disk.
  bool Register(const std::set<std::string>& known, const std::string& file, bool registering);
  platform::ProcessOutcome Run(const SimProgram& program, const std::string& commandLine, bool wait);

  SimFileSystem& files_;
  std::string currentFolder_ = "C:\\";
  // Workers start programs while the test's thread waits in the loop.
  std::mutex mutex_;
};

}  // namespace zev::sim
