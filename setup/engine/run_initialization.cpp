/*
 * Fills a run's variables and session before the script starts. PreInitialize gives TARGETDIR,
 * STARTMENU and ALLUSERS first values. Bootstrap takes the product identity from the script,
 * optionally overridden by instance.dat beside the program. It then detects the installed product
 * and loads a saved state file through EngineStateStore. InitializeRun sets the fixed variables,
 * loads a patch's saved state, switches headered commands off and refreshes the engine cache
 * variables. TITLE and the default target use title_ as Bootstrap left it.
 */
#include "setup/engine/run_initialization.h"
#include "setup/core/text_lines.h"

#include "setup/engine/engine_state_store.h"
#include "setup/engine/installation_change.h"
#include "setup/engine/product_detection.h"
#include "setup/engine/resume_entry.h"
#include "setup/platform/error.h"
#include "setup/platform/file_text.h"
#include "setup/platform/installer.h"
#include "setup/platform/text_util.h"
#include "setup/core/language_file.h"

namespace zev {

namespace {

constexpr const char* kInstanceFile = "instance.dat";

using platform::RegistryRoot;

std::optional<std::string> ReadText(platform::Registry& registry, RegistryRoot root,
                                    const std::string& key, const std::string& name) {
  // Only string and expandable-string values count; a missing value or any other type gives
  // nothing.
  auto value = registry.ReadValue({root, key}, name);
  if (!value) return std::nullopt;
  if (value->type != platform::RegistryType::String &&
      value->type != platform::RegistryType::ExpandString)
    return std::nullopt;
  return value->text;
}

}  // namespace

RunInitialization::RunInitialization(EngineContext& context)
    : context_(context), locations_(context.platform) {}

void RunInitialization::Set(std::string_view name, std::string_view value, std::string_view origin) {
  context_.variables.SetVariable(name, value, origin);
}

std::string RunInitialization::DefaultAllUsers() {
  // ALLUSERS defaults to true only on NT family systems with administrator rights.
  return BoolText(context_.NtFamily() && context_.platform.machine.IsAdministrator());
}

std::string RunInitialization::DefaultTarget() {
  // With a Program Files folder of "C:\Program Files\" and title "App", the default is "C:\Program
  // Files\App\".
  return locations_.ProgramFilesFolder() + title_ + "\\";
}

void RunInitialization::PreInitialize() {
  // TARGETDIR stays empty until Bootstrap chooses a value.
  Set("TARGETDIR", "", kOriginPreInitialization);
  Set("STARTMENU", context_.Script().productTitle, kOriginPreInitialization);
  Set("ALLUSERS", DefaultAllUsers(), kOriginPreInitialization);
}

void RunInitialization::ReadInstanceFile() {
  productCode_ = context_.Script().productCode;
  revisionCode_ = context_.Script().revisionCode;
  title_ = context_.Script().productTitle;
  const std::string path = context_.process.exeDir + kInstanceFile;
  // The flag is set before reading, so an unreadable file still counts as present for NEWINSTANCE
  // while changing no identity value.
  hasInstanceFile_ = context_.platform.files.FileExists(path);
  if (!hasInstanceFile_) return;
  std::vector<std::string> lines;
  try {
    lines = SplitLines(platform::ReadWholeFile(context_.platform.files, path));
  } catch (const Error&) {
    return;
  }
  // A short file replaces only what it has.
  std::string* targets[] = {&productCode_, &revisionCode_, &title_};
  for (std::size_t i = 0; i < lines.size() && i < 3; ++i) *targets[i] = lines[i];
}

void RunInitialization::Bootstrap() {
  ReadInstanceFile();
  Set("PRODUCTCODE", productCode_, kOriginBootstrap);
  Set("REVISIONCODE", revisionCode_, kOriginBootstrap);
  // Computed once, after the instance file may have replaced title_.
  const std::string defaultTarget = DefaultTarget();
  // REVISIONCODE must be set first, because outside mediaMode 3 the cache path is built from it.
  RefreshEngineCache();

  // With mediaMode 2, DATADIR lies in the engine cache root chosen by ALLUSERS, in a folder named
  // by the revision. Otherwise it is "data\" beside the program.
  if (context_.Script().mediaMode == 2)
    Set("DATADIR", locations_.Root(context_.PerMachine()) + revisionCode_ + "\\", kOriginBootstrap);
  else
    Set("DATADIR", context_.process.exeDir + "data\\", kOriginBootstrap);

  const auto [needsUpgrade, maintenance] =
      DetectProduct(context_.platform.installer, productCode_, revisionCode_);
  Set("NEEDSUPGRADE", BoolText(needsUpgrade), kOriginBootstrap);
  Set("MAINTENANCE", BoolText(maintenance), kOriginBootstrap);
  // Old data is loaded only for an upgrade, and only when the compiler variable expands to exactly
  // "TRUE".
  const bool loadOldData =
      needsUpgrade && ExpandCompilerVariables(context_.Script().CompilerVariables, "#LOADOLDDATA#") == "TRUE";

  EngineSession& session = context_.session;
  EngineStateStore store(context_);
  const std::string statePath = store.StateFilePath(revisionCode_);
  if (maintenance) {
    // The installed sizes are recorded only when the saved state was loaded.
    if (store.Load(statePath, ComponentLoad::Replace)) {
      session.components.RecordInstalledSize();
    } else {
      // Installed, but its cache is gone: an empty target would send every path to the root.
      Set("TARGETDIR", defaultTarget, kOriginBootstrap);
    }
    // The saved property list is loaded whether or not the state file could be read.
    store.LoadProperties(statePath);
  } else {
    // A new installation resets the table to the script's sizes and sets the defaults before Load.
    // A state file found for this revision then overrides them, and a missing one leaves them in
    // place.
    session.components.Reset(context_.Script().ComponentSizes);
    session.components.Define(std::string(kPredefinedComponent), true, "");
    session.runProperties.clear();
    Set("TARGETDIR", defaultTarget, kOriginBootstrap);
    Set("STARTMENU", title_, kOriginBootstrap);
    Set("ALLUSERS", DefaultAllUsers(), kOriginBootstrap);
    store.Load(statePath, ComponentLoad::Replace);
  }
  // Runs after the revision's own state, so values from the older installation win.
  if (loadOldData) LoadOldData();

  Set("NEWINSTANCE", "FALSE", kOriginInitialization);
  // NEWINSTANCE is true only when no instance.dat exists and the product is installed in some
  // revision.
  if (!hasInstanceFile_ && (maintenance || needsUpgrade)) Set("NEWINSTANCE", "TRUE", kOriginInitialization);
  bootstrapDone_ = true;
}

void RunInitialization::LoadOldData() {
  platform::Registry& registry = context_.platform.registry;
  // The key's default value is read from HKLM first and from HKCU only when HKLM has no string
  // there.
  const std::string key = kIdentCacheKey + productCode_;
  std::optional<std::string> folder = ReadText(registry, RegistryRoot::LocalMachine, key, "");
  if (!folder) folder = ReadText(registry, RegistryRoot::CurrentUser, key, "");
  if (!folder || folder->empty()) return;
  const std::string dir = WithTrailingBackslash(*folder);

  platform::FileSystem& files = context_.platform.files;
  std::vector<std::string> candidates;
  for (const auto& entry : files.ListFolder(dir)) {
    const std::string& name = entry.name;
    // Candidates are non-folder entries ending in ".dat", ignoring case, other than instance.dat.
    if (entry.isFolder || name.size() < 4 || !EqualsIgnoreCase(name.substr(name.size() - 4), ".dat") ||
        EqualsIgnoreCase(name, kInstanceFile))
      continue;
    candidates.push_back(name);
  }
  std::string chosen;
  // A single candidate is taken without checks. Among several, the first in listing order wins
  // when its .exe, .res, .msi and .par siblings all exist; "setup.dat" needs setup.exe, setup.res,
  // setup.msi and setup.par. Without such a candidate nothing is loaded.
  if (candidates.size() == 1) {
    chosen = candidates.front();
  } else {
    for (const auto& name : candidates) {
      const std::string base = dir + name.substr(0, name.size() - 4);
      if (files.FileExists(base + ".exe") && files.FileExists(base + ".res") &&
          files.FileExists(base + ".msi") && files.FileExists(base + ".par")) {
        chosen = name;
        break;
      }
    }
  }
  if (!chosen.empty()) EngineStateStore(context_).Load(dir + chosen, ComponentLoad::ReplaceKeepingSizes);
}

void RunInitialization::InitializeRun(const std::string& databasePath) {
  context_.session.components.Define(std::string(kPredefinedComponent), true, "");
  SetInitializationVariables(databasePath);
  PreparePatch(databasePath);
  // After the patch's saved properties, so that every command starts switched off.
  DisableHeaderedCommands(context_);
  // Runs again because a patch's state file may have replaced ALLUSERS, which chooses the cache
  // root.
  RefreshEngineCache();
  RemoveResumeEntry(context_);
  // LANGUAGE is cleared last, so the variables set before it are not translated.
  Set("LANGUAGE", "", kOriginInitialization);
}

void RunInitialization::SetInitializationVariables(const std::string& databasePath) {
  const ProcessState& state = context_.process;
  const CommandLineSettings& commandLine = state.CommandLine();
  const ProductInformation& product = context_.Script().productInformation;
  platform::SystemInfo& system = context_.platform.system;
  const std::string exePath = system.ExecutablePath();

  // The owner and organization are read from the key for the system family. A missing or non-text
  // value gives an empty USERNAME or USERCOMPANY.
  const char* ownerKey = context_.NtFamily() ? "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"
                                             : "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  platform::Registry& registry = context_.platform.registry;
  const std::string owner =
      ReadText(registry, RegistryRoot::LocalMachine, ownerKey, "RegisteredOwner").value_or("");
  const std::string company =
      ReadText(registry, RegistryRoot::LocalMachine, ownerKey, "RegisteredOrganization").value_or("");

  const std::pair<std::string_view, std::string> values[] = {
      {"VORN_COMPRESS_INSTALLER_CACHE", "TRUE"},
      {"VORN_DISABLE_ROLLBACK", "FALSE"},
      {"VORN_DISABLE_VISTA_RESTART_MANAGER", "FALSE"},
      {"VORNLOGO", ""},
      {"SELECTED", "0"},
      {"WINDOWHANDLE", "0"},
      {"EXEFILE", exePath},
      {"EXEDIR", state.exeDir},
      {"PROGRESSTEXT", ""},
      {"PROGRESSMODE", ""},
      {"ABORT", "FALSE"},
      {"PROGRESS", "0"},
      {"LASTERROR", ""},
      {"LICENSE", "FALSE"},
      {"USERNAME", owner},
      {"USERCOMPANY", company},
      {"COPYWEBLOCK", ""},
      {"REBOOTCOMPUTER", "FALSE"},
      {"RUNAPP", "TRUE"},
      {"WIZARD", "NEXT"},
      {"VERSION", product.version},
      {"SILENT", BoolText(state.Silent())},
      {"LOGGED", commandLine.logPath},
      {"CMDLINE", commandLine.text},
      {"REBOOTNOW", "OK"},
      {"SFXPATH", FolderOf(commandLine.selfExtractorPath)},
      {"SFXFILE", FileNameOf(commandLine.selfExtractorPath)},
      {"GPOPATH", FolderOf(commandLine.groupPolicyPath)},
      {"COMPLETE", "TRUE"},
      {"NEWLINE", "\r\n"},
      {"MINIMUM", "FALSE"},
      {"PERSONALIZED", "FALSE"},
      {"MODIFY", "TRUE"},
      {"REPAIR", "FALSE"},
      {"REMOVE", "FALSE"},
      {"ADVERTISE", "FALSE"},
      {"ROOTDIR", state.exeDir},
      {"TITLE", title_},
      {"COMPANY", product.company},
      {"DATE", system.ShortDateText()},
      {"TIME", system.LongTimeText()},
      {"TEMPDIR", state.tempDir},
      {"SUPPORTDIR", state.supportDir},
      {"MSIFILE", databasePath},
  };
  // All entries are set in table order with the initialization origin, overwriting earlier values
  // of the same names.
  for (const auto& [name, value] : values) Set(name, value, kOriginInitialization);
}

void RunInitialization::PreparePatch(const std::string& databasePath) {
  platform::FileSystem& files = context_.platform.files;
  // A patch is assumed when an ".msp" with the database's base name exists, for example
  // "C:\x\setup.msi" with "C:\x\setup.msp". Paths shorter than four characters are skipped.
  if (databasePath.size() < 4 || !files.FileExists(databasePath.substr(0, databasePath.size() - 4) + ".msp"))
    return;
  // HKCU is tried first and HKLM only when HKCU gives nothing. CacheFolderName, by contrast, picks
  // one root by ALLUSERS.
  std::string uninstaller = context_.RegisteredUninstaller(RegistryRoot::CurrentUser);
  if (uninstaller.empty()) uninstaller = context_.RegisteredUninstaller(RegistryRoot::LocalMachine);
  const std::string folderName = ContainingFolderName(uninstaller);
  if (folderName.empty()) return;
  EngineSession& session = context_.session;
  // Recording the folder makes CacheFolderName return it when the run is saved.
  session.installedCacheFolder = folderName;
  EngineStateStore store(context_);
  const std::string statePath = store.StateFilePath(folderName);
  if (store.Load(statePath, ComponentLoad::Replace)) session.components.RecordInstalledSize();
  store.LoadProperties(statePath);
}

void RunInitialization::RefreshEngineCache() {
  Variables& variables = context_.variables;
  // With mediaMode 3 the cache is the folder of the registered uninstaller, and UNINSTALLLINK is
  // that uninstaller itself.
  if (context_.Script().mediaMode == 3) {
    const bool machine = context_.PerMachine() || !context_.NtFamily();
    std::string link = context_.RegisteredUninstaller(machine ? RegistryRoot::LocalMachine
                                                              : RegistryRoot::CurrentUser);
    variables.SetVariable("UNINSTALLLINK", link, kOriginBootstrap);
    variables.SetVariable("ENGINECACHE", FolderOf(link), kOriginBootstrap);
    return;
  }
  // Otherwise the cache is the root chosen by ALLUSERS plus the revision. For example, revision
  // "{REV}" and program "setup.exe" give the link root + "{REV}\setup.exe".
  std::string cache = locations_.Root(context_.PerMachine()) + variables.GetVariable("REVISIONCODE") + "\\";
  variables.SetVariable("ENGINECACHE", cache, kOriginBootstrap);
  variables.SetVariable("UNINSTALLLINK", cache + context_.ProgramFileName(), kOriginBootstrap);
}

}  // namespace zev
