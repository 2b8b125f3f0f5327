// zevc check: each message of the engine's compile pass, put at the source line of the command.
#include "tools/zevc/source_check.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace zevc {
namespace {

// Source of a package line, then one paragraph per command, each with a comment line first so
// that heading lines and paragraph numbers differ.
struct Script {
  std::string source = "[package]\ntitle: Check\n";
  std::vector<std::size_t> headings;

  // Builds the source text and records, for each paragraph, the 1-based line of its first line,
  // which is the command heading.
  Script(std::initializer_list<std::string> paragraphs) {
    // line holds the last line written so far.
    std::size_t line = 2;
    for (const auto& paragraph : paragraphs) {
      // Each paragraph is a blank line, a comment line and then the paragraph itself, so its
      // heading sits three lines past the previous last line.
      source += "\n# step\n" + paragraph + "\n";
      line += 3;
      headings.push_back(line);
      // Adds the paragraph's own line breaks: ifTitle has three, so as the first paragraph its
      // heading is 5, it ends at 8, and the next heading is 11.
      for (char c : paragraph) line += c == '\n';
    }
  }
};

TEST(CheckTest, EachCompilePassMessageAtItsCommand) {
  struct Case {
    Script script;
    std::size_t offending;  // paragraph index; -1: the script as a whole
    std::string message;
  };
  constexpr std::size_t kWhole = static_cast<std::size_t>(-1);
  // A complete If heading with its parameters, reused by the cases that test block nesting.
  const std::string ifTitle = "If\n  variable: TITLE\n  operator: 0\n  value: x";
  // Each script must fail with exactly this message; the cases with Start and START expect a
  // redefinition, so label names are compared regardless of letter case.
  const Case cases[] = {
      {{ifTitle, "Label\n  label: Inside", "End"}, 1, "LABEL statements cannot be nested inside loops/conditionals"},
      {{ifTitle, ifTitle, "End"}, kWhole, "Insufficient END statements"},
      {{ifTitle, "End", "End"}, kWhole, "Too many END statements"},
      {{"Label\n  label: Start", "Label\n  label: START"}, 1, "LABEL re-defined: START"},
      {{"Label\n  label: Start", "GoTo Label\n  label: Finish"}, 1, "LABEL undefined: Finish"},
      {{"If\n  variable:\n  operator: 0\n  value: x", "End"}, 0, "Variable required"},
      {{"Is MSI Setup Installed\n  product-code: {P}\n  result:"}, 0, "Variable required"},
      {{"Check Disk Space\n  1:\n  2: C:\\"}, 0, "Variable required"},
      {{"Find All Files\n  1: C:\\\n  2: *.*\n  3: FALSE\n  4:"}, 0, "Variable required"},
      {{"If\n  variable: LATER\n  operator: 0\n  value: x", "End", "Set Variable\n  variable: LATER\n  value: 1"}, 0,
       "Variable not defined: LATER"},
      {{"Convert Path\n  1: UNKNOWN\n  2: 0"}, 0, "Variable not defined: UNKNOWN"},
      {{"Display Dialog\n  dialog:\n  result: WIZARD"}, 0, "Dialog name not specified"},
      {{"Display Dialog\n  dialog: welcome\n  result: WIZARD\n  3: TRUE\n  4: $NOSKIP$"}, 0,
       "Variable not defined: $NOSKIP$"},
      {{"Web Media Block\n  media-name: a/b\n  url: https://x"}, 0, "Web Media Block name must be a legal file name"},
      {{"Web Media Block\n  media-name: drivers\n  url:"}, 0, "Web Media Block must have at least one download URL"},
      {{"Delete Files\n  file-mask: *.tmp\n  2: x\n  3: FALSE\n  4: FALSE"}, 0,
       "At least one delete mode must be selected"},
      {{"Install Files\n  1: a.dll\n  2: OFFLINE\\\n  target-folder:"}, 0,
       "A target folder must be specified for files that are being installed. The value $TARGETDIR$ "
       "represents the destination folder chosen by the user."},
      {{"Evaluate Expression\n  expression: \"a\" = \n  result: R"}, 0,
       "Syntax error in expression. Please review the help topic \"Evaluate Expression\" for the correct syntax."},
      {{"Wizard Loop", "Display Dialog\n  dialog: a\n  result: WIZARD\n  3: TRUE\n  4:",
        "Set Variable\n  variable: X\n  value: 1", "End"},
       2, "Statements other than DISPLAY DIALOG not allowed inside WIZARD LOOP"},
  };
  for (const auto& c : cases) {
    // ReadSource parses the text, and CheckSource runs the compile-pass checks on it and returns
    // pass, message and line.
    CheckReport report = CheckSource(ReadSource(c.script.source));
    EXPECT_FALSE(report.passed) << c.script.source;
    EXPECT_EQ(report.message, c.message) << c.script.source;
    EXPECT_EQ(report.line, c.offending == kWhole ? 0 : c.script.headings[c.offending]) << c.script.source;
  }
}

TEST(CheckTest, ScriptsThatPass) {
  // The empty initializer list gives a script of just the package lines, which must pass.
  const Script scripts[] = {
      {},
      {"Set Variable\n  variable: COUNT$VORN$VORN$TRUE\n  value: 1", "Wizard Loop",
       "Display Dialog\n  dialog: a\n  result: WIZARD\n  3: TRUE\n  4:", "Comment\n  text: fine", "End",
       "Label\n  label: Done", "GoTo Label\n  label: done", "Evaluate Expression\n  expression: \"a\" = \"b\"\n  result: R"},
      // A disabled label leaves its name free, a disabled opener needs no End.
      {"Label\n  label: L\n  disabled: yes", "Label\n  label: L", "If\n  disabled: yes\n  variable: Q\n  3: x"},
  };
  // The message is printed with the source so that an unexpected failure shows why it failed.
  for (const auto& script : scripts) {
    CheckReport report = CheckSource(ReadSource(script.source));
    EXPECT_TRUE(report.passed) << script.source << report.message;
  }
}

// A script cut short reads a parameter past the end of the parameter lines.
TEST(CheckTest, ParameterPastTheEndIsReportedForTheScript) {
  // The only numbered parameter line is 1, so the third parameter that Install Files reads lies
  // beyond the parameter lines.
  CheckReport report = CheckSource(ReadSource("Install Files\n  header: none\n  1: a.dll\n"));
  EXPECT_FALSE(report.passed);
  EXPECT_EQ(report.line, 0u);
  EXPECT_EQ(report.message, "Parameter 3 of command 1 lies past the end of the script's parameter lines");
}

}  // namespace
}  // namespace zevc
