#include "setup/engine/engine_script_host.h"

#include "setup/engine/engine_state_store.h"
#include "setup/engine/script_runner.h"
#include "setup/platform/error.h"

namespace zev {

EngineScriptHost::EngineScriptHost(EngineContext& context) : context_(context) {
  commands_.Add(FlowCommands());
}

void EngineScriptHost::ReadScriptLists(const std::string& scriptPath) {
  context_.SetScript(ReadScript(context_.platform.files, scriptPath));
}

std::vector<DialogCommand> EngineScriptHost::DialogCommands() {
  std::vector<DialogCommand> dialogs;
  if (!context_.HasScript()) return dialogs;
  const ScriptLists& script = context_.Script();
  for (std::size_t i = 0; i < script.CommandCount(); ++i) {
    if (script.CommandName(i) != "Display Dialog") continue;
    // A damaged script is the runner's to report, with the command's line; preloading only
    // takes what it can read.
    try {
      if (script.IsEnabled(i)) dialogs.push_back({i, script.GetParameter(i, 1)});
    } catch (const Error&) {
    }
  }
  return dialogs;
}

void EngineScriptHost::InitDialogPool(const std::string& supportDir) {
  context_.Dialogs().Initialise(supportDir);
}

void EngineScriptHost::LoadDialog(const std::string& dialogFile, const std::string& key) {
  context_.Dialogs().Load(key, dialogFile);
}

void EngineScriptHost::RunScript() {
  ProcessState& process = context_.process;
  const std::string databasePath = process.supportDir + process.exeBaseName + ".msi";
  ScriptRunner runner(context_, commands_);
  // The engine cache keeps the run's state once the bootstrap has looked for an earlier one,
  // however the run ends.
  auto saveState = [&] {
    if (runner.BootstrapDone()) EngineStateStore(context_).Save();
  };
  try {
    runner.Run(databasePath);
  } catch (...) {
    try {
      saveState();
    } catch (const Error&) {
      // The first failure is the one to report.
    }
    throw;
  }
  saveState();
}

}  // namespace zev
