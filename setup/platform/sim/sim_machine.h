#pragma once
#include <filesystem>

#include "setup/platform/platform.h"
#include "setup/platform/sim/sim_archive_library.h"
#include "setup/platform/sim/sim_file_system.h"
#include "setup/platform/sim/sim_installer.h"
#include "setup/platform/sim/sim_libraries.h"
#include "setup/platform/sim/sim_machine_info.h"
#include "setup/platform/sim/sim_processes.h"
#include "setup/platform/sim/sim_registry.h"
#include "setup/platform/sim/sim_system_facts.h"
#include "setup/platform/sim/sim_system_info.h"
#include "setup/platform/sim/sim_ui_loop.h"
#include "setup/platform/sim/sim_window_system.h"

namespace zev::sim {

// A whole simulated Windows machine with its disks in a host folder.
class SimMachine {
 public:
  explicit SimMachine(const std::filesystem::path& hostRoot, OsProfile profile = OsProfile::WindowsXp())
      : files(hostRoot),
        system(std::move(profile)),
        windows(loop),
        archives([this](const std::string& path) { return files.HostPath(path); }),
        libraries(files, system),
        registry(system),
        machine(system),
        facts(system, machine, files),
        processes(files),
        platform{files, system, archives, libraries, registry, machine, facts, installer, loop, windows, processes} {
    // Only an administrator of the NT family reaches the pending list in HKLM.
    files.acceptsDeletionsAtRestart = [this] { return machine.IsAdministrator(); };
  }

  SimMachine(const SimMachine&) = delete;
  SimMachine& operator=(const SimMachine&) = delete;

  SimFileSystem files;
  SimSystemInfo system;
  // The loop belongs to the thread that builds the machine.
  SimUiLoop loop;
  SimWindowSystem windows;
  SimArchiveLibrary archives;
  SimLibraries libraries;
  SimRegistry registry;
  SimMachineInfo machine;
  SimSystemFacts facts;
  SimInstaller installer;
  SimProcesses processes;
  platform::Platform platform;
};

}  // namespace zev::sim
