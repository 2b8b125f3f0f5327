#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/core/setup_process.h"
#include "setup/engine/engine_services.h"
#include "setup/engine/engine_session.h"
#include "setup/engine/mathematics.h"
#include "setup/engine/open_text_file.h"
#include "setup/engine/variables.h"
#include "setup/platform/platform.h"
#include "setup/script/script_lists.h"

namespace zev {

inline constexpr std::string_view kOriginPreInitialization = "Pre-Initialization";
inline constexpr std::string_view kOriginBootstrap = "Bootstrap";
inline constexpr std::string_view kOriginInitialization = "Initialization";
inline constexpr std::string_view kOriginLoadComponents = "LoadComponents";

inline constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// Below it, per product code, the default value names the installed product's engine cache.
inline constexpr const char* kIdentCacheKey = "SOFTWARE\\Tavrel\\Kestrix\\Ident.Cache\\";

// The engine's process-wide state in one place: the machine, the process state, log and
// messages it shares with start-up, the variable store, the loaded script and its run lists,
// the session (component table, property lists, 64-bit mode), the random state, and the narrow
// services through which commands reach the parts around the engine. Lives until the process
// ends; the user-interface thread owns it, workers touch only the variable store.
class EngineContext {
 public:
  EngineContext(platform::Platform& platform, SetupProcess& process);
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  platform::Platform& platform;
  ProcessState& process;
  SetupLog& log;
  const EngineMessages& messages;

  TVariableManager store;
  Variables variables{store, process};
  EngineSession session;
  RandomGenerator random;
  // The file "Read from Text File" reads on from; closed when the script ends.
  OpenTextFile textFile;
  // One mark per command: "SKIP", or "FALSE" for an installation-changing command that has not
  // run yet; its handler sets "TRUE" once it has.
  std::vector<std::string> commandMarks;

  // The loaded script; an Error when none is.
  const ScriptLists& Script() const;
  bool HasScript() const { return script_.has_value(); }
  void SetScript(ScriptLists script) { script_ = std::move(script); }
  void FreeScript() { script_.reset(); }

  LanguageService& Language() { return *language_; }
  DialogService& Dialogs() { return *dialogs_; }
  TrayService& Tray() { return *tray_; }
  ProgressService& Progress() { return *progress_; }
  BackgroundService& Background() { return *background_; }
  PluginHost& Plugins() { return *plugins_; }
  platform::Installer& Installer() { return platform.installer; }
  // The parts of the program that bring a service replace the absent one; the service must
  // outlive the context.
  void Use(LanguageService& language) { language_ = &language; }
  void Use(DialogService& dialogs) { dialogs_ = &dialogs; }
  void Use(TrayService& tray) { tray_ = &tray; }
  void Use(ProgressService& progress) { progress_ = &progress; }
  void Use(BackgroundService& background) { background_ = &background; }
  void Use(PluginHost& plugins) { plugins_ = &plugins; }

  // The setup program's file name ("setup.exe") and base name ("setup"), which name the files
  // in the engine cache.
  std::string ProgramFileName() const;
  std::string BaseName() const { return process.exeBaseName; }
  bool PerMachine() const { return IsTrue(variables.GetVariable("ALLUSERS")); }
  bool NtFamily() const { return platform.system.Version().ntFamily; }
  // "UninstallString" of the product's uninstall registration under one root, as a program
  // path; empty when there is none.
  std::string RegisteredUninstaller(platform::RegistryRoot root) const;

 private:
  std::optional<ScriptLists> script_;
  AbsentLanguage absentLanguage_;
  AbsentDialogs absentDialogs_;
  AbsentTray absentTray_;
  AbsentProgress absentProgress_;
  AbsentPlugins absentPlugins_;
  PlainBackground plainBackground_{platform.loop};
  LanguageService* language_ = &absentLanguage_;
  DialogService* dialogs_ = &absentDialogs_;
  TrayService* tray_ = &absentTray_;
  ProgressService* progress_ = &absentProgress_;
  PluginHost* plugins_ = &absentPlugins_;
  BackgroundService* background_ = &plainBackground_;
};

// The program path of an uninstall command line: the first double quote removed and
// everything from the next one on.
std::string UninstallerPath(std::string_view uninstallString);

// The name of the folder a program lies in ("{REV}" for "C:\Cache\{REV}\setup.exe"); empty for
// a bare file name.
std::string ContainingFolderName(std::string_view programPath);

}  // namespace zev
