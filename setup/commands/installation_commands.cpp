#include "setup/commands/installation_commands.h"

#include "setup/engine/installation_change.h"
#include "setup/platform/error.h"

namespace zev {
namespace {

// In media mode 2 the files come from an offline media block, which this build cannot fetch:
// saying so beats installing from a package that lacks them.
void InstallFiles(Command& c) {
  const EngineContext& context = c.Context();
  if (context.Script().mediaMode == 2 && !context.Script().CommandMediaOf(c.Index()).empty())
    throw Error("Offline media blocks are not available in this build");
  ChangeInstallation(c);
}

// The shortcut's translated name and description also rename its row in the package.
void CreateShortcut(Command& c) {
  const std::string name = c.Translated(2, 1);
  const std::string description = c.Translated(4, 2);
  InstallationChange change(c);
  c.Context().session.shortcutRenames.push_back(
      {ValuePropertyName(change.Header(), 1), ShortcutName(name), description});
  change.Enable();
  change.AddValueProperties();
}

// The class keeps its untranslated identifier as the key of its ProgId row.
void AdvertisedFileType(Command& c) {
  const std::string translatedId = c.Translated(1, 1);
  const std::string description = c.Translated(3, 2);
  InstallationChange change(c);
  c.Context().session.progIdRenames.push_back({c.Raw(1), translatedId, description});
  change.Enable();
}

const CommandSpec kInstallationCommands[] = {
    {"Install Files", InstallFiles},
    {"Copy/Move Local Files", ChangeInstallation},
    {"Delete Files", ChangeInstallation},
    {"Create Folder", ChangeInstallation},
    {"Create Shortcut", CreateShortcut},
    {"Advertised Shortcut", CreateShortcut},
    {"Create File Type", ChangeInstallation},
    {"Advertised File Type", AdvertisedFileType},
    {"Write Registry", ChangeInstallation},
    {"Edit INI File", ChangeInstallation},
    {"Set Environment", ChangeInstallation},
};

}  // namespace

std::span<const CommandSpec> InstallationCommands() { return kInstallationCommands; }

}  // namespace zev
