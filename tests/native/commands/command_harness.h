#pragma once
// Runs scripts through the engine host on a simulated machine with the command families
// registered, plus any probe commands a test adds.
#include <functional>
#include <string>
#include <vector>

#include "setup/commands/built_in_commands.h"
#include "setup/commands/plugin_host.h"
#include "setup/core/text_lines.h"
#include "setup/engine/engine_context.h"
#include "setup/engine/engine_script_host.h"
#include "setup/platform/sim/sim_machine.h"
#include "setup/platform/sim/sim_os_profiles.h"
#include "support/script_text.h"
#include "support/temp_folder.h"

namespace zev::testing {

inline ScriptCommand SetVar(const std::string& name, const std::string& value) {
  return {"Set Variable", {name, value, "FALSE"}};
}
inline ScriptCommand Set64(bool win32, bool ia64, bool x64) {
  auto text = [](bool value) { return std::string(value ? "TRUE" : "FALSE"); };
  return {"Set 64 Bit Mode", {text(win32), text(ia64), text(x64)}};
}

class CommandHarness {
 public:
  explicit CommandHarness(sim::OsProfile profile = sim::OsProfile::WindowsXp())
      : machine(folder.path(), std::move(profile)) {
    state.exeDir = R"(C:\Setup\)";
    state.exeBaseName = "setup";
    state.tempDir = R"(C:\Temp\)";
    state.supportDir = R"(C:\Temp\zev1\)";
    machine.files.WriteText(state.supportDir + "setup.msi", "database");
    AddBuiltInCommands(host.Commands());
    context.Use(plugins);
  }
  CommandHarness(const CommandHarness&) = delete;
  CommandHarness& operator=(const CommandHarness&) = delete;

  // A command of the test's own, or one that takes the place of a catalogue command's handler
  // (it then runs in the scopes the catalogue gives that name).
  void AddProbe(const std::string& name, std::function<void(Command&)> handler) {
    host.Commands().Add({name, std::move(handler)});
  }

  void Run(const std::vector<ScriptCommand>& commands, const ScriptHeader& header = TestHeader()) {
    machine.files.WriteText(R"(C:\Temp\zev.tmp)", ScriptText(commands, header));
    host.ReadScriptLists(R"(C:\Temp\zev.tmp)");
    host.RunScript();
  }

  std::string Value(const std::string& name) { return context.store.Get(name); }
  bool Exists(const std::string& name) { return context.store.Exists(name); }
  // Names as first created, each followed by its value.
  std::vector<std::string> Pairs() {
    std::vector<std::string> pairs;
    context.store.ExportPairs(pairs);
    return pairs;
  }
  // The setup log goes to C:\setup.log, as "/l=" would send it (LOGGED follows); call it after
  // any other change of the command line. LogLines reads it back (NT family, UTF-16LE).
  void KeepLog() {
    CommandLineSettings settings = state.CommandLine();
    settings.logPath = R"(C:\setup.log)";
    state.SetCommandLine(settings);
    log.SetPath(settings.logPath);
  }
  std::vector<std::string> LogLines() {
    const std::string bytes = machine.files.ReadText(R"(C:\setup.log)");
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 2) text += bytes[i];
    return SplitLines(text);
  }
  // Whether the run ended with a script runtime error.
  bool RuntimeErrorShown() const { return !machine.windows.messageBoxes.empty(); }

  TempFolder folder;
  sim::SimMachine machine;
  SetupProcess process{machine.files, machine.system};
  ProcessState& state = process.state;
  SetupLog& log = process.log;
  EngineContext context{machine.platform, process};
  EngineScriptHost host{context};
  LibraryPlugins plugins{context};
};

}  // namespace zev::testing
