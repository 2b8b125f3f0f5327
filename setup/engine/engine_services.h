#pragma once
#include <string>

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
};

// What the runner asks of the wizard's dialogs around the commands.
class DialogService {
 public:
  virtual ~DialogService() = default;
  // Forgets the previous dialog before a run.
  virtual void ResetForRun() = 0;
  // The user confirmed a cancel in a dialog (mirrored into ABORT).
  virtual bool CancelConfirmed() = 0;
  // A modeless dialog is on screen, so progress is shown on it.
  virtual bool ModelessDialogShown() = 0;
  // At the end of the run: the tray icon hidden and every preloaded dialog freed.
  virtual void FreeDialogs() = 0;
};

// The progress display of the dialog on screen.
class ProgressService {
 public:
  virtual ~ProgressService() = default;
  // position on a 0-100 scale.
  virtual void Show(const std::string& text, int position) = 0;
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
};

class AbsentDialogs : public DialogService {
 public:
  void ResetForRun() override {}
  bool CancelConfirmed() override { return false; }
  bool ModelessDialogShown() override { return false; }
  void FreeDialogs() override {}
};

class AbsentProgress final : public ProgressService {
 public:
  void Show(const std::string&, int) override {}
};

class AbsentPlugins final : public PluginHost {
 public:
  void Run(Command& command) override;
};

}  // namespace zev
