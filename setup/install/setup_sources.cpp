/*
 * Finds the folder that holds the setup's sources. InstalledSourceFolder takes the command line's
 * media folder first, then the folder of the installed product's registered uninstaller.
 * AskForSources keeps offering the folder browser and checks each choice, and its data sub-folder,
 * with HoldsProductFile.
 */
#include "setup/install/setup_sources.h"

#include "setup/platform/text_util.h"

namespace zev::install {

std::string InstalledSourceFolder(EngineContext& context) {
  const std::string& mediaFolder = context.process.CommandLine().mediaFolderOverride;
  if (!mediaFolder.empty()) return WithTrailingBackslash(mediaFolder);
  // Off the NT family HKLM is read whatever the per-machine flag says.
  const bool machineWide = context.PerMachine() || !context.NtFamily();
  const std::string uninstaller = context.RegisteredUninstaller(
      machineWide ? platform::RegistryRoot::LocalMachine : platform::RegistryRoot::CurrentUser);
  return uninstaller.empty() ? std::string() : FolderOf(uninstaller);
}

bool HoldsProductFile(EngineContext& context, const std::string& folder) {
  return !folder.empty() && context.platform.files.FileExists(folder + context.variables.GetVariable("PRODUCTCODE"));
}

std::optional<std::string> AskForSources(EngineContext& context) {
  if (context.variables.Silent()) return std::nullopt;
  // The loop ends only on a folder that qualifies or on a cancel; a folder without the product
  // file asks again.
  for (;;) {
    const std::optional<std::string> chosen = context.platform.windows.BrowseForFolder(
        context.Dialogs().ScriptWindow(), context.messages.Get(Msg::LocateSources));
    if (!chosen) return std::nullopt;
    const std::string folder = WithTrailingBackslash(*chosen);
    // The chosen folder is tried before its data sub-folder, so when both hold the file the chosen
    // one wins.
    for (const std::string& candidate : {folder, folder + "data\\"})
      if (HoldsProductFile(context, candidate)) return candidate;
  }
}

}  // namespace zev::install
