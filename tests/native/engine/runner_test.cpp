/*
 * Runs scripts through EngineScriptHost on a simulated machine whose files, system, windows and
 * message loop the tests set up and inspect. Each run builds a script with testing::ScriptText,
 * writes it to a temporary file, reads it with ReadScriptLists and runs it. The fixture's own
 * Trace, Fail and Display Dialog commands record what ran, stop with an error, or answer from a
 * queue. Tests then check the trace, variables, log and message boxes across block flow, labels,
 * the wizard loop, exit codes, runtime and compile errors, overrides, plug-in commands and message
 * handling.
 */
#include "setup/core/text_lines.h"
#include "setup/engine/engine_script_host.h"
#include "setup/engine/script_runner.h"

#include <gtest/gtest.h>

#include <deque>

#include "support/script_text.h"
#include "setup/platform/error.h"
#include "setup/platform/sim/sim_machine.h"
#include "setup/core/language_file.h"
#include "support/temp_folder.h"

namespace zev {
namespace {

using testing::ScriptCommand;
using Lines = std::vector<std::string>;

ScriptCommand Set(const std::string& name, const std::string& value) {
  return {"Set Variable", {name, value, "FALSE"}};
}
// The parameters follow the condition's order: variable, operator code, value and negate flag.
ScriptCommand If(const std::string& variable, const std::string& op, const std::string& value,
                 const std::string& negate = "FALSE") {
  return {"If", {variable, op, value, negate}};
}
ScriptCommand ElseIf(const std::string& variable, const std::string& op, const std::string& value) {
  return {"Else If", {variable, op, value, "FALSE"}};
}
// A command with no parameters, used for End, Else, Wizard Loop and Terminate Install.
ScriptCommand Plain(const std::string& name) { return {name, {}}; }
// A command of the tests' own: appends its parameter to the trace.
ScriptCommand Trace(const std::string& text) { return {"Trace", {text}}; }
// Display Dialog gets four parameters, but the fixture's handler reads only the first, the dialog
// name.
ScriptCommand Dialog(const std::string& name) { return {"Display Dialog", {name, "", "", ""}}; }
ScriptCommand Label(const std::string& name) { return {"Label", {name}}; }
ScriptCommand GoTo(const std::string& name) { return {"GoTo Label", {name}}; }
// A disabled command is not run, and the tests below show it also leaves block nesting and the
// wizard's dialog sequence untouched.
ScriptCommand Disabled(ScriptCommand command) {
  command.disabled = true;
  return command;
}

// These are the sections every run writes before its first command; a run that stops after the
// bootstrap leaves only these.
const Lines kPreparationLog = {"    <Variables>", "    </Variables>", "    <CompileScript>",
                               "    </CompileScript>", "    <BootStrap>", "    </BootStrap>"};

class RunnerTest : public ::testing::Test {
 protected:
  // The support folder gets setup.msi because a run with neither a database nor a patch there ends
  // after the bootstrap. The log path comes from the command-line settings.
  RunnerTest() {
    state.exeDir = R"(C:\Setup\)";
    state.exeBaseName = "setup";
    state.tempDir = R"(C:\Temp\)";
    state.supportDir = R"(C:\Temp\zev1\)";
    machine.files.WriteText(state.supportDir + "setup.msi", "database");
    CommandLineSettings settings;
    settings.logPath = R"(C:\setup.log)";
    state.SetCommandLine(settings);
    log.SetPath(settings.logPath);
    // Text(1) gives the parameter with references expanded, which is why traces such as $N$ show
    // values.
    host.Commands().Add({"Trace", [this](Command& c) { trace.push_back(c.Text(1)); }});
    // The thrown Error carries the parameter, which the runner shows as a runtime error naming the
    // command's line.
    host.Commands().Add({"Fail", [](Command& c) { throw Error(c.Raw(1)); }});
    // Answers come from the queue, and NEXT once the queue is empty. Storing the answer in WIZARD
    // and reporting it through DialogReturned is what moves the wizard loop.
    host.Commands().Add({"Display Dialog", [this](Command& c) {
      trace.push_back("dialog " + c.Raw(1));
      std::string answer = answers.empty() ? "NEXT" : answers.front();
      if (!answers.empty()) answers.pop_front();
      c.Vars().AssignVariable("WIZARD", answer, "Display Dialog Action");
      c.Flow().DialogReturned(answer);
    }});
  }

  // Runs the script; the exit code, or the code the process ended with at once.
  int Run(const std::vector<ScriptCommand>& commands, const std::vector<std::string>& plugins = {}) {
    // The script always goes to the same temporary path, so each Run replaces the script of the
    // run before.
    machine.files.WriteText(R"(C:\Temp\zev.tmp)", testing::ScriptText(commands, testing::TestHeader(plugins)));
    host.ReadScriptLists(R"(C:\Temp\zev.tmp)");
    try {
      host.RunScript();
    } catch (const sim::ProcessEnded& ended) {
      return ended.exitCode;
    }
    return state.exitCode;
  }

  Lines LogLines() {
    std::string bytes = machine.files.ReadText(R"(C:\setup.log)");
    std::string text;
    // Keeps the first byte of each two-byte unit of the log, which is enough for the ASCII lines
    // these tests compare.
    for (std::size_t i = 0; i < bytes.size(); i += 2) text += bytes[i];
    return SplitLines(text);
  }
  std::string Value(const std::string& name) { return context.store.Get(name); }

  // Members are built in declaration order, and each refers to an earlier one: the machine uses
  // the folder's path, the process uses its files and system, the context uses the process, and
  // the host uses the context.
  zev::testing::TempFolder folder;
  sim::SimMachine machine{folder.path()};
  SetupProcess process{machine.files, machine.system};
  ProcessState& state = process.state;
  SetupLog& log = process.log;
  EngineContext context{machine.platform, process};
  EngineScriptHost host{context};
  Lines trace;
  std::deque<std::string> answers;
};

// The false outer If skips to its own End. The nested If in the skipped branch is not evaluated,
// but its End is counted so that it does not close the outer block.
TEST_F(RunnerTest, FalseIfWithoutElseResumesAfterItsEnd) {
  Run({Set("A", "1"), If("A", "0", "2"), Trace("inside"), If("A", "0", "1"), Trace("nested"),
       Plain("End"), Trace("still inside"), Plain("End"), Trace("after")});
  EXPECT_EQ(trace, Lines{"after"});
}

TEST_F(RunnerTest, IfElseTakesExactlyOneBranch) {
  struct Case {
    const char* value;
    Lines expected;
  } cases[] = {
      {"1", {"then", "nested then", "after"}},
      {"2", {"else", "after"}},
  };
  for (const auto& c : cases) {
    trace.clear();
    Run({Set("A", c.value), If("A", "0", "1"), Trace("then"), If("A", "0", "1"), Trace("nested then"),
         Plain("Else"), Trace("nested else"), Plain("End"), Plain("Else"), Trace("else"),
         If("A", "0", "2"), Trace("nested in else"), Plain("Else"), Trace("nested else in else"),
         Plain("End"), Plain("End"), Trace("after")});
    Lines expected = c.expected;
    // For 2 the nested If in the Else branch is true, so its trace sits between "else" and
    // "after".
    if (std::string(c.value) == "2") expected.insert(expected.begin() + 1, "nested in else");
    EXPECT_EQ(trace, expected) << "A=" << c.value;
  }
}

// Inside a skipped branch a disabled End or Else counts for nothing, so the enabled Else still
// opens the other branch.
TEST_F(RunnerTest, DisabledCommandsInsideSkippedBranchesCloseNothing) {
  Run({Set("A", "1"), If("A", "0", "2"), Trace("skipped"), Disabled(Plain("End")),
       Disabled(Plain("Else")), Trace("still skipped"), Plain("Else"), Trace("else"), Plain("End"),
       Trace("after")});
  EXPECT_EQ(trace, (Lines{"else", "after"}));
}

// Exactly one branch runs for each value. The third test uses code 4, case-insensitive equality,
// and a value matching no test falls through to Else.
TEST_F(RunnerTest, ElseIfChains) {
  struct Case {
    const char* value;
    Lines expected;
  } cases[] = {
      {"1", {"one", "after"}},
      {"2", {"two", "after"}},
      {"3", {"three", "after"}},
      {"4", {"other", "after"}},
  };
  for (const auto& c : cases) {
    trace.clear();
    Run({Set("A", c.value), If("A", "0", "1"), Trace("one"), ElseIf("A", "0", "2"), Trace("two"),
         ElseIf("A", "4", "3"), Trace("three"), Plain("Else"), Trace("other"), Plain("End"),
         Trace("after")});
    EXPECT_EQ(trace, c.expected) << "A=" << c.value;
  }
}

// B is 9, so the nested chain runs its Else If branch. When the taken outer branch then reaches
// its own Else If, that ends the branch and jumps to End.
TEST_F(RunnerTest, ElseIfInsideTakenBranchOfFalseNestedIf) {
  // A false nested chain inside a taken branch: the outer "Else If" must still end the branch.
  Run({Set("A", "1"), Set("B", "9"), If("A", "0", "1"), If("B", "0", "1"), Trace("b1"),
       ElseIf("B", "0", "9"), Trace("b9"), Plain("End"), Trace("in a1"), ElseIf("A", "0", "1"),
       Trace("wrong"), Plain("End"), Trace("after")});
  EXPECT_EQ(trace, (Lines{"b9", "in a1", "after"}));
}

// The negated equality is false, so Else runs; code 5 is true because A is defined.
TEST_F(RunnerTest, NegatedConditionAndDefinedOperator) {
  Run({Set("A", "x"), If("A", "0", "x", "TRUE"), Trace("negated equal"), Plain("Else"),
       Trace("negated false"), Plain("End"), If("A", "5", "", "FALSE"), Trace("defined"),
       Plain("End")});
  EXPECT_EQ(trace, (Lines{"negated false", "defined"}));
}

// Label names match regardless of case. Jumping out of two open blocks leaves no pending skip,
// since the false If after the label still skips only its own branch.
TEST_F(RunnerTest, GoToLabelLeavesNestedBlocksWithoutPendingSkips) {
  Run({Set("A", "1"), If("A", "0", "1"), If("A", "0", "1"), Trace("deep"), GoTo("Out"),
       Trace("never"), Plain("End"), Plain("End"), Trace("never either"), Label("OUT"),
       Trace("at label"), If("A", "0", "2"), Trace("skipped"), Plain("End"), Trace("end")});
  EXPECT_EQ(trace, (Lines{"deep", "at label", "end"}));
}

// Mathematics code 0 adds 1 to N on each pass, and the negated test jumps back while N is not 2,
// giving the trace 1, then 2.
TEST_F(RunnerTest, GoToLabelBackwardsMakesALoop) {
  Run({Set("N", "0"), Label("again"), {"Mathematics", {"$N$", "1", "0", "N"}}, Trace("$N$"),
       If("N", "0", "2", "TRUE"), GoTo("again"), Plain("End")});
  EXPECT_EQ(trace, (Lines{"1", "2"}));
  EXPECT_EQ(Value("N"), "2");
}

// name labels the instance, answers feed the dialog handler in order, and wizard is the WIZARD
// value expected at the end.
struct WizardCase {
  const char* name;
  std::vector<std::string> answers;
  Lines expected;
  const char* wizard;
};

class WizardTest : public RunnerTest, public ::testing::WithParamInterface<WizardCase> {};

// NEXT moves to the next enabled dialog and ends the loop after the last one. BACK returns one
// dialog, or leaves from the first, and CANCEL leaves at once. The comment and the disabled dialog
// are never shown.
TEST_P(WizardTest, WalksTheDialogs) {
  const WizardCase& c = GetParam();
  answers.assign(c.answers.begin(), c.answers.end());
  Run({Plain("Wizard Loop"), Dialog("One"), {"Comment", {"a note"}}, Dialog("Two"),
       Disabled(Dialog("Hidden")), Dialog("Three"), Plain("End"), Trace("after $WIZARD$")});
  EXPECT_EQ(trace, c.expected);
  EXPECT_EQ(Value("WIZARD"), c.wizard);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WizardTest,
    ::testing::Values(
        WizardCase{"NextOnEach", {"NEXT", "NEXT", "NEXT"},
                   {"dialog One", "dialog Two", "dialog Three", "after NEXT"}, "NEXT"},
        WizardCase{"BackOnFirst", {"BACK"}, {"dialog One", "after BACK"}, "BACK"},
        WizardCase{"BackAndForth", {"NEXT", "BACK", "NEXT", "NEXT", "NEXT"},
                   {"dialog One", "dialog Two", "dialog One", "dialog Two", "dialog Three",
                    "after NEXT"},
                   "NEXT"},
        WizardCase{"CancelLeavesAtOnce", {"NEXT", "CANCEL"},
                   {"dialog One", "dialog Two", "after CANCEL"}, "CANCEL"}),
    [](const auto& info) { return info.param.name; });

// The exit code parameter is expanded and becomes the run's result, and later commands never run.
// The log closes the script section and writes the ExitScript section.
TEST_F(RunnerTest, TerminateWithExitCodeEndsTheRunNormally) {
  EXPECT_EQ(Run({Set("CODE", "5"), Trace("before"), {"Terminate with Exit Code", {"$CODE$"}},
                 Trace("never")}),
            5);
  EXPECT_EQ(trace, Lines{"before"});
  Lines log = LogLines();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ((Lines{log.end() - 3, log.end()}),
            (Lines{"    </vorn>", "    <ExitScript>", "    </ExitScript>"}));
}

// A non-numeric exit code gives 0 in place of the preset 7. Terminate Install also ends the run at
// once with 0.
TEST_F(RunnerTest, ExitCodeThatIsNoNumberBecomesZero) {
  state.exitCode = 7;
  EXPECT_EQ(Run({{"Terminate with Exit Code", {"five"}}}), 0);
  EXPECT_EQ(Run({Trace("x"), Plain("Terminate Install"), Trace("never")}), 0);
  EXPECT_EQ(trace, Lines{"x"});
}

// A single command produces the preparation sections, then the vorn section around the commands,
// then the ExitScript section.
TEST_F(RunnerTest, FullLogOfARun) {
  Run({Trace("x")});
  Lines expected = kPreparationLog;
  expected.insert(expected.end(), {"    <vorn>", "    </vorn>", "    <ExitScript>", "    </ExitScript>"});
  EXPECT_EQ(LogLines(), expected);
}

// An unknown name, including a known name written in other letter case, is passed over without
// effect or error box.
TEST_F(RunnerTest, UnknownCommandsDoNothing) {
  Run({{"Frobnicate Registry", {"x"}}, Plain("set variable"), Trace("after")});
  EXPECT_EQ(trace, Lines{"after"});
  EXPECT_TRUE(machine.windows.messageBoxes.empty());
}

// The message names the failing command's 1-based line, and the caption is built from TITLE. The
// box has no owner window, the preset exit code 3 stands, and the log ends inside the open script
// section.
TEST_F(RunnerTest, RuntimeErrorNamesTheLineAndStopsTheScript) {
  state.exitCode = 3;
  EXPECT_EQ(Run({Set("TITLE", "TX880"), Trace("one"), {"Fail", {"Cannot open the file"}}, Trace("never")}), 3);
  EXPECT_EQ(trace, Lines{"one"});
  ASSERT_EQ(machine.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(machine.windows.messageBoxes[0].text,
            "Runtime error in setup script:\r\rLine 3: Cannot open the file");
  EXPECT_EQ(machine.windows.messageBoxes[0].caption, "TX880 - Kestrix Wizard");
  EXPECT_EQ(machine.windows.messageBoxes[0].owner, 0u);
  EXPECT_EQ(LogLines().back(), "    <vorn>");
}

TEST_F(RunnerTest, RuntimeErrorIsSilentWhenTheRunIs) {
  state.SetSilent(true);
  Run({{"Fail", {"x"}}});
  EXPECT_TRUE(machine.windows.messageBoxes.empty());
  // The script can switch silence itself.
  state.SetSilent(false);
  Run({Set("SILENT", "TRUE"), {"Fail", {"x"}}});
  EXPECT_TRUE(machine.windows.messageBoxes.empty());
}

TEST_F(RunnerTest, ProgressThatIsNoNumberIsARuntimeError) {
  Run({Set("PROGRESS", "half"), Trace("never")});
  ASSERT_EQ(machine.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(machine.windows.messageBoxes[0].text,
            "Runtime error in setup script:\r\rLine 1: 'half' is not a valid integer value");
  EXPECT_TRUE(trace.empty());
}

// An If without End fails the compile pass. The process ends with 314, the log stops after the
// CompileScript opening, and no command runs.
TEST_F(RunnerTest, CompileFailureEndsTheProcessWith314) {
  EXPECT_EQ(Run({Set("A", "1"), If("A", "0", "1"), Trace("no end")}), 314);
  EXPECT_EQ(LogLines(), (Lines{"    <Variables>", "    </Variables>", "    <CompileScript>"}));
  EXPECT_TRUE(trace.empty());
}

TEST_F(RunnerTest, WithoutDatabaseOrPatchTheRunEndsAfterTheBootstrap) {
  machine.files.RemoveFile(state.supportDir + "setup.msi");
  Run({Trace("x")});
  EXPECT_EQ(LogLines(), kPreparationLog);
  EXPECT_TRUE(trace.empty());

  machine.files.WriteText(state.supportDir + "setup.msp", "patch");
  Run({Trace("x")});
  EXPECT_EQ(trace, Lines{"x"});
}

// Overrides come as name, value pairs, and a pair with an empty name is dropped. The script's Set
// wins normally, but in a silent run the command-line value is protected.
TEST_F(RunnerTest, CommandLineOverridesAndSilentProtection) {
  CommandLineSettings settings;
  settings.overrides = {"NAME", "1", "TARGET", "C:\\My Folder", "", "ignored"};
  state.SetCommandLine(settings);
  Run({Set("NAME", "2"), Trace("$NAME$ $TARGET$")});
  EXPECT_EQ(trace, Lines{"2 C:\\My Folder"});

  trace.clear();
  state.SetSilent(true);
  Run({Set("NAME", "2"), Trace("$NAME$")});
  EXPECT_EQ(trace, Lines{"1"});
}

// Only the text before the first dollar sign names COUNT, and a name written as a reference names
// the variable itself. The value's references are expanded before it is stored.
TEST_F(RunnerTest, SetVariableNamesPersistenceAndReferences) {
  Run({Set("count$VORN$VORN$TRUE", "3"), Set("$Other$", "x$COUNT$"), Set("copy", "$other$")});
  EXPECT_EQ(Value("COUNT"), "3");
  EXPECT_EQ(Value("OTHER"), "x3");
  EXPECT_EQ(Value("COPY"), "x3");
  Lines names;
  context.store.ExportPairs(names);
  EXPECT_NE(std::find(names.begin(), names.end(), "OTHER"), names.end());
}

// 7 mod 3 stores 1, while the division by zero stores the empty text.
TEST_F(RunnerTest, EvaluateExpressionAndMathematics) {
  Run({Set("A", "abc"), {"Evaluate Expression", {"$A$ = \"abc\" and \"x\" < \"y\"", "RESULT"}},
       {"Mathematics", {"7", "3", "4", "REST"}}, {"Mathematics", {"7", "0", "3", "QUOTIENT"}}});
  EXPECT_EQ(Value("RESULT"), "TRUE");
  EXPECT_EQ(Value("REST"), "1");
  EXPECT_EQ(Value("QUOTIENT"), "");
}

// DATE, TIME, TITLE and SILENT are read before each command. Setting LOGGED moves the log, so the
// old file ends at the opening section line and the new file exists.
TEST_F(RunnerTest, EngineSettingsAreRefreshedBeforeEveryCommand) {
  machine.system.dateText = "24.12.2026";
  machine.system.timeText = "18:00:00";
  Run({Trace("$DATE$ $TIME$ $TITLE$ $SILENT$"), Set("LOGGED", "C:\\other.log"), Trace("moved")});
  EXPECT_EQ(trace, (Lines{"24.12.2026 18:00:00 TX880 Test FALSE", "moved"}));
  // The log moved with LOGGED: the closing lines went to the new file.
  EXPECT_EQ(LogLines().back(), "    <vorn>");
  EXPECT_TRUE(machine.files.FileExists("C:\\other.log"));
}

// Records the plug-in commands the runner hands over and the end of the run.
class RecordingServices : public PluginHost, public AbsentDialogs {
 public:
  // The plug-in commands handed over and the end-of-run call, in the order they came.
  Lines calls;
  void Run(Command& command) override { calls.push_back("plugin " + command.Name()); }
  void FreeDialogs() override { calls.push_back("exit"); }
};

// A command listed as a plug-in in the header goes to the PluginHost even though the table has a
// handler for it. The progress callback gets the 1-based index before each command, so returning
// false at 3 stops the run before Trace b. FreeDialogs is still called afterwards.
TEST_F(RunnerTest, PluginCommandsAndTheProgressCallback) {
  machine.files.WriteText(R"(C:\Temp\zev.tmp)",
                          testing::ScriptText({Trace("a"), {"Install Driver", {"x"}}, Trace("b"),
                                               {"Create Folder", {"C:\\x"}}},
                                              testing::TestHeader({"INSTALL DRIVER"})));
  host.ReadScriptLists(R"(C:\Temp\zev.tmp)");
  RecordingServices services;
  // Registers the recorder as both services the runner calls.
  context.Use(static_cast<PluginHost&>(services));
  context.Use(static_cast<DialogService&>(services));
  // A table of its own, so only these two commands have handlers here.
  CommandTable commands;
  commands.Add({"Trace", [this](Command& c) { trace.push_back(c.Raw(1)); }});
  commands.Add({"Install Driver", [this](Command&) { trace.push_back("dispatched"); }});
  ScriptRunner runner(context, commands);
  // A message waiting when the run starts is handled before the first command (the loop pumps
  // on every 314th command, the first included).
  machine.loop.Post([&services] { services.calls.push_back("messages"); });
  std::vector<int> seen;
  runner.Run(state.supportDir + "setup.msi", [&seen](int ip) {
    seen.push_back(ip);
    return ip < 3;
  });
  EXPECT_EQ(trace, Lines{"a"});
  EXPECT_EQ(services.calls, (Lines{"messages", "plugin Install Driver", "exit"}));
  // The compile pass's marks: an installation-changing command has not run yet.
  EXPECT_EQ(context.commandMarks, (Lines{"SKIP", "SKIP", "SKIP", "FALSE"}));
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

// A script whose per-command lists are shorter than its command list: a look-up past the end
// ends the run as every runtime error does, at the command that needed it (the compile pass
// reads every flag, so a short flag list fails before the first command), instead of taking
// start-up down with it.
TEST_F(RunnerTest, AScriptWithShortCommandListsIsARuntimeError) {
  // cut names the list to shorten. trace and line give what ran and the line the message names,
  // which is 0 when the compile pass fails before any command.
  struct Case {
    std::vector<std::string> ScriptLists::*cut;
    Lines trace;
    int line;
  } cases[] = {
      {&ScriptLists::CommandFlags, {}, 0},
      {&ScriptLists::CommandIds, {"a"}, 2},
  };
  for (const auto& c : cases) {
    machine.windows.messageBoxes.clear();
    trace.clear();
    ScriptLists script = ParseScript(testing::ScriptText({Trace("a"), Trace("b")}));
    (script.*c.cut).pop_back();
    context.SetScript(script);
    // The error must be caught and shown rather than escape RunScript, and the exit code stays 0.
    EXPECT_NO_THROW(host.RunScript());
    EXPECT_EQ(trace, c.trace);
    ASSERT_EQ(machine.windows.messageBoxes.size(), 1u);
    EXPECT_EQ(machine.windows.messageBoxes[0].text, "Runtime error in setup script:\r\rLine " +
                                               std::to_string(c.line) +
                                               ": List index out of bounds (1)");
    EXPECT_EQ(state.exitCode, 0);
  }
}

// A script cut off inside its last parameter block: "Terminate with Exit Code" finds its
// identifier but no parameter after it. That is no exit code 0 and no successful run.
TEST_F(RunnerTest, AParameterBlockCutShortIsARuntimeError) {
  // emptyBlock writes the command's identifier with no parameter after it.
  ScriptCommand terminate{"Terminate with Exit Code", {}};
  terminate.emptyBlock = true;
  // Run still returns 0, but the box and the log, which lacks the closing ExitScript line, show
  // that the run failed.
  EXPECT_EQ(Run({Trace("before"), terminate, Plain("Terminate Install")}), 0);
  EXPECT_EQ(trace, Lines{"before"});
  EXPECT_NE(LogLines().back(), "    </ExitScript>");
  ASSERT_EQ(machine.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(machine.windows.messageBoxes[0].text,
            "Runtime error in setup script:\r\rLine 2: Parameter 1 of command 2 lies past the end of "
            "the script's parameter lines");
}

// Between waits the loop handles window messages only on every 314th command: a message that
// arrives while the script runs waits for the next such turn.
TEST_F(RunnerTest, MessagesAreHandledOnEvery314thCommand) {
  // Posts a message from inside the run, at command 1.
  host.Commands().Add({"Post", [this](Command&) {
    machine.loop.Post([this] { trace.push_back("message"); });
  }});
  std::vector<ScriptCommand> commands = {Plain("Post")};
  for (int i = 2; i <= 320; ++i) commands.push_back(Trace(std::to_string(i)));
  Run(commands);
  auto message = std::find(trace.begin(), trace.end(), "message");
  ASSERT_NE(message, trace.end());
  // Commands 2 to 314 ran before it, command 315 after it.
  EXPECT_EQ(message - trace.begin(), 313);
  EXPECT_EQ(*(message + 1), "315");
}

}  // namespace
}  // namespace zev
