/*
 * Runs the setup program's start-up and then its script. Prepare sets up the paths, temporary
 * folder, language texts, command line and log; the preparation and splash windows are shown;
 * Guarded copies the script appended to the program, reads its lists, fills the support folder,
 * preloads dialogs, closes the windows and runs the script; CleanUp removes the support folder.
 * Fail throws EndAtOnce with a fixed exit code, which Run turns into its return value; any other
 * exception is shown as a runtime error. Log lines open and close nested tags around each step.
 */
#include "setup/startup/startup.h"

#include <exception>

#include "setup/platform/error.h"
#include "setup/media/archive_adapter.h"
#include "setup/core/command_line.h"
#include "setup/core/language_file.h"
#include "setup/platform/file_text.h"
#include "setup/platform/text_util.h"
#include "setup/startup/payload.h"
#include "setup/startup/startup_forms.h"
#include "setup/startup/support_folder.h"
#include "setup/ui/bitmap_file.h"
#include "setup/core/wizard_caption.h"

namespace zev {

namespace {

// Not one of the translatable texts: only a stub without a script shows it.
constexpr const char* kForInternalUseOnly = "For internal use only";

// Examples: 5.1 and 6.0 give true; 5.0 and 4.9 give false.
bool IsXpOrLater(const platform::OsVersion& version) {
  return version.major > 5 || (version.major == 5 && version.minor != 0);
}

}  // namespace

platform::Point PlacePreparationWindow(platform::Size screen, platform::Point splash,
                                       platform::Size splashSize, platform::Size preparation) {
  // Example: splash at (100, 200) of 400x300 gives (350, 525); on a 1024x768 screen a 300x200
  // window is pulled up to top 768 - 45 - 200 = 523, while left 350 stays because 699 is not below
  // it.
  platform::Point at{splash.left + splashSize.width / 2 + 50, splash.top + splashSize.height + 25};
  if (screen.height - 45 - preparation.height < at.top) at.top = screen.height - 45 - preparation.height;
  if (screen.width - 25 - preparation.width < at.left) at.left = screen.width - 25 - preparation.width;
  return at;
}

platform::Point CentreOnScreen(platform::Size screen, platform::Size window) {
  // A window larger than the screen gets a negative position.
  return {(screen.width - window.width) / 2, (screen.height - window.height) / 2};
}

Startup::Startup(platform::Platform& platform, SetupProcess& process, ScriptHost& script)
    : platform_(platform),
      script_(script),
      messages_(process.messages),
      log_(process.log),
      state_(process.state) {}

int Startup::Run() {
  try {
    Prepare();
    log_.WriteLogLine("<Kestrix>");
    log_.WriteLogLine("  <SetupSplash>");
    ShowStartupWindows();
    Guarded();
    CleanUp();
  } catch (const EndAtOnce& end) {
    CloseStartupWindows();
    return end.exitCode;
  } catch (const std::exception& error) {
    // A failure before the guarded steps (no temporary folder, no program path) ends the run
    // the same way as one inside them; there is nothing to clean up yet.
    ShowError(messages_.Get(Msg::RuntimeErrorInInstall) + error.what(), 0);
    CloseStartupWindows();
    return kExitRuntimeError;
  }
  // Guarded sets this to kExitRuntimeError when a step failed; CleanUp still runs on that path.
  return state_.exitCode;
}

void Startup::Prepare() {
  platform_.system.PinToFirstProcessor();

  state_.supportDir.clear();
  std::string exePath = platform_.system.ExecutablePath();
  state_.exeDir = FolderOf(exePath);
  state_.exeBaseName = BaseNameOf(exePath);
  // The trailing backslash lets file names be appended directly, as in tempDir + "lang.loc".
  state_.tempDir = WithTrailingBackslash(platform_.system.TempFolder());
  platform_.files.CreateFolders(state_.tempDir);

  // The language texts are loaded before any message is shown, and before the command line is
  // parsed.
  LoadLanguagePayload();

  state_.resourceArchivePath = state_.exeDir + state_.exeBaseName + ".res";
  state_.SetCommandLine(ParseCommandLine(platform_.system.CommandLine()));
  // The log path is known only now, so Run writes its first log line after Prepare.
  log_.SetPath(state_.CommandLine().logPath);
}

void Startup::LoadLanguagePayload() {
  const std::string library = state_.exeDir + "zev.lib";
  const std::string languageFile = state_.tempDir + "lang.loc";
  auto module = platform_.libraries.LoadFromPath(library);
  // Without the library the built-in texts stay.
  if (!module) return;
  try {
    // The appended language data is copied to the temporary folder, loaded into messages_ and the
    // copy removed.
    if (CopyAppendedData(platform_.files, library, *module, languageFile)) {
      LoadLanguageFile(platform_.files, platform_.system, languageFile, messages_);
      platform_.files.RemoveFile(languageFile);
    }
  } catch (const Error&) {
    // Without a readable payload the built-in English texts stay.
  }
}

void Startup::ShowStartupWindows() {
  // With suppressed windows preparation_ and splash_ stay empty, which PreloadDialogs, Owner and
  // CloseStartupWindows check for.
  if (state_.CommandLine().suppressStartupWindows) return;
  platform::WindowSystem& windows = platform_.windows;
  // The setup closes these windows itself; Alt+F4 must not take them away under its feet.
  platform::DialogEvents keepOpen{.closeQuery = [] { return false; }};
  preparation_ = windows.Create(PreparationForm(messages_.Get(Msg::WizardCaption),
                                                messages_.Get(Msg::PreparingWizard),
                                                IsXpOrLater(platform_.system.Version())),
                                keepOpen);
  platform::Size screen = windows.ScreenSize();
  platform::Size preparation = preparation_->Read(kPreparationForm).bounds->Extent();

  if (std::optional<std::string> bitmap = ReadSplashBitmap()) {
    splash_ = windows.Create(SplashForm(*bitmap), keepOpen);
    platform::Size splash = splash_->Read(kSplashForm).bounds->Extent();
    platform::Point splashAt = CentreOnScreen(screen, splash);
    MoveWindow(*splash_, splashAt);
    splash_->Show();
    splash_->Repaint();
    // The preparation window is placed against the splash's centred position, then pulled back
    // inside the screen edges.
    MoveWindow(*preparation_, PlacePreparationWindow(screen, splashAt, splash, preparation));
  } else {
    MoveWindow(*preparation_, CentreOnScreen(screen, preparation));
  }
  preparation_->Show();
  RepaintStartupWindows();
}

std::optional<std::string> Startup::ReadSplashBitmap() {
  const std::string path = state_.exeDir + "setup.bmp";
  if (!platform_.files.FileExists(path)) return std::nullopt;
  try {
    // The size is checked before the whole file is read.
    if (platform_.files.OpenForReading(path)->Size() > ui::kMaxBitmapFileSize) return std::nullopt;
    std::string bitmap = platform::ReadWholeFile(platform_.files, path);
    if (ui::CompleteBitmapSize(bitmap)) return bitmap;
  } catch (const Error&) {
  }
  // A file that is no bitmap is as good as none.
  return std::nullopt;
}

void Startup::MoveWindow(platform::DialogWindow& window, platform::Point to) {
  // Keeps the window's size and changes only its position.
  platform::Rect bounds = *window.Read(window.Name()).bounds;
  bounds.left = to.left;
  bounds.top = to.top;
  window.Apply(window.Name(), {.bounds = bounds});
}

void Startup::StepProgress() {
  // The new position is one more than the one read back from the control.
  int position = *preparation_->Read(kPreparationProgress).position;
  preparation_->Apply(kPreparationProgress, {.position = position + 1});
}

// No message loop runs during start-up: what the system has queued for the windows is handled,
// then they paint at once.
void Startup::RepaintStartupWindows() {
  platform_.loop.PumpPending();
  preparation_->Repaint();
  if (splash_) splash_->Repaint();
}

void Startup::Guarded() {
  try {
    CopyScript();

    log_.WriteLogLine("    <GlobalLists>");
    const std::string scriptFile = state_.tempDir + "zev.tmp";
    script_.ReadScriptLists(scriptFile);
    // The copied script is removed only after its lists were read.
    platform_.files.RemoveFile(scriptFile);
    log_.WriteLogLine("    </GlobalLists>");

    PrepareSupportFolder();
    PreloadDialogs();
    // The start-up windows close before the script runs.
    CloseStartupWindows();
    log_.WriteLogLine("  </SetupSplash>");

    log_.WriteLogLine("  <RunScript>");
    script_.RunScript();
    log_.WriteLogLine("  </RunScript>");

    log_.WriteLogLine("  <Free>");
    script_.FreeScriptLists();
    log_.WriteLogLine("  </Free>");
  } catch (const EndAtOnce&) {
    // Rethrown so Run returns the exit code it carries instead of the runtime-error code.
    throw;
  } catch (const std::exception& error) {
    ShowError(messages_.Get(Msg::RuntimeErrorInInstall) + error.what(), 0);
    state_.exitCode = kExitRuntimeError;
  }
}

void Startup::CopyScript() {
  log_.WriteLogLine("    <StubSize>");
  auto program = platform_.libraries.ProgramModule();
  auto stubSize = program ? GetStubSize(*program) : std::nullopt;
  if (!stubSize) throw Error("The program image is damaged");
  const std::string programFile = platform_.system.ExecutablePath();
  // A program no larger than its stub has no script appended; it shows the fixed text and ends
  // with kExitNoScript.
  if (platform_.files.OpenForReading(programFile)->Size() <= *stubSize) {
    ShowError(kForInternalUseOnly, Owner());
    throw EndAtOnce{kExitNoScript};
  }
  log_.WriteLogLine("    </StubSize>");
  log_.WriteLogLine("    <StubData>");
  // Passing the measured size avoids measuring again; the size check above means data is there to
  // copy.
  CopyAppendedData(platform_.files, programFile, *program, state_.tempDir + "zev.tmp", *stubSize);
  log_.WriteLogLine("    </StubData>");
}

void Startup::PrepareSupportFolder() {
  log_.WriteLogLine("    <SupportDir>");
  state_.supportDir = CreateSupportFolder(platform_.files, state_.tempDir);
  log_.WriteLogLine("    </SupportDir>");

  log_.WriteLogLine("    <ExtractArchive>");
  // Fail shows the message and throws EndAtOnce, which ends the run through Guarded and Run.
  if (!platform_.files.FileExists(state_.resourceArchivePath)) Fail(Msg::ResourceNotFound, kExitNoResource);
  ArchiveAdapter adapter(platform_.archives);
  std::string errorText;
  if (!adapter.Extract(state_.resourceArchivePath, "", state_.supportDir, nullptr, std::nullopt,
                       /*overwrite=*/true, /*keepPaths=*/true, errorText))
    Fail(Msg::ResourceDecompressionFailure, kExitResourceDamaged);
  log_.WriteLogLine("    </ExtractArchive>");

  log_.WriteLogLine("    <ExtractResource>");
  const std::string base = state_.exeDir + state_.exeBaseName;
  // At least one of the .msi and .msp files must be next to the program; each one present is
  // copied below.
  if (!platform_.files.FileExists(base + ".msi") && !platform_.files.FileExists(base + ".msp"))
    Fail(Msg::DatabaseNotFound, kExitNoDatabase);
  log_.WriteLogLine("    </ExtractResource>");
  log_.WriteLogLine("    <ResourcePath>");
  for (const char* extension : {".msi", ".msp"}) {
    const std::string source = base + extension;
    if (!platform_.files.FileExists(source)) continue;
    const std::string target = state_.supportDir + state_.exeBaseName + extension;
    if (!platform_.files.CopyOver(source, target)) throw Error("Cannot copy " + source + " to " + target);
    platform_.files.SetNormalAttributes(target);
  }
  log_.WriteLogLine("    </ResourcePath>");
  state_.dataDir = state_.exeDir + "data\\";
}

void Startup::PreloadDialogs() {
  log_.WriteLogLine("    <Dialogs>");
  std::vector<DialogCommand> dialogs = script_.DialogCommands();
  if (preparation_) {
    // The progress range is the number of preloaded dialogs, starting at position 1.
    preparation_->Apply(kPreparationProgress,
                        {.position = 1, .minimum = 0, .maximum = static_cast<int>(dialogs.size())});
    RepaintStartupWindows();
  }
  script_.InitDialogPool(state_.supportDir);
  for (const auto& dialog : dialogs) {
    // Each dialog file is named after the dialog in the support folder and loaded under its index
    // as text.
    script_.LoadDialog(state_.supportDir + dialog.name + ".dfm", std::to_string(dialog.index));
    if (preparation_) {
      StepProgress();
      RepaintStartupWindows();
    }
  }
  log_.WriteLogLine("    </Dialogs>");
}

void Startup::CloseStartupWindows() {
  // Also called from Run's handlers after Guarded may already have closed the windows; empty
  // pointers are skipped.
  for (auto* window : {&preparation_, &splash_}) {
    if (!*window) continue;
    (*window)->Hide();
    window->reset();
  }
}

// Runs only when no EndAtOnce or other exception escaped Guarded.
void Startup::CleanUp() {
  log_.WriteLogLine("  <CachedSupportDir>");
  RemoveSupportFolder(platform_.files, state_.supportDir);
  log_.WriteLogLine("  </CachedSupportDir>");
  log_.WriteLogLine("</Kestrix>");
}

void Startup::Fail(Msg message, int exitCode) {
  ShowError(messages_.Get(message), Owner());
  throw EndAtOnce{exitCode};
}

void Startup::ShowError(const std::string& text, platform::WindowHandle owner) {
  // In silent mode no message box appears, and the exit code alone reports the failure.
  if (state_.Silent()) return;
  platform_.windows.ShowMessageBox(owner, WizardCaption("", ""), text, platform::MessageIcon::Error,
                                   platform::MessageButtons::Ok);
}

// Handle 0 means no owner window, as when the start-up windows were suppressed or are already
// closed.
platform::WindowHandle Startup::Owner() { return preparation_ ? preparation_->Handle() : 0; }

}  // namespace zev
