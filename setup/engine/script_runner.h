#pragma once
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "setup/engine/command.h"
#include "setup/engine/compile_script.h"
#include "setup/engine/engine_context.h"
#include "setup/engine/run_initialization.h"

namespace zev {

// Runs the loaded script command by command: run preparation, then the loop that refreshes the
// engine settings, moves the instruction pointer by the pending control flow, fetches the next
// command and dispatches it by name. Blocks, jumps and the wizard loop are forward and backward
// scans over the command list. Handlers get the command and, for the flow commands, the
// FlowControl side of the runner; nothing else of it.
class ScriptRunner final : public FlowControl {
 public:
  // Called with the instruction pointer before every command; false ends the run.
  using ProgressCallback = std::function<bool(int)>;

  ScriptRunner(EngineContext& context, const CommandTable& commands);

  void Run(const std::string& databasePath, const ProgressCallback& progress = {});
  // The bootstrap looked for an installed product's state, so the run's state may be saved.
  bool BootstrapDone() const { return initialization_.BootstrapDone(); }
  int Ip() const { return ip_; }

  // FlowControl.
  void JumpToLabel(const std::string& label) override;
  void SkipFalseBranch() override { skipFalse_ = true; }
  void SkipToEnd() override { skipToEnd_ = true; }
  bool TakeElseIfFromScan() override;
  void StartWizard() override;
  void EndBlock() override;
  bool WizardActive() const override { return wizardActive_; }
  void DialogReturned(std::string_view result) override;
  void EndLoop() override { ended_ = true; }
  void UpdateProgressDisplay() override;

 private:
  bool Prepare(const std::string& databasePath);
  void ApplyCommandLineOverrides();
  void Loop(const ProgressCallback& progress);
  // Next: go on. Leave: past the last command, end the loop normally. Stop: end the run
  // without the closing log lines.
  enum class Step { Next, Leave, Stop };
  Step Iterate(const ProgressCallback& progress);
  void RefreshSettings();
  void ReportRuntimeError(const std::string& message);
  void ExitScript();

  const ScriptLists& Script() const { return context_.Script(); }
  std::size_t CurrentIndex() const { return static_cast<std::size_t>(ip_ - 1); }
  bool Counts(std::size_t index) const;
  // Moves to the next command; a scan past the last command is an error.
  void Take();
  void NormalFetch();
  // Moves forward to the first counting command named in stops that does not belong to a block
  // opened after the scan began.
  void ScanPastBlocks(std::initializer_list<std::string_view> stops);
  void FalseBranchScan();
  void EndScan();
  void WizardStep();
  void LeaveWizardAtEnd();
  void Dispatch();
  void ResetRunState();

  EngineContext& context_;
  const CommandTable& commands_;
  RunInitialization initialization_;
  LabelTable labels_;

  int ip_ = 0;
  std::string current_;
  bool skipFalse_ = false;
  bool skipToEnd_ = false;
  bool pendingEnd_ = false;
  bool elseIfFromScan_ = false;
  bool wizardActive_ = false;
  int wizardStep_ = 0;
  bool wizardExit_ = false;
  bool ended_ = false;
  std::string previousLanguage_ = "ZILCH";
  std::string lastProgressText_;
  int lastProgress_ = 0;

  // Engine settings refreshed before every command.
  std::string title_;
  std::string logo_;
};

// The handlers of the control-flow commands, "Set Variable", "Evaluate Expression",
// "Mathematics", "Terminate Install" and "Terminate with Exit Code", and the names that do
// nothing at run time ("Comment", "Label" ...).
std::span<const CommandSpec> FlowCommands();

}  // namespace zev
