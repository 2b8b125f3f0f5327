#pragma once
// A package folder as zevpack lays it out: setup.exe (the stub with the compiled script
// appended), setup.res, setup.msi and zev.lib.
#include <filesystem>
#include <string>

#include "setup/platform/sim/sim_file_system.h"
#include "setup/script/script_lists.h"

namespace zevsim {

struct PackageFolder {
  std::filesystem::path folder;
  // The script appended to setup.exe, read as the setup program reads it.
  zev::ScriptLists script;
};

// Throws UsageError when a file is missing or setup.exe carries no script.
PackageFolder ReadPackageFolder(const std::filesystem::path& folder);

// Copies every file of the folder, sub-folders included, to the simulated disk below the
// target folder (with its trailing backslash).
void CopyIntoMachine(const std::filesystem::path& folder, zev::sim::SimFileSystem& files, const std::string& target);

}  // namespace zevsim
