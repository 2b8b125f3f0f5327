#pragma once
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "setup/engine/progress_report.h"
#include "setup/platform/window_system.h"
#include "setup/workers/worker.h"

namespace zev {

class Command;

// What the engine asks of the language selection and translation tables.
class LanguageService {
 public:
  virtual ~LanguageService() = default;
  // Chooses the setup language before the first command; false when the user cancelled.
  virtual bool SelectLanguage() = 0;
  // Loads the translation tables of a language from the support folder.
  virtual void LoadTranslations(const std::string& language) = 0;
  // A script text translated by its command identifier and slot; the text itself without one.
  virtual std::string Translate(const std::string& text, const std::string& key, int slot) = 0;
  // The translated text of a dialog's control (or caption, by the form's name); nothing when
  // the loaded tables have none.
  virtual std::optional<std::string> TranslateControl(const std::string& dialogFile,
                                                      const std::string& control) = 0;
};

// How a "Display Dialog" shows its page.
enum class DialogMode { Modal, Modeless, Wizard };

// What the page answered: the result code (0 for a modeless page; 2 cancel, 6 next, 7 back,
// 8 custom), the custom result (the name of the control that closed the page) and, for a
// modeless page, its window.
struct DialogAnswer {
  int code = 0;
  std::string customResult;
  platform::WindowHandle window = 0;
};

// The wizard's dialogs: preloaded at start-up, shown by the dialog commands, asked by the
// runner around the commands.
class DialogService {
 public:
  virtual ~DialogService() = default;
  // Start-up: an empty pool for the dialogs of the support folder.
  virtual void Initialise(const std::string& supportDir) = 0;
  // Start-up: the form of the "Display Dialog" command with that key (its index in decimal),
  // from the dialog file and its rules file. Error when either cannot be read.
  virtual void Load(const std::string& key, const std::string& dialogFile) = 0;
  // The page of the command at that index: the previous page unbound, this one prepared and
  // shown. Error when no form was loaded for the command.
  virtual DialogAnswer Display(std::size_t commandIndex, DialogMode mode) = 0;
  // Hides the page on screen.
  virtual void Hide() = 0;
  // Forgets the previous dialog before a run.
  virtual void ResetForRun() = 0;
  // The user confirmed a cancel in a dialog (mirrored into ABORT).
  virtual bool CancelConfirmed() = 0;
  // A modeless dialog is on screen, so progress is shown on it.
  virtual bool ModelessDialogShown() = 0;
  // The page on screen (owner of the boxes shown while it is), and the modeless page the script
  // shows; 0 for none.
  virtual platform::WindowHandle ShownWindow() = 0;
  virtual platform::WindowHandle ScriptWindow() = 0;
  // At the end of the run: the tray icon hidden and every preloaded dialog freed.
  virtual void FreeDialogs() = 0;
};

// The notification-area icon and what it does to the wizard's windows ("System Tray",
// "MessageBalloon"). The commands leave out what silence forbids.
class TrayService {
 public:
  virtual ~TrayService() = default;
  // Makes the icon visible with the hint (or gives the visible icon the new hint).
  virtual void ShowTrayIcon(const std::string& hint) = 0;
  virtual void HideTrayIcon() = 0;
  // Hides the script window and marks the setup as minimised to the tray.
  virtual void MinimiseToTray() = 0;
  // Shows, restores, raises and brings to the foreground the script window; the setup is no
  // longer minimised to the tray.
  virtual void RestoreScriptWindow() = 0;
  // The balloon over the icon, which it makes visible with the hint first.
  virtual void ShowBalloon(const platform::Balloon& balloon, const std::string& hint) = 0;
};

// The progress display of the page on screen.
class ProgressService {
 public:
  virtual ~ProgressService() = default;
  // The current page shows the progress (a text of "$VORN$" takes everything from the progress
  // variables); with writeCancel the user's cancel goes to VORN_thCancelled. True when the user
  // asked to cancel.
  virtual bool Refresh(const ProgressValues& values, bool writeCancel) = 0;
};

// How the interpreter waits for a worker: whether it reports the script's own PROGRESS and
// PROGRESSTEXT on each turn, whether a cancel the user confirms asks the worker to stop, and
// how long a worker asked to stop may take before it is given up (media workers, which may
// block in a download or an archive; such a worker must be owned by a shared_ptr).
struct BackgroundWait {
  bool reportScriptProgress = false;
  bool stopOnCancel = true;
  std::optional<std::chrono::milliseconds> watchdog;
};
// The media workers' grace after a stop request.
inline constexpr std::chrono::milliseconds kMediaWatchdog{15000};

// Waits for long work on its own thread while the pages stay alive and show its progress.
class BackgroundService {
 public:
  virtual ~BackgroundService() = default;
  // Starts the worker and handles messages until it is done.
  virtual void Wait(workers::Worker& worker, const BackgroundWait& how) = 0;
};

// Runs the commands the script names in its plug-in list.
class PluginHost {
 public:
  virtual ~PluginHost() = default;
  virtual void Run(Command& command) = 0;
};

// What a build has while the wizard, the translations and the plug-in libraries are absent:
// no translations, no dialog on screen and nothing to show progress on. A plug-in command
// cannot run and says so. Tests derive from them to change one answer.
class AbsentLanguage : public LanguageService {
 public:
  bool SelectLanguage() override { return true; }
  void LoadTranslations(const std::string&) override {}
  std::string Translate(const std::string& text, const std::string&, int) override { return text; }
  std::optional<std::string> TranslateControl(const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

// Without the wizard nothing can be loaded or shown, and saying so is the only answer.
class AbsentDialogs : public DialogService {
 public:
  void Initialise(const std::string&) override {}
  void Load(const std::string& key, const std::string& dialogFile) override;
  DialogAnswer Display(std::size_t commandIndex, DialogMode mode) override;
  void Hide() override;
  void ResetForRun() override {}
  bool CancelConfirmed() override { return false; }
  bool ModelessDialogShown() override { return false; }
  platform::WindowHandle ShownWindow() override { return 0; }
  platform::WindowHandle ScriptWindow() override { return 0; }
  void FreeDialogs() override {}
};

// Without the wizard there is no tray icon either.
class AbsentTray final : public TrayService {
 public:
  void ShowTrayIcon(const std::string&) override;
  void HideTrayIcon() override;
  void MinimiseToTray() override;
  void RestoreScriptWindow() override;
  void ShowBalloon(const platform::Balloon&, const std::string&) override;
};

class AbsentProgress final : public ProgressService {
 public:
  bool Refresh(const ProgressValues&, bool) override { return false; }
};

// Without pages there is nothing to show: the wait only handles messages.
class PlainBackground final : public BackgroundService {
 public:
  explicit PlainBackground(platform::UiLoop& loop) : loop_(loop) {}
  void Wait(workers::Worker& worker, const BackgroundWait& how) override;

 private:
  platform::UiLoop& loop_;
};

class AbsentPlugins final : public PluginHost {
 public:
  void Run(Command& command) override;
};

}  // namespace zev
