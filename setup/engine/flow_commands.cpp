// The commands the runner carries out itself: blocks, jumps, the wizard loop, variables,
// expressions, mathematics and the two ways to end a script.
#include "setup/engine/compile_script.h"
#include "setup/engine/condition.h"
#include "setup/engine/expression.h"
#include "setup/engine/mathematics.h"
#include "setup/engine/script_runner.h"
#include "setup/platform/text_util.h"

namespace zev {

namespace {

// Parameters 1 and 3 are translated through slots 1 and 2, while 2 and 4 are passed as written.
// Only a false result makes the flow skip the branch; a true one simply continues into it.
void RunCondition(Command& command) {
  std::string left = command.TranslatedRaw(1, 1);
  std::string right = command.TranslatedRaw(3, 2);
  ConditionParameters parameters{left, command.Raw(2), right, command.Raw(4)};
  if (!EvaluateCondition(command.Vars(), parameters)) command.Flow().SkipFalseBranch();
}

// The condition is evaluated only when TakeElseIfFromScan says the scan handed control here.
// Otherwise, for example after an earlier branch ran, the block is left at its end.
void ElseIf(Command& command) {
  if (command.Flow().TakeElseIfFromScan())
    RunCondition(command);
  else
    command.Flow().SkipToEnd();
}

void SetVariable(Command& command) {
  Variables& variables = command.Vars();
  // The value is expanded first. When LANGUAGE is set, the expanded text is translated and
  // expanded again, so a translation may itself contain variable references.
  std::string value = variables.Expand(command.Raw(2));
  if (!variables.GetVariable("LANGUAGE").empty())
    value = variables.Expand(command.Context().Language().Translate(value, command.Raw(0), 1));

  // SplitPersistenceMarker separates the persistence marker from the written target;
  // VariableNameOf then gives the bare name that is assigned.
  SetVariableTarget target = SplitPersistenceMarker(command.Raw(1));
  std::string name = VariableNameOf(target.name);
  // A name not yet in the store is created empty under its upper-cased spelling before
  // AssignVariable runs.
  if (!name.empty() && !variables.Store().Exists(name)) variables.Store().Set(ToUpperAscii(name), "");
  variables.AssignVariable(name, value, "Set Variable Action");
  if (target.persistent && !name.empty()) command.Context().session.AddPersistentVariable(name);
  // Either progress variable, matched ignoring case, refreshes the display at once.
  if (EqualsIgnoreCase(name, "PROGRESS") || EqualsIgnoreCase(name, "PROGRESSTEXT"))
    command.Flow().UpdateProgressDisplay();
}

void TerminateWithExitCode(Command& command) {
  // A text that does not read as a 32-bit integer gives exit code 0.
  auto code = TextToInt32(command.Text(1));
  command.Context().process.exitCode = code ? *code : 0;
  command.Flow().EndLoop();
}

void Nothing(Command&) {}

const std::vector<CommandSpec>& Table() {
  // The function-local static is built once, on first use, and the span returned by FlowCommands
  // refers to it for the rest of the program.
  static const std::vector<CommandSpec> table = {
      {"If", RunCondition},
      {"Else If", ElseIf},
      {"Else", [](Command& c) { c.Flow().SkipToEnd(); }},
      {"End", [](Command& c) { c.Flow().EndBlock(); }},
      {"Wizard Loop", [](Command& c) { c.Flow().StartWizard(); }},
      // The label name is taken as written, never expanded.
      {"GoTo Label", [](Command& c) { c.Flow().JumpToLabel(c.Raw(1)); }},
      {"Set Variable", SetVariable},
      {"Evaluate Expression",
       [](Command& c) { RunEvaluateExpression(c.Vars(), c.Raw(1), c.Raw(2)); }},
      {"Mathematics",
       [](Command& c) {
         RunMathematics(c.Vars(), c.Context().random, c.Raw(1), c.Raw(2), c.Raw(3), c.Raw(4));
       }},
      {"Terminate Install", [](Command& c) { c.Flow().EndLoop(); }},
      {"Terminate with Exit Code", TerminateWithExitCode},
      // Names that only structure the script.
      {"Label", Nothing},
      {"Comment", Nothing},
      {"Ignore", Nothing},
      {"Code Folding Region", Nothing},
      {"Compiler Variable End", Nothing},
  };
  return table;
}

}  // namespace

std::span<const CommandSpec> FlowCommands() { return Table(); }

}  // namespace zev
