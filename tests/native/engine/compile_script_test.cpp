/*
 * Tests CompileScript, which checks a parsed script and returns either the index of the first
 * failing command with a message, or kScriptValid with a success text. The result also carries
 * per-command marks and a label table. Each case builds the per-command lists with TestScript from
 * helper-made commands. It compiles them against a NameSet and an expression check that rejects
 * any text holding BAD. The expected indices fix the check order: nesting comes before End
 * counting, label re-definition before command checks, and command checks before wizard-loop
 * contents.
 */
#include "setup/engine/compile_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "setup/platform/error.h"
#include "support/script_text.h"

namespace zev {
namespace {

using Commands = std::vector<ScriptCommand>;
using Lines = std::vector<std::string>;

// Builds an If whose parameters are, in order, the variable, the operator (0 by default), the
// value and FALSE.
ScriptCommand If(std::string variable, std::string value = "x", std::string op = "0") {
  return {"If", {std::move(variable), std::move(op), std::move(value), "FALSE"}};
}
// Builds an Else If with the same parameter layout as If, with operator 0.
ScriptCommand ElseIf(std::string variable, std::string value = "x") {
  return {"Else If", {std::move(variable), "0", std::move(value), "FALSE"}};
}
ScriptCommand Set(std::string name, std::string value = "1") {
  return {"Set Variable", {std::move(name), std::move(value)}};
}
ScriptCommand Label(std::string name) { return {"Label", {std::move(name)}}; }
ScriptCommand GoTo(std::string name) { return {"GoTo Label", {std::move(name)}}; }
// Parameter 1 is the dialog name, 2 the result variable that the dialog declares, and 4 the skip
// variable that is checked as a variable.
ScriptCommand Dialog(std::string name, std::string skipVariable = "", std::string result = "WIZARD") {
  return {"Display Dialog", {std::move(name), std::move(result), "TRUE", std::move(skipVariable), "TRUE", "FALSE"}};
}
// Disabled through the flag alone, the name kept, so that the flag alone decides (the
// authoring tool also renames the command to "Comment").
ScriptCommand Disabled(ScriptCommand command) {
  command.flag = "C";
  return command;
}
const ScriptCommand kEnd{"End", {}};
const ScriptCommand kElse{"Else", {}};
const ScriptCommand kWizardLoop{"Wizard Loop", {}};

constexpr int kValid = kScriptValid;
// End count errors belong to no single command, so they report this index instead of a position.
constexpr int kUnbalanced = kUnbalancedEndIndex;
const std::string kOk(kCompiledSuccessfully);

class CompileScriptTest : public ::testing::Test {
 public:
  // Keeps the built lists in script, so a test can look at them after compiling, as LabelNames
  // does with BuildLabelTable.
  CompileResult Compile(const Commands& commands) {
    script = testing::TestScript(commands);
    return CompileScript(script, symbols, check);
  }

  ScriptLists script;
  NameSet symbols;
  Lines checkedExpressions;
  // Stands in for the expression language: anything holding BAD is a syntax error.
  ExpressionCheck check = [this](std::string_view parameter) {
    // Records each text the check receives, in order, so a test can see exactly what reached it.
    checkedExpressions.emplace_back(parameter);
    return parameter.find("BAD") == std::string_view::npos;
  };
};

struct Case {
  const char* what;
  Commands commands;
  int index;
  std::string message;
};

// Besides index and message, each case requires Valid to be true exactly when the index is kValid.
void RunCases(CompileScriptTest& test, const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    CompileResult result = test.Compile(c.commands);
    EXPECT_EQ(result.index, c.index) << c.what;
    EXPECT_EQ(result.message, c.message) << c.what;
    EXPECT_EQ(result.Valid(), c.index == kValid) << c.what;
  }
}

// Depth rises at If and Wizard Loop and falls at End. A Label at any depth other than 0 fails at
// the label's own index, which includes depth -1 after a stray End. Disabled commands neither
// change the depth nor are checked, and Else and Else If leave it as it is.
TEST_F(CompileScriptTest, NestingAndEndCount) {
  const std::string nested = "LABEL statements cannot be nested inside loops/conditionals";
  RunCases(*this, {
      {"empty script", {}, kValid, kOk},
      {"label inside If", {If("TITLE"), Label("L"), kEnd}, 1, nested},
      {"label after the matching End", {If("TITLE"), kEnd, Label("L")}, kValid, kOk},
      {"label inside Else", {If("TITLE"), kElse, Label("L"), kEnd}, 2, nested},
      {"label inside a wizard loop", {kWizardLoop, Label("L"), kEnd}, 1, nested},
      {"label below depth 0", {kEnd, Label("L"), If("TITLE")}, 1, nested},
      {"disabled opener and closer do not count", {Disabled(If("TITLE")), Label("L"), Disabled(kEnd)}, kValid, kOk},
      {"disabled label inside If", {If("TITLE"), Disabled(Label("L")), kEnd}, kValid, kOk},
      {"three If, two End", {If("TITLE"), If("TITLE"), If("TITLE"), kEnd, kEnd}, kUnbalanced,
       "Insufficient END statements"},
      {"End without If", {kEnd}, kUnbalanced, "Too many END statements"},
      {"disabled End leaves If open", {If("TITLE"), Disabled(kEnd)}, kUnbalanced, "Insufficient END statements"},
      {"Else and Else If do not change the depth", {If("TITLE"), ElseIf("TITLE"), kElse, kEnd, Label("L")}, kValid, kOk},
      {"nesting error before an End count error", {If("TITLE"), Label("L")}, 1, nested},
  });
}

// Label names compare ignoring case, and the error quotes the later spelling. A disabled Comment
// that carries a name is not a label, so a GoTo to that name fails. The last row reports index 3,
// although If(NOPE) at index 0 would fail a command check.
TEST_F(CompileScriptTest, Labels) {
  RunCases(*this, {
      {"same name in other letter case", {Label("Start"), Label("START")}, 1, "LABEL re-defined: START"},
      {"GoTo a later label", {GoTo("end"), Label("End")}, kValid, kOk},
      {"GoTo an unknown label", {Label("A"), GoTo("Missing")}, 1, "LABEL undefined: Missing"},
      {"GoTo a disabled label", {Disabled({"Comment", {"Skipped"}}), GoTo("Skipped")}, 1,
       "LABEL undefined: Skipped"},
      {"disabled GoTo is not checked", {Disabled(GoTo("Missing"))}, kValid, kOk},
      {"re-definition found before command checks", {If("NOPE"), kEnd, Label("A"), Label("a")}, 3,
       "LABEL re-defined: a"},
  });
}

// A variable is known if it is predefined (TARGETDIR, TITLE, LANGUAGE) or declared by an earlier
// enabled command. It is also known when any Set Variable, even a disabled one, declares it with a
// marker ending in exactly TRUE. A persistent Set Variable placed later in the script therefore
// still counts.
TEST_F(CompileScriptTest, VariablesMustBeDeclaredBeforeUse) {
  const std::string undefined = "Variable not defined: ";
  // A variable written as $X$ is looked up as X. The value is checked only when it is one whole
  // $name$ reference, and $$ is a literal. When both fields are wrong, the value's error is the
  // one reported. The symbol set is rebuilt on each compile, so COUNT from an earlier case does
  // not carry over.
  RunCases(*this, {
      {"predefined name", {If("TARGETDIR"), kEnd}, kValid, kOk},
      {"assigned before", {Set("COUNT"), If("COUNT"), kEnd}, kValid, kOk},
      {"assigned after", {If("COUNT"), kEnd, Set("COUNT")}, 0, undefined + "COUNT"},
      {"operator 5 makes no difference", {If("COUNT", "", "5"), kEnd, Set("COUNT")}, 0, undefined + "COUNT"},
      {"persistent, assigned after", {If("COUNT"), kEnd, Set("count$VORN$VORN$TRUE")}, kValid, kOk},
      {"not persistent, assigned after", {If("COUNT"), kEnd, Set("COUNT$VORN$VORN$FALSE")}, 0, undefined + "COUNT"},
      {"persistent flag only in upper case", {If("COUNT"), kEnd, Set("COUNT$VORN$VORN$true")}, 0, undefined + "COUNT"},
      {"disabled persistent Set Variable still declares", {If("COUNT"), kEnd, Disabled(Set("COUNT$VORN$VORN$TRUE"))},
       kValid, kOk},
      {"disabled Set Variable declares nothing", {Disabled(Set("COUNT")), If("COUNT"), kEnd}, 1, undefined + "COUNT"},
      {"marker stripped from the name", {Set("N$VORN$VORN$FALSE"), If("N"), kEnd}, kValid, kOk},
      {"empty variable", {If(""), kEnd}, 0, "Variable required"},
      {"reference to a defined name", {Set("X"), If("$X$"), kEnd}, kValid, kOk},
      {"reference to an undefined name", {If("$Y$"), kEnd}, 0, undefined + "$Y$"},
      {"value: literal", {If("TITLE", "any text"), kEnd}, kValid, kOk},
      {"value: defined reference", {If("TITLE", "$LANGUAGE$"), kEnd}, kValid, kOk},
      {"value: undefined reference", {If("TITLE", "$Z$"), kEnd}, 0, undefined + "$Z$"},
      {"value: not a single reference", {If("TITLE", "$Z$ and $W$"), kEnd}, kValid, kOk},
      {"value: $$ is a literal", {If("TITLE", "$$"), kEnd}, kValid, kOk},
      {"both wrong: the value is named", {If("Y", "$Z$"), kEnd}, 0, undefined + "$Z$"},
      {"Else If checked like If", {If("TITLE"), ElseIf("Q"), kEnd}, 1, undefined + "Q"},
      {"Else If empty variable", {If("TITLE"), ElseIf(""), kEnd}, 1, "Variable required"},
      {"disabled If is not checked", {Disabled(If("Q")), Disabled(kEnd)}, kValid, kOk},
      {"declared only for later commands", {If("FREE"), kEnd, {"Check Disk Space", {"FREE", "C:\\", "TRUE"}}}, 0,
       undefined + "FREE"},
      {"symbols start empty each time", {If("COUNT"), kEnd}, 0, undefined + "COUNT"},
  });
}

TEST_F(CompileScriptTest, CommandChecks) {
  const std::string undefined = "Variable not defined: ";
  const std::string required = "Variable required";
  const std::string badName = "Web Media Block name must be a legal file name";
  const std::string noUrl = "Web Media Block must have at least one download URL";
  const std::string syntax =
      "Syntax error in expression. Please review the help topic \"Evaluate Expression\" for the correct syntax.";
  // Web Media Block names may not hold * ? " < > | or /, but a * before a backslash passes. The
  // name is checked before the URL, and an empty name with an empty URL passes. For Delete Files,
  // parameter 3 enables folders and parameter 4 files; "-1" and "true" enable them, while "FALSE",
  // "no" and empty do not. Extract Path takes $P$ as it stands. A dialog checks its skip variable
  // before declaring its result, and unknown commands pass unchecked.
  RunCases(*this, {
      {"web block", {{"Web Media Block", {"Audio Drivers", "https://x/Audio Drivers.7zip"}}}, kValid, kOk},
      {"web block, empty name and URL", {{"Web Media Block", {"", ""}}}, kValid, kOk},
      {"web block without URL", {{"Web Media Block", {"Audio", ""}}}, 0, noUrl},
      {"web block *", {{"Web Media Block", {"a*b", "u"}}}, 0, badName},
      {"web block ?", {{"Web Media Block", {"a?b", "u"}}}, 0, badName},
      {"web block \"", {{"Web Media Block", {"a\"b", "u"}}}, 0, badName},
      {"web block <", {{"Web Media Block", {"a<b", "u"}}}, 0, badName},
      {"web block >", {{"Web Media Block", {"a>b", "u"}}}, 0, badName},
      {"web block |", {{"Web Media Block", {"a|b", "u"}}}, 0, badName},
      {"web block /", {{"Web Media Block", {"a/b", "u"}}}, 0, badName},
      {"web block: folder part not checked", {{"Web Media Block", {"C:\\a*\\ok", "u"}}}, kValid, kOk},
      {"web block: name checked before URL", {{"Web Media Block", {"a|b", ""}}}, 0, badName},
      {"MSI query without variable", {{"Is MSI Setup Installed", {"{P}", ""}}}, 0, required},
      {"MSI query", {{"Is MSI Setup Installed", {"{P}", "STATE"}}, If("STATE"), kEnd}, kValid, kOk},
      {"delete without a mode", {{"Delete Files", {"*.tmp", "C:\\", "FALSE", "no"}}}, 0,
       "At least one delete mode must be selected"},
      {"delete files", {{"Delete Files", {"*.tmp", "C:\\", "FALSE", "true"}}}, kValid, kOk},
      {"delete folders", {{"Delete Files", {"*.tmp", "C:\\", "-1", ""}}}, kValid, kOk},
      {"install without folder", {{"Install Files", {"a.dll", "OFFLINE", ""}}}, 0,
       "A target folder must be specified for files that are being installed.\r"
       "The value $TARGETDIR$ represents the destination folder chosen by the user."},
      {"install", {{"Install Files", {"a.dll", "OFFLINE", "$TARGETDIR$"}}}, kValid, kOk},
      {"convert path of an undefined variable", {{"Convert Path", {"P", "TRUE"}}}, 0, undefined + "P"},
      {"convert case of a defined variable", {Set("P"), {"Convert Case", {"P", "TRUE"}}}, kValid, kOk},
      {"extract path takes the bare name", {Set("P"), {"Extract Path", {"$P$", "0"}}}, 1, undefined + "$P$"},
      {"replace string", {{"Replace String", {"Q", "a", "b"}}}, 0, undefined + "Q"},
      {"expression", {{"Evaluate Expression", {"$A$ = \"1\"", "R"}}, If("R"), kEnd}, kValid, kOk},
      {"bad expression", {{"Evaluate Expression", {"BAD", "R"}}}, 0, syntax},
      {"disk space without variable", {{"Check Disk Space", {"", "C:\\"}}}, 0, required},
      {"find files without variable", {{"Find All Files", {"*.*", "TRUE", "FALSE", ""}}}, 0, required},
      {"dialog without name", {Dialog("")}, 0, "Dialog name not specified"},
      {"dialog skip variable undefined", {Dialog("welcome", "SKIPIT")}, 0, undefined + "SKIPIT"},
      {"dialog skip variable as reference", {Set("SKIPIT"), Dialog("welcome", "$SKIPIT$")}, kValid, kOk},
      {"dialog declares its result", {Dialog("welcome", "", "page"), If("PAGE"), kEnd}, kValid, kOk},
      {"dialog result declared after its checks", {Dialog("welcome", "PAGE", "PAGE")}, 0, undefined + "PAGE"},
      {"unknown command", {{"Frobnicate", {"$NOPE$"}}}, kValid, kOk},
      {"disabled commands are not checked", {Disabled({"Install Files", {"a", "b", ""}})}, kValid, kOk},
  });
}

TEST_F(CompileScriptTest, ExpressionVariableIsDeclaredBeforeItsCheck) {
  // The check fails at index 0, yet RESULT is already in symbols. So parameter 2 is declared
  // before parameter 1 is checked, and the declaration survives the failure.
  CompileResult result = Compile({{"Evaluate Expression", {"$A$ BAD", "result"}}});
  EXPECT_EQ(result.index, 0);
  EXPECT_TRUE(symbols.Exists("RESULT"));
  // The check receives parameter 1 raw; turning "$" into quotes is the checker's part.
  EXPECT_EQ(checkedExpressions, (Lines{"$A$ BAD"}));
}

// Inside a loop, only Display Dialog, Comment, Ignore and disabled commands may stand. A nested If
// fails at its own index, and a disabled End does not close the loop.
TEST_F(CompileScriptTest, WizardLoops) {
  const std::string onlyDialogs = "Statements other than DISPLAY DIALOG not allowed inside WIZARD LOOP";
  RunCases(*this, {
      {"dialogs and comments", {kWizardLoop, Dialog("a"), {"Comment", {"c"}}, {"Ignore", {}}, Dialog("b"), kEnd},
       kValid, kOk},
      {"Set Variable inside", {kWizardLoop, Dialog("a"), Set("X"), kEnd}, 2, onlyDialogs},
      {"disabled Set Variable inside", {kWizardLoop, Disabled(Set("X")), Dialog("a"), kEnd}, kValid, kOk},
      {"If inside", {kWizardLoop, If("TITLE"), kEnd, kEnd}, 1, onlyDialogs},
      {"after the loop", {kWizardLoop, Dialog("a"), kEnd, Set("X")}, kValid, kOk},
      {"disabled End does not close", {kWizardLoop, Disabled(kEnd), Set("X"), kEnd}, 2, onlyDialogs},
      // Step order: command checks run over the whole script before the wizard loops.
      {"command error after a loop error", {kWizardLoop, Set("X"), kEnd, If("NOPE"), kEnd}, 3,
       "Variable not defined: NOPE"},
  });
}

// Each row: a command and the parameters it declares. Parameter p holds "Vp"; a following "If"
// on Vp must pass exactly for the declared ones.
TEST_F(CompileScriptTest, DeclarationsOfEveryCommand) {
  struct Row {
    std::string command;
    std::vector<int> declared;
  };
  const Row rows[] = {
      {"Is MSI Setup Installed", {2}}, {"Evaluate Expression", {2}}, {"Check Disk Space", {1}},
      {"Find All Files", {4}}, {"Run Program", {4}}, {"Run Program As", {8}}, {"Set Variable", {1}},
      {"Get Folder Location", {1}}, {"Get INI File Settings", {1}}, {"Check File Version", {1}},
      {"Get System Settings", {1}}, {"Get OS or SP Level", {1}}, {"Read Registry", {1}},
      {"Check Registry", {1}}, {"Does File/Folder Exist", {1}}, {"Localization Variable", {1}},
      {"Get Temporary File", {1}}, {"Get IIS Property", {1}}, {"Get IIS Site List", {1}},
      {"Run Light Mode Setup", {2}}, {"Get File Version", {2}}, {"Get Environment", {2}},
      {"Get IIS Site Index", {2}}, {"Extract 7Zip Archive", {3}}, {"Mathematics", {4}},
      {"Read from Text File", {2, 3}}, {"Parse String", {3, 4}}, {"MessageBox", {5}},
      {"Check Service", {3}}, {"Register Library", {3}}, {"Check Process", {2}},
      {"Apply Changes", {2}}, {"Get Component State", {2}}, {"Get Component Space", {2}},
      {"Apply Patch", {1}}, {"IIS Anonymous User", {1}}, {"Write Registry", {}}, {"Comment", {}},
  };
  for (const auto& row : rows) {
    Lines parameters;
    // The parameters are lower-case v1 to v8 while the If asks for upper-case Vp, so a pass also
    // shows that declared names are stored upper-cased.
    for (int p = 1; p <= 8; ++p) parameters.push_back("v" + std::to_string(p));
    for (int p = 1; p <= 8; ++p) {
      // Each run compiles afresh, so a name declared in one run cannot make a later run's If pass.
      CompileResult result = Compile({{row.command, parameters}, If("V" + std::to_string(p)), kEnd});
      // Write Registry and Comment declare nothing, so all eight of their If checks must fail.
      bool declared = std::find(row.declared.begin(), row.declared.end(), p) != row.declared.end();
      EXPECT_EQ(result.Valid(), declared) << row.command << " parameter " << p << ": " << result.message;
    }
  }
}

TEST_F(CompileScriptTest, CommandMarks) {
  CompileResult result = Compile({
      Set("X"),
      {"Install Files", {"a.dll", "OFFLINE", "$TARGETDIR$"}},
      Disabled({"Write Registry", {"HKLM"}}),
      {"Delete Files", {"*", "C:\\", "TRUE", "FALSE"}},
      {"Copy/Move Local Files", {}}, {"Create Folder", {}}, {"Create Shortcut", {}},
      {"Advertised Shortcut", {}}, {"Edit INI File", {}}, {"Install Assembly", {}},
      {"Set Environment", {}}, {"Install Service", {}}, {"Install ODBC Driver", {}},
      {"Create ODBC DSN", {}}, {"Control Service", {}}, {"Write Registry", {}},
      {"Create File Type", {}}, {"Advertised File Type", {}},
      {"write registry", {}},  // names are exact
      {"Apply Changes", {}},
  });
  ASSERT_TRUE(result.Valid()) << result.message;
  // There is one mark per command. Set Variable, the disabled Write Registry, the lower-case write
  // registry and Apply Changes get SKIP. Install Files and the fifteen commands from Delete Files
  // to Advertised File Type get FALSE. That gives SKIP, FALSE, SKIP, fifteen FALSE, then two SKIP.
  Lines expected = {"SKIP", "FALSE", "SKIP"};
  for (int i = 0; i < 15; ++i) expected.push_back("FALSE");
  expected.push_back("SKIP");
  expected.push_back("SKIP");
  EXPECT_EQ(result.CommandMarks, expected);
}

TEST_F(CompileScriptTest, CommandMarksStopAtTheFailingCommand) {
  // If(Q) fails at index 3, so marks exist for indices 0 to 3. The failing command's own mark is
  // left at SKIP.
  EXPECT_TRUE(Compile({Set("X"), If("TITLE"), kEnd, If("Q"), kEnd}).CommandMarks ==
              (Lines{"SKIP", "SKIP", "SKIP", "SKIP"}));
  // A failed check leaves the command's own mark at SKIP.
  EXPECT_TRUE(Compile({{"Delete Files", {"*", "C:\\", "FALSE", "FALSE"}}}).CommandMarks == (Lines{"SKIP"}));
  // An unbalanced script fails on End counting before any command is marked, so the list is empty.
  EXPECT_TRUE(Compile({If("TITLE")}).CommandMarks.empty());
}

TEST_F(CompileScriptTest, LabelNames) {
  CompileResult result = Compile({Label("Start"), Disabled(Label("off")), GoTo("START"), Label("end")});
  EXPECT_TRUE(result.Valid()) << result.message;
  // LabelTable lists every label upper-cased in script order, including the disabled one.
  // BuildLabelTable pairs each name with its command index, so END sits at 3, after the GoTo at 2.
  EXPECT_EQ(result.LabelTable, (Lines{"START", "OFF", "END"}));
  EXPECT_EQ(BuildLabelTable(script), (LabelTable{{"START", 0}, {"OFF", 1}, {"END", 3}}));
}

TEST_F(CompileScriptTest, PredefinedNamesAndDeclarationsGoIntoTheStore) {
  TVariableManager store;
  store.Set("STALE", "1");
  StoreSymbols storeSymbols(store);
  script = testing::TestScript({Set("count"), {"Check Disk Space", {"$Free$", "C:\\"}}});
  ASSERT_TRUE(CompileScript(script, storeSymbols, check).Valid());
  Lines pairs;
  store.ExportPairs(pairs);
  Lines names;
  for (std::size_t i = 0; i < pairs.size(); i += 2) names.push_back(pairs[i]);
  // STALE is not among the 57 exported names, so compiling clears the store first. It then writes
  // 55 predefined names, from VORN_COMPRESSCACHE to LANGUAGE, followed by the declarations in
  // script order.
  ASSERT_EQ(names.size(), 55u + 2u);
  EXPECT_EQ(names.front(), "VORN_COMPRESSCACHE");
  EXPECT_EQ(names[54], "LANGUAGE");
  EXPECT_EQ(names[55], "COUNT");
  // Check Disk Space declares parameter 1 as written, so the reference keeps its dollar signs.
  EXPECT_EQ(names[56], "$FREE$");  // the text as written, upper-cased
  // Every exported value is empty: compiling declares names but assigns nothing.
  for (std::size_t i = 1; i < pairs.size(); i += 2) EXPECT_EQ(pairs[i], "");
}

TEST_F(CompileScriptTest, ShortPerCommandListsAreAnError) {
  // The file ended inside the flags: the second command has no flag line.
  script = ParseScript("If\r\nEnd\r\n$\r\n{1}\r\n{2}\r\n$\r\n$\r\n\r\n");
  // There are two commands but fewer flag lines, and CompileScript throws Error on that mismatch
  // instead of returning an index.
  EXPECT_THROW(CompileScript(script, symbols, check), Error);
}

TEST(SetVariableTargetTest, SplitsTheMarker) {
  struct Case {
    std::string parameter;
    std::string name;
    bool persistent;
  };
  const Case cases[] = {
      {"COUNT$VORN$VORN$TRUE", "COUNT", true},
      {"COUNT$VORN$VORN$FALSE", "COUNT", false},
      {"COUNT$VORN$VORN$true", "COUNT", false},
      {"COUNT$VORN$VORN$", "COUNT", false},
      {"COUNT", "COUNT", false},
      {"$COUNT$", "$COUNT$", false},
      {"$VORN$VORN$TRUE", "", true},
      {"A$VORN$VORN$B$VORN$VORN$TRUE", "A", false},
      {"", "", false},
  };
  // The name is the text before the first $VORN$VORN$. Persistent is true only when exactly TRUE
  // follows that marker. So in A$VORN$VORN$B$VORN$VORN$TRUE the tail after the first marker is not
  // TRUE, and persistent stays false.
  for (const auto& c : cases) {
    SetVariableTarget target = SplitPersistenceMarker(c.parameter);
    EXPECT_EQ(target.name, c.name) << c.parameter;
    EXPECT_EQ(target.persistent, c.persistent) << c.parameter;
  }
}

}  // namespace
}  // namespace zev
