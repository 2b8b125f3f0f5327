/*
 * Runs the installer transaction on the worker thread. Work goes in order: stale temp-package
 * registry values, the hand-off file, the package edits, then (unless cancelled) the log section
 * and the installer call with a message handler. Progress before the call is reported at 0, 50 and
 * 100 on a 0–100 scale. The handler's boxes are shown on the UI loop while the worker waits, and
 * its progress goes to the store. The result fills results_. The hand-off file is removed and the
 * finished variable is posted to the UI loop whether or not the transaction ran.
 */
#include "setup/install/installer_worker.h"

#include <algorithm>
#include <future>

#include "setup/engine/progress_report.h"
#include "setup/engine/variables.h"
#include "setup/install/package_edits.h"
#include "setup/platform/error.h"

namespace zev::install {
namespace {

constexpr const char* kTempPackagesKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\TempPackages";
constexpr const char* kProgressText = "Windows Installer";

bool Succeeded(int result) { return result == platform::install_result::kSuccess; }
bool NeedsRestart(int result) {
  return result == platform::install_result::kRebootRequired || result == platform::install_result::kRebootInitiated;
}

// The installer's button set and default button, from its style bits.
platform::MessageButtons ButtonsOf(std::uint32_t style) {
  // The cast takes the low nibble as the enumerator's value, so it depends on MessageButtons
  // numbering Ok through RetryCancel in the installer's own codes. Higher nibbles fall back to Ok.
  const unsigned buttons = style & 0xF;
  return buttons <= static_cast<unsigned>(platform::MessageButtons::RetryCancel)
             ? static_cast<platform::MessageButtons>(buttons)
             : platform::MessageButtons::Ok;
}
// Caps the default button number in ShowBox.
int ButtonCount(platform::MessageButtons buttons) {
  switch (buttons) {
    case platform::MessageButtons::Ok: return 1;
    case platform::MessageButtons::AbortRetryIgnore:
    case platform::MessageButtons::YesNoCancel: return 3;
    default: return 2;
  }
}
platform::MessageIcon IconOf(std::uint32_t style) {
  // Only the icon bits 0x10 to 0x40 are read; any other value shows no icon.
  switch (style & 0xF0) {
    case 0x10: return platform::MessageIcon::Error;
    case 0x20: return platform::MessageIcon::Question;
    case 0x30: return platform::MessageIcon::Warning;
    case 0x40: return platform::MessageIcon::Information;
    default: return platform::MessageIcon::None;
  }
}

}  // namespace

InstallerWorker::InstallerWorker(platform::Platform& platform, TVariableManager& store, SetupLog& log,
                                 const EngineMessages& messages, InstallPlan plan)
    : Worker(platform.loop), platform_(platform), store_(store), log_(log), messages_(messages), plan_(std::move(plan)) {}

InstallerWorker::~InstallerWorker() {
  // Stops and joins the thread before the members it uses are destroyed.
  RequestStop();
  Join();
}

// Only the exact text "TRUE" counts as cancelled.
bool InstallerWorker::Cancelled() const { return store_.Get(kCancelledVariable) == "TRUE"; }

void InstallerWorker::Work() {
  RemoveTempPackages();
  ReportProgress(store_, {kProgressText, 0, 100, 0});
  WriteHandoffFile();
  ReportProgress(store_, {kProgressText, 0, 100, 50});
  EditPackage();
  // A cancel during the earlier steps skips the transaction, and the results keep their defaults.
  if (!Cancelled()) {
    WriteLogSection();
    InstallerMessageHandler handler(
        messages_, plan_.silent, [this](const InstallerBox& box) { return ShowBox(box); },
        [this](const TransactionProgress& progress) {
          ReportProgress(store_, {progress.actionText, progress.minimum, progress.total, progress.position});
          // The transaction goes on only while the variable is exactly "FALSE"; any other text,
          // empty included, cancels it.
          return store_.Get(kCancelledVariable) == "FALSE";
        });
    // The sink holds a reference to the stack handler, which lives until after RunTransaction
    // returns.
    const int result = RunTransaction(
        [&handler](std::uint32_t type, std::string_view text) { return handler.Handle(type, text); });
    results_.lastInstallerMessage = handler.LastMessage();
    TakeResult(result);
  }
  // errorText is still empty here when the system had no message for the code. The fallback is
  // then built from the last installer message and the general failure text.
  if (results_.installFailed && results_.errorText.empty())
    results_.errorText = TransactionErrorText({}, results_.lastInstallerMessage, messages_.Get(Msg::GeneralSetupFailure));
  platform_.files.RemoveFile(plan_.handoffPath);
  Loop().Post([&store = store_] { store.Set(kFinishedVariable, "TRUE"); });
}

void InstallerWorker::RemoveTempPackages() {
  const platform::RegistryKey key{platform::RegistryRoot::LocalMachine, kTempPackagesKey};
  std::vector<std::string> names = platform_.registry.ValueNames(key).value_or(std::vector<std::string>{});
  // The names are a copy, so deleting values does not disturb the loop. A failed listing deletes
  // nothing.
  for (auto name = names.rbegin(); name != names.rend(); ++name)
    if (name->find(plan_.tempPackageMarker) != std::string::npos) platform_.registry.DeleteValue(key, *name);
}

void InstallerWorker::WriteHandoffFile() {
  std::string text;
  for (const std::string& line : plan_.handoffLines) text += line + "\r\n";
  // A file an earlier run left behind is replaced. The package's own actions are what read it:
  // a temporary folder that takes no file leaves them without it, not the transaction.
  platform_.files.SetNormalAttributes(plan_.handoffPath);
  try {
    // A null file writes nothing, and write errors are swallowed, so the steps after this one
    // still run.
    if (auto file = platform_.files.CreateForWriting(plan_.handoffPath)) file->Write(text.data(), text.size());
  } catch (const Error&) {
  }
}

void InstallerWorker::EditPackage() {
  const PackageEdits& edits = plan_.edits;
  // A patch skips the property writes and only renames, sets the platform and sets the word count.
  const bool patch = plan_.kind == TransactionKind::Patch;
  // One opening for every edit: each commit of a direct-mode package rewrites the whole file.
  const bool opened = install::EditPackage(platform_.installer, plan_.packagePath, [&](platform::PackageDatabase& package) {
    RunRenames(package, edits);
    if (!patch) WriteProperties(package, edits, platform_.system);
    ReportProgress(store_, {kProgressText, 0, 100, 100});
    SetPlatform(package, edits);
    SetWordCount(package, edits);
  });
  // Brings the bar to 100 when the package could not be opened and the edit never reported it.
  if (!opened) ReportProgress(store_, {kProgressText, 0, 100, 100});
}

void InstallerWorker::WriteLogSection() {
  if (!plan_.log) return;
  for (const std::string& line : plan_.log->lines) log_.WriteLogLine(line);
  platform_.installer.EnableLog(plan_.log->path);
}

int InstallerWorker::CallInstaller(const platform::MessageSink& sink) {
  platform::Installer& installer = platform_.installer;
  switch (plan_.kind) {
    case TransactionKind::Patch:
      return installer.ApplyPatch(plan_.packagePath, plan_.commandLine, sink);
    case TransactionKind::Remove:
      if (plan_.removeThroughAction) {
        platform::PackageActionResult outcome =
            installer.RunInstallAction(plan_.packagePath, plan_.actionProperties, sink);
        // A success that needs a reboot becomes kRebootRequired, so TakeResult treats it like the
        // installer's own reboot code.
        if (Succeeded(outcome.result) && outcome.rebootNeeded) return platform::install_result::kRebootRequired;
        return outcome.result;
      }
      // A removal without the action goes through Install with the plan's command line.
      [[fallthrough]];
    default:
      return installer.Install(plan_.packagePath, plan_.commandLine, sink);
  }
}

int InstallerWorker::RunTransaction(const platform::MessageSink& sink) {
  if (plan_.kind == TransactionKind::Patch) {
    for (const PatchSource& source : plan_.patchSources)
      platform_.installer.AddSource(plan_.productCode, source.user, source.folder);
    // A patch is applied once, busy or not.
    return CallInstaller(sink);
  }
  std::string dots;
  for (;;) {
    const int result = CallInstaller(sink);
    if (result != platform::install_result::kAlreadyRunning) return result;
    // The suffix cycles ".", "..", "...", "." so the text shows the wait is still going.
    dots = dots.size() >= 3 ? "." : dots + ".";
    ReportProgress(store_, {kProgressText + dots, 0, 100, 100});
    Loop().WorkerSleep(kBusyRetryInterval);
    // On cancel the busy code is returned, and TakeResult records it as a failure.
    if (Cancelled()) return result;
  }
}

void InstallerWorker::TakeResult(int result) {
  if (Succeeded(result)) return;
  if (NeedsRestart(result)) {
    results_.rebootNeeded = true;
    return;
  }
  results_.installFailed = true;
  // Any code other than success or reboot is a failure, described by the system's text for that
  // code.
  results_.errorText = TrimmedSystemMessage(platform_.facts.SystemMessage(result));
}

int InstallerWorker::ShowBox(const InstallerBox& box) {
  // The promise is shared so the posted copy of the lambda can fulfil it. get blocks the worker
  // until the UI thread answers, and rethrows a box failure on the worker.
  auto answer = std::make_shared<std::promise<int>>();
  std::future<int> answered = answer->get_future();
  Loop().Post([this, box, answer] {
    try {
      const platform::MessageButtons buttons = ButtonsOf(box.style);
      // Bits 8–11 give a zero-based default, capped at the button count. Style 0x203 (YesNoCancel)
      // gives 3, and 0x201 (OkCancel) gives min(3, 2) = 2.
      const int defaultButton = std::min(static_cast<int>((box.style >> 8) & 0xF) + 1, ButtonCount(buttons));
      answer->set_value(static_cast<int>(platform_.windows.ShowMessageBox(plan_.owner, plan_.caption, box.text,
                                                                          IconOf(box.style), buttons, defaultButton)));
    } catch (...) {
      answer->set_exception(std::current_exception());
    }
  });
  return answered.get();
}

}  // namespace zev::install
