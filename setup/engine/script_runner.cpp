/*
 * Drives one script run. Run calls Prepare, which compiles the script, rebuilds the variable
 * store, bootstraps and initializes the run; then Loop calls Iterate once per command. Each
 * iteration refreshes the engine settings and lets any pending flow flags move the instruction
 * pointer by a scan. It then fetches the next counting command and dispatches it to a plug-in or
 * to its table handler. Handlers steer the flow only through the FlowControl overrides, which the
 * next iteration acts on; ip_ is one-based, so CurrentIndex is ip_ - 1.
 */
#include "setup/engine/script_runner.h"

#include <exception>
#include <optional>

#include "setup/core/wizard_caption.h"
#include "setup/engine/progress_report.h"
#include "setup/engine/catalogue.h"
#include "setup/engine/expression.h"
#include "setup/engine/platform_mode.h"
#include "setup/platform/error.h"
#include "setup/platform/text_util.h"

namespace zev {

namespace {

constexpr int kCompileFailureExitCode = 314;
// The loop handles window messages itself only this often; handlers that wait pump their own.
constexpr int kMessageInterval = 314;

// Exact, case-sensitive comparison against each listed name.
bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
  for (auto candidate : names)
    if (name == candidate) return true;
  return false;
}

}  // namespace

ScriptRunner::ScriptRunner(EngineContext& context, const CommandTable& commands)
    : context_(context), commands_(commands), initialization_(context) {}

void ScriptRunner::Run(const std::string& databasePath, const ProgressCallback& progress) {
  bool prepared = false;
  try {
    prepared = Prepare(databasePath);
  } catch (const std::exception& error) {
    // A damaged script can fail its look-ups already in the compile pass or the bootstrap.
    ReportRuntimeError(error.what());
    ExitScript();
    return;
  }
  // Prepare returns false when neither the database nor its patch exists, or when no language was
  // chosen; then no command runs.
  if (prepared) Loop(progress);
}

bool ScriptRunner::Prepare(const std::string& databasePath) {
  SetupLog& log = context_.log;
  const ScriptLists& script = Script();
  log.WriteLogLine("    <Variables>");
  context_.session.mode = PlatformMode();
  context_.Dialogs().ResetForRun();
  lastProgress_ = 0;
  lastProgressText_.clear();
  log.WriteLogLine("    </Variables>");

  log.WriteLogLine("    <CompileScript>");
  StoreSymbols symbols(context_.store);
  // A script that fails the compile check ends the process at once with kCompileFailureExitCode,
  // and nothing below runs.
  CompileResult compiled = CompileScript(script, symbols, ExpressionPassesCompileCheck);
  if (!compiled.Valid()) context_.platform.system.EndProcessNow(kCompileFailureExitCode);
  context_.commandMarks = std::move(compiled.CommandMarks);
  log.WriteLogLine("    </CompileScript>");

  // The store is emptied only after compiling, then refilled in a fixed order: the progress
  // variables, the PreInitialize defaults, then what the bootstrap restores.
  context_.store.Clear();
  // The bootstrap may restore persistent variables; the list lives from here to the end of
  // the run.
  context_.session.persistentVariables.clear();
  context_.session.components.Reset(script.ComponentSizes);
  CreateProgressVariables(context_.store);
  initialization_.PreInitialize();

  log.WriteLogLine("    <BootStrap>");
  initialization_.Bootstrap();
  log.WriteLogLine("    </BootStrap>");

  ResetRunState();
  labels_ = BuildLabelTable(script);

  // The patch path swaps the last four characters for .msp: C:\Setup\app.msi gives
  // C:\Setup\app.msp; a path shorter than four characters has no patch.
  const std::string patch = databasePath.size() >= 4
                                ? databasePath.substr(0, databasePath.size() - 4) + ".msp"
                                : std::string();
  platform::FileSystem& files = context_.platform.files;
  if ((databasePath.empty() || !files.FileExists(databasePath)) &&
      (patch.empty() || !files.FileExists(patch)))
    return false;

  log.WriteLogLine("    <vorn>");
  initialization_.InitializeRun(databasePath);
  // A failed language selection closes what commands left open and skips the loop.
  if (!context_.Language().SelectLanguage()) {
    ExitScript();
    return false;
  }
  ApplyCommandLineOverrides();
  return true;
}

void ScriptRunner::ApplyCommandLineOverrides() {
  Variables& variables = context_.variables;
  const auto& overrides = context_.process.Overrides();
  // The list holds name, value pairs, and i + 1 < size drops a trailing name that has no value.
  // Both branches pass the command-line origin, so the silent-mode guard in AssignVariable lets
  // them through.
  for (std::size_t i = 0; i + 1 < overrides.size(); i += 2) {
    std::string name = ToUpperAscii(overrides[i]);
    if (variables.Store().Exists(name))
      variables.AssignVariable(name, overrides[i + 1], kOriginCommandLineOverride);
    else
      variables.SetVariable(name, overrides[i + 1], kOriginCommandLineOverride);
  }
}

void ScriptRunner::ResetRunState() {
  ip_ = 0;
  current_.clear();
  skipFalse_ = skipToEnd_ = pendingEnd_ = elseIfFromScan_ = false;
  wizardActive_ = wizardExit_ = false;
  wizardStep_ = 0;
  ended_ = false;
}

void ScriptRunner::Loop(const ProgressCallback& progress) {
  const int count = static_cast<int>(Script().CommandCount());
  while (ip_ < count && !ended_) {
    try {
      Step step = Iterate(progress);
      if (step == Step::Leave) break;
      if (step == Step::Stop) {
        ExitScript();
        return;
      }
    } catch (const std::exception& error) {
      ReportRuntimeError(error.what());
      ExitScript();
      return;
    }
  }
  context_.log.WriteLogLine("    </vorn>");
  context_.log.WriteLogLine("    <ExitScript>");
  ExitScript();
  context_.log.WriteLogLine("    </ExitScript>");
}

ScriptRunner::Step ScriptRunner::Iterate(const ProgressCallback& progress) {
  const int count = static_cast<int>(Script().CommandCount());
  if (ip_ % kMessageInterval == 0) context_.platform.loop.PumpPending();
  RefreshSettings();

  // LANGUAGE reloads the translations only when it changes to a non-empty value; it is then
  // written back with the initialization origin.
  const std::string language = context_.variables.GetVariable("LANGUAGE");
  if (!language.empty() && language != previousLanguage_) {
    previousLanguage_ = language;
    context_.Language().LoadTranslations(language);
  }
  context_.variables.SetVariable("LANGUAGE", language, kOriginInitialization);
  initialization_.RefreshEngineCache();

  // Pending scans move ip_ first; a scan that stops on an End steps back one, so the fetch below
  // lands on that End with pendingEnd_ set.
  if (skipFalse_) FalseBranchScan();
  if (skipToEnd_) EndScan();
  if (wizardActive_)
    WizardStep();
  else
    NormalFetch();

  if (ip_ > count) return Step::Leave;
  if (!Script().IsEnabled(CurrentIndex())) return Step::Next;

  context_.variables.AssignVariable("ABORT", BoolText(context_.Dialogs().CancelConfirmed()), "Cancel State");
  if (context_.Dialogs().ModelessDialogShown()) {
    std::string text = context_.variables.GetVariable("PROGRESSTEXT");
    int position = ToIntegerOrError(context_.variables.GetVariable("PROGRESS"));
    // Progress is pushed only when the text or position changed since the last push, followed by
    // one non-waiting message pump so the page can redraw.
    if (text != lastProgressText_ || position != lastProgress_) {
      lastProgressText_ = text;
      lastProgress_ = position;
      // The numbers reach the progress variables; the page's next refresh shows them.
      ReportProgress(context_.store, {text, 0, 100, position});
      context_.platform.loop.PumpOne(platform::UiLoop::Milliseconds::zero());
    }
  }
  if (progress && !progress(ip_)) return Step::Stop;

  Dispatch();
  return Step::Next;
}

void ScriptRunner::RefreshSettings() {
  // These are re-read before every command, so a script that sets LOGGED, SILENT, TITLE or
  // VORNLOGO takes effect from the next command on.
  context_.log.SetPath(context_.variables.GetVariable("LOGGED"));
  context_.process.SetSilent(IsTrue(context_.variables.GetVariable("SILENT")));
  title_ = context_.variables.GetVariable("TITLE");
  logo_ = context_.variables.GetVariable("VORNLOGO");
  context_.variables.SetVariable("DATE", context_.platform.system.ShortDateText(), kOriginInitialization);
  context_.variables.SetVariable("TIME", context_.platform.system.LongTimeText(), kOriginInitialization);
}

void ScriptRunner::ExitScript() {
  // What the commands left open goes with the run: the text file, the dialogs and the tray icon.
  context_.textFile.Close();
  context_.Dialogs().FreeDialogs();
}

void ScriptRunner::ReportRuntimeError(const std::string& message) {
  // Silent runs show no message; the caller still ends the run.
  if (context_.process.Silent()) return;
  std::string text = context_.messages.Get(Msg::RuntimeErrorInScript) + "\r\r" + "Line " +
                     std::to_string(ip_) + ": " + message;
  context_.platform.windows.ShowMessageBox(0, WizardCaption(title_, logo_), text,
                                           platform::MessageIcon::Error, platform::MessageButtons::Ok);
}

bool ScriptRunner::Counts(std::size_t index) const {
  // Disabled commands and those named Ignore are skipped by every fetch and scan.
  return Script().IsEnabled(index) && Script().CommandName(index) != "Ignore";
}

void ScriptRunner::Take() {
  // Unlike NormalFetch, a scan that runs off the list throws, and the loop reports it as a runtime
  // error.
  if (ip_ >= static_cast<int>(Script().CommandCount()))
    throw Error("Unexpected end of script while looking for the end of a block");
  ++ip_;
  current_ = Script().CommandName(CurrentIndex());
}

void ScriptRunner::NormalFetch() {
  const int count = static_cast<int>(Script().CommandCount());
  do {
    ++ip_;
    if (ip_ > count) return;
    current_ = Script().CommandName(CurrentIndex());
  } while (ip_ < count && !Counts(CurrentIndex()));
}

void ScriptRunner::ScanPastBlocks(std::initializer_list<std::string_view> stops) {
  // depth counts blocks opened since the scan began: If and Wizard Loop open one, and an End that
  // leaves depth at 0 or above closes one of them and is not a stop. With stops {End}, the
  // commands If, End, End give depth 1, 0, -1, and the scan returns at the second End.
  int depth = 0;
  while (true) {
    Take();
    if (!Counts(CurrentIndex())) continue;
    bool nested = false;
    if (current_ == "If" || current_ == "Wizard Loop") {
      ++depth;
      nested = true;
    } else if (current_ == "End") {
      --depth;
      nested = depth >= 0;
    }
    if (!nested && depth <= 0 && IsOneOf(current_, stops)) return;
  }
}

void ScriptRunner::FalseBranchScan() {
  ScanPastBlocks({"Else", "Else If", "End"});
  skipFalse_ = false;
  // At Else the pointer stays, so the next fetch enters the else branch. At Else If it steps back,
  // unless an end scan is pending, so the Else If runs again and learns through TakeElseIfFromScan
  // that a scan reached it. At End it steps back so the End runs with pendingEnd_ set.
  if (current_ == "Else If") {
    if (!skipToEnd_) {
      --ip_;
      elseIfFromScan_ = true;
    }
  } else if (current_ == "End") {
    --ip_;
    pendingEnd_ = true;
  }
}

void ScriptRunner::EndScan() {
  ScanPastBlocks({"End"});
  skipToEnd_ = false;
  --ip_;
  pendingEnd_ = true;
}

void ScriptRunner::WizardStep() {
  const int count = static_cast<int>(Script().CommandCount());
  // NEXT and BACK walk one command at a time, forward or backward, to the nearest counting Display
  // Dialog, Wizard Loop or End; a Display Dialog is then dispatched as the new page.
  if (wizardStep_ == 1 || wizardStep_ == -1) {
    while (true) {
      ip_ += wizardStep_;
      if (ip_ < 1 || ip_ > count) throw Error("Unexpected end of script inside a wizard loop");
      current_ = Script().CommandName(CurrentIndex());
      if (Counts(CurrentIndex()) && IsOneOf(current_, {"Display Dialog", "Wizard Loop", "End"})) break;
    }
    if (current_ == "Display Dialog") return;
    if (current_ == "Wizard Loop") {
      // Back past the first page: the wizard ends at the loop's own "End".
      EndScan();
    } else {
      // Forward at the closing End: step back so the fetch in LeaveWizardAtEnd lands on it.
      --ip_;
    }
  } else {
    // CANCEL (wizardStep_ 0) moves forward to the first counting End, without regard to nesting,
    // and leaves the wizard there.
    do Take();
    while (!(Counts(CurrentIndex()) && current_ == "End"));
    --ip_;
  }
  LeaveWizardAtEnd();
}

void ScriptRunner::LeaveWizardAtEnd() {
  wizardActive_ = false;
  wizardExit_ = true;
  NormalFetch();
}

void ScriptRunner::Dispatch() {
  Command command(context_, *this, CurrentIndex());
  const bool plugin = Script().IsPluginCommand(current_);
  const CatalogueEntry* entry = FindInCatalogue(current_);
  const CommandSpec* spec = plugin ? nullptr : commands_.Find(current_);
  if (!plugin && !spec) {
    // A built-in name must do what it says or say that it cannot; any other name does nothing.
    if (entry) throw Error("'" + current_ + "' is not available in this build");
    return;
  }
  // Plug-in commands work like the R V commands: their libraries see the target's view.
  CommandScopes scopes = plugin ? CommandScopes{.r = true, .v = true}
                                : (entry ? entry->scopes : CommandScopes{});
  platform::MachineInfo& machine = context_.platform.machine;
  // The registry-view and redirection scopes live until Dispatch returns, so they cover the whole
  // handler call, also when it throws.
  std::optional<RegistryViewScope> view;
  if (scopes.v) view.emplace(context_.session.mode, machine);
  std::optional<RedirectionScope> redirection;
  if (scopes.r) redirection.emplace(context_.session.mode, machine);
  if (plugin)
    context_.Plugins().Run(command);
  else
    spec->run(command);
}

void ScriptRunner::DialogReturned(std::string_view result) {
  if (!wizardActive_) return;
  if (result == "NEXT")
    wizardStep_ = 1;
  else if (result == "BACK")
    wizardStep_ = -1;
  else if (result == "CANCEL")
    wizardStep_ = 0;
}

void ScriptRunner::UpdateProgressDisplay() {
  std::string text = context_.variables.GetVariable("PROGRESSTEXT");
  int position = ToIntegerOrError(context_.variables.GetVariable("PROGRESS"));
  context_.Progress().Refresh({text, 0, 100, position}, false);
}

void ScriptRunner::JumpToLabel(const std::string& label) {
  auto found = labels_.find(ToUpperAscii(label));
  // The label's index is looked up as text and converted: a missing one converts nothing.
  if (found == labels_.end()) throw Error("'' is not a valid integer value");
  ip_ = static_cast<int>(found->second);
  // A jump drops every pending scan, block end and wizard state, so the next fetch starts from the
  // label's stored position.
  skipFalse_ = skipToEnd_ = pendingEnd_ = wizardActive_ = wizardExit_ = false;
  elseIfFromScan_ = false;
}

bool ScriptRunner::TakeElseIfFromScan() {
  // Reading the flag clears it, so only the first query after a scan sees true.
  bool fromScan = elseIfFromScan_;
  elseIfFromScan_ = false;
  return fromScan;
}

void ScriptRunner::StartWizard() {
  wizardActive_ = true;
  wizardStep_ = 1;
}

void ScriptRunner::EndBlock() {
  pendingEnd_ = false;
  wizardExit_ = false;
}

}  // namespace zev
