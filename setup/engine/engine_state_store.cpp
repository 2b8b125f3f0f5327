/*
 * Locates a product's state file in the engine cache, reads it into the running session, and
 * writes the session back when the run ends. FolderPath and StateFilePath choose between the
 * per-user and per-machine cache roots. Load and LoadProperties fill the shared context's
 * component table, variables, target platform and run properties. Save uses how the last apply
 * ended to choose between two paths: writing a whole new file through Snapshot and Write, or
 * handing an existing file to Rewrite. Every method works on the one EngineContext given at
 * construction, so later calls see what earlier ones set.
 */
#include "setup/engine/engine_state_store.h"
#include "setup/core/text_lines.h"

#include "setup/engine/engine_state_file.h"
#include "setup/platform/error.h"
#include "setup/platform/file_text.h"
#include "setup/platform/text_util.h"
#include "setup/core/language_file.h"

namespace zev {

namespace {

// A saved target is accepted only when it is one of these three names; any other text leaves the
// session's current target platform as it is.
bool IsKnownTarget(std::string_view target) {
  return target == kTargetWin32 || target == kTargetX64 || target == kTargetIa64;
}

}  // namespace

// The per-user root is chosen only when it is non-empty and already holds the state file. For
// example, with folder "{REV}" and base name "setup", the probe is userRoot + "{REV}\setup.dat".
// Otherwise the per-machine root is returned even when no file exists there, so a first save lands
// in the machine cache. The result always ends with a backslash.
std::string EngineStateStore::FolderPath(const std::string& folderName) {
  const std::string fileName = folderName + "\\" + context_.BaseName() + ".dat";
  std::string userRoot = locations_.Root(false);
  if (!userRoot.empty() && context_.platform.files.FileExists(userRoot + fileName))
    return userRoot + folderName + "\\";
  return locations_.Root(true) + folderName + "\\";
}

// FolderPath already ends with a backslash, so the file name is appended directly.
std::string EngineStateStore::StateFilePath(const std::string& folderName) {
  return FolderPath(folderName) + context_.BaseName() + ".dat";
}

bool EngineStateStore::Load(const std::string& path, ComponentLoad components) {
  platform::FileSystem& files = context_.platform.files;
  // A missing file returns before anything in the session is touched.
  if (!files.FileExists(path)) return false;
  EngineState saved;
  try {
    // The whole file is parsed into a local state before any change, so an Error here leaves the
    // session exactly as it was.
    saved = ParseEngineState(platform::ReadWholeFile(files, path));
  } catch (const Error&) {
    return false;  // present but unreadable: as if there were none
  }
  EngineSession& session = context_.session;
  // Replace gets true as its flag only for ReplaceKeepingSizes, so the plain Replace of the
  // bootstrap does not keep this package's sizes.
  if (components == ComponentLoad::Merge)
    session.components.Merge(saved);
  else
    session.components.Replace(saved, components == ComponentLoad::ReplaceKeepingSizes);
  Variables& variables = context_.variables;
  // These three are set even when the saved values are empty, overwriting whatever the bootstrap
  // gave them.
  variables.SetVariable("TARGETDIR", saved.targetDir, kOriginLoadComponents);
  variables.SetVariable("ALLUSERS", saved.allUsers, kOriginLoadComponents);
  variables.SetVariable("STARTMENU", saved.startMenu, kOriginLoadComponents);
  for (const auto& [name, value] : saved.variables) {
    // Entries with an empty name are skipped, so they are neither registered as persistent nor
    // set.
    if (name.empty()) continue;
    // Registering the name puts it into PersistentValues, so its value is written back when the
    // run is saved.
    session.AddPersistentVariable(name);
    variables.SetVariable(name, value, kOriginLoadComponents);
  }
  // A damaged setting must not switch the commands to a 64-bit target.
  if (IsKnownTarget(saved.wow64Setting)) session.mode.SetTargetPlatform(saved.wow64Setting);
  return true;
}

void EngineStateStore::LoadProperties(const std::string& statePath) {
  platform::FileSystem& files = context_.platform.files;
  // The last four characters of the state path are replaced by ".par", so "...\setup.dat" becomes
  // "...\setup.par".
  std::string path = statePath.substr(0, statePath.size() - 4) + ".par";
  if (!files.FileExists(path)) return;
  try {
    // A readable file replaces runProperties with its lines; a missing or unreadable one leaves
    // them unchanged.
    context_.session.runProperties = SplitLines(platform::ReadWholeFile(files, path));
  } catch (const Error&) {
  }
}

std::string EngineStateStore::CacheFolderName() {
  // The name comes from EngineCacheLocations::FolderName unless mediaMode is 3 and no installed
  // cache folder was recorded. Only that case reads the name from the registered uninstaller.
  if (!context_.session.installedCacheFolder.empty() || context_.Script().mediaMode != 3)
    return EngineCacheLocations::FolderName(context_.variables.GetVariable("REVISIONCODE"),
                                            context_.Script().mediaMode,
                                            context_.session.installedCacheFolder);
  // Under mediaMode 3 the uninstaller is read per machine when ALLUSERS is true or the system is
  // not NT family, and per user otherwise. This is the same root choice RefreshEngineCache makes.
  bool machine = context_.PerMachine() || !context_.NtFamily();
  std::string uninstaller = context_.RegisteredUninstaller(
      machine ? platform::RegistryRoot::LocalMachine : platform::RegistryRoot::CurrentUser);
  // An empty result here makes Save return without writing anything.
  return ContainingFolderName(uninstaller);
}

std::vector<std::pair<std::string, std::string>> EngineStateStore::PersistentValues() {
  std::vector<std::pair<std::string, std::string>> values;
  // Each value is read at save time, so a variable changed after it was marked persistent is saved
  // with its latest value.
  for (const auto& name : context_.session.persistentVariables)
    values.emplace_back(name, context_.variables.GetVariable(name));
  return values;
}

void EngineStateStore::Save() {
  EngineSession& session = context_.session;
  // After a removal nothing is written and no folder attribute is changed.
  if (session.lastApply == EngineSession::Apply::Removed) return;
  std::string folderName = CacheFolderName();
  // Without a folder name the path would be the cache root itself.
  if (folderName.empty()) return;
  platform::FileSystem& files = context_.platform.files;
  const std::string folder = FolderPath(folderName);
  // SetInitializationVariables sets this to "TRUE" at the start of the run, so the cache is
  // compressed unless the script changes it.
  const bool compress = IsTrue(context_.variables.GetVariable("VORN_COMPRESS_INSTALLER_CACHE"));
  // The attributes are applied before the persistence check, so an existing folder is hidden and
  // its compression set even when no file is written.
  files.SetHidden(folder);
  files.SetCompression(folder, compress);
  // Without persistent variables the method stops here, even after an installation.
  if (session.persistentVariables.empty()) return;

  // A folder created here gets the attributes again, because the earlier calls ran before it
  // existed. A failed creation ends the save.
  if (!files.FolderExists(folder)) {
    if (!files.CreateFolders(folder)) return;
    files.SetHidden(folder);
    files.SetCompression(folder, compress);
  }
  const std::string path = folder + context_.BaseName() + ".dat";
  // After an installation the whole file is written with DATADIR in long form. Otherwise only an
  // existing file is rewritten, and a missing one is not created.
  if (session.lastApply == EngineSession::Apply::Installed)
    Write(path, DataFolderLine::Long);
  else if (files.FileExists(path))
    Rewrite(path);
}

EngineState EngineStateStore::Snapshot(DataFolderLine dataFolder) {
  EngineState state;
  // The component table stores its lists into the state first; the variable-based fields are
  // filled after it.
  context_.session.components.Store(state);
  Variables& variables = context_.variables;
  state.targetDir = variables.GetVariable("TARGETDIR");
  state.allUsers = variables.GetVariable("ALLUSERS");
  state.startMenu = variables.GetVariable("STARTMENU");
  const std::string dataDir = variables.GetVariable("DATADIR");
  // With DataFolderLine::Empty or an empty DATADIR, state.dataDir keeps its default. For Short,
  // the trailing backslash is added before ShortPath, so the short form is taken of "C:\Data\"
  // rather than "C:\Data".
  if (dataFolder != DataFolderLine::Empty && !dataDir.empty()) {
    state.dataDir = WithTrailingBackslash(dataDir);
    if (dataFolder == DataFolderLine::Short) state.dataDir = context_.platform.files.ShortPath(state.dataDir);
  }
  state.variables = PersistentValues();
  state.wow64Setting = context_.session.mode.TargetPlatform();
  return state;
}

bool EngineStateStore::Write(const std::string& path, DataFolderLine dataFolder) {
  return platform::WriteWholeFile(context_.platform.files, path,
                                  FormatEngineState(Snapshot(dataFolder)));
}

void EngineStateStore::Rewrite(const std::string& path) {
  platform::FileSystem& files = context_.platform.files;
  std::optional<std::string> text;
  try {
    // The file's current text and the run's persistent values go to RewritePersistentVariables. A
    // read failure abandons the rewrite without changing the file.
    text = RewritePersistentVariables(platform::ReadWholeFile(files, path), PersistentValues());
  } catch (const Error&) {
    return;
  }
  // A file without the six lists is not ours to rewrite.
  if (!text) return;
  platform::ReplaceWholeFile(files, path, *text);
}

}  // namespace zev
