/*
 * Three command handlers that read their parameters from the Command, hand the work to
 * SystemSetting, OsLevelName/ServicePackNumber or FolderLocation, and store the resulting text in
 * parameter 1. Sources builds a fresh SystemSources for each call from the platform objects and
 * the session's mode, so each command uses the registry view in effect at that moment.
 */
#include "setup/commands/system_settings_commands.h"

#include "setup/commands/folder_locations.h"
#include "setup/commands/os_level.h"
#include "setup/commands/system_settings.h"

namespace zev {
namespace {

// The registry is read through the view the dispatcher set for this command.
SystemSources Sources(Command& c) {
  platform::Platform& platform = c.Context().platform;
  const PlatformMode& mode = c.Context().session.mode;
  return {platform.facts, platform.machine, platform.registry, mode.RegistryView(), mode.TargetsWin32()};
}

void GetSystemSettings(Command& c) {
  SystemSources sources = Sources(c);
  // An index with no row stores empty text.
  c.Store(1, SystemSetting(sources, c.Number(2)));
}

void GetOsOrSpLevel(Command& c) {
  const platform::VersionFacts facts = c.Context().platform.facts.Version();
  // Bool(2) chooses the OS level name; otherwise the service pack number is stored as decimal
  // text.
  c.Store(1, c.Bool(2) ? OsLevelName(SetupVersion(facts.version)) : std::to_string(ServicePackNumber(facts.servicePack)));
}

void GetFolderLocation(Command& c) {
  SystemSources sources = Sources(c);
  c.Store(1, FolderLocation(sources, c.Number(2), c.Bool(3)));
}

const CommandSpec kSystemSettingsCommands[] = {
    {"Get System Settings", GetSystemSettings},
    {"Get OS or SP Level", GetOsOrSpLevel},
    {"Get Folder Location", GetFolderLocation},
};

}  // namespace

std::span<const CommandSpec> SystemSettingsCommands() { return kSystemSettingsCommands; }

}  // namespace zev
