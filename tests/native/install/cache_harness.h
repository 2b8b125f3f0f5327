#pragma once
// A simulated machine with a setup beside its program, and commands of the test's own that do
// what "Apply Changes" does after a successful transaction.
#include <string>
#include <vector>

#include "commands/command_harness.h"
#include "setup/engine/engine_cache.h"
#include "setup/install/engine_cache_keeping.h"
#include "setup/install/product_registration.h"

namespace zev::testing {

// TestHeader's codes.
inline constexpr const char* kProductCode = "{11111111-2222-4333-8444-555555555555}";
inline constexpr const char* kRevision = "{66666666-7777-4888-8999-AAAAAAAAAAAA}";

// The harness's commands: the product installed, advertised or removed.
inline const ScriptCommand kInstalled{"Installed", {}};
inline const ScriptCommand kAdvertised{"Advertised", {}};
inline const ScriptCommand kRemoved{"Removed", {}};

class CacheHarness : public CommandHarness {
 public:
  // The setup's files lie in setupFolder (with a trailing backslash), each holding its name.
  explicit CacheHarness(sim::OsProfile profile, const std::string& setupFolder = R"(C:\Setup\)")
      : CommandHarness(std::move(profile)) {
    state.exeDir = setupFolder;
    machine.system.executablePath = setupFolder + "setup.exe";
    for (const char* name : kSetupFiles) machine.files.WriteText(setupFolder + name, name);
    machine.files.CreateFolders(setupFolder + "data");
    AddProbe("Installed", [this](Command&) {
      install::KeepEngine(context, install::KeepMode::Install, std::nullopt);
      install::RegisterProduct(context);
    });
    AddProbe("Advertised", [this](Command&) {
      install::KeepEngine(context, install::KeepMode::Advertise, std::nullopt);
      install::RegisterProduct(context);
    });
    AddProbe("Removed", [this](Command&) {
      install::RemoveEngine(context);
      install::UnregisterProduct(context);
    });
  }

  static constexpr const char* kSetupFiles[] = {"setup.exe", "setup.msi", "setup.res", "zev.lib", "setup.bmp"};

  std::string CacheRoot(bool perMachine) { return EngineCacheLocations(machine.platform).Root(perMachine); }
  std::string CacheFolder(bool perMachine) { return CacheRoot(perMachine) + kRevision + "\\"; }

  // The folder's entries in listing order, sub-folders with a trailing backslash.
  std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : machine.files.ListFolder(folder)) names.push_back(entry.name + (entry.isFolder ? "\\" : ""));
    return names;
  }
};

}  // namespace zev::testing
