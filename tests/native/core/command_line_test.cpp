/*
 * Tests three parts of command-line handling. ArgumentText drops the program path, quoted or not,
 * from the raw line. SplitCommandLine breaks text on whitespace; quotes group words and are then
 * removed. ParseCommandLine sets the silent and update flags, reads value switches and collects
 * name=value overrides. Each switch test starts with a program path, so the path-skipping rule
 * sits under all of them.
 */
#include "setup/core/command_line.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

using Strings = std::vector<std::string>;

TEST(CommandLineText, TakesWhatFollowsTheProgramPath) {
  struct Case {
    const char* commandLine;
    const char* text;
  } cases[] = {
      {R"("C:\Setup Files\setup.exe")", ""},
      {R"("C:\Setup Files\setup.exe" /s A=1)", "/s A=1"},
      {R"(C:\Setup\setup.exe)", ""},
      {R"(C:\Setup\setup.exe /s A=1)", "/s A=1"},
      {R"("C:\Setup\setup.exe"  /s)", " /s"},
      {R"("C:\unterminated)", R"(:\unterminated)"},
      {R"("C:\unterminated /s A=1)", R"(:\unterminated /s A=1)"},
      {R"(")", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ArgumentText(c.commandLine), c.text) << c.commandLine;
}

TEST(CommandLineSplit, QuotesGroupAndAreRemoved) {
  // The word x"y z"w becomes xy zw: quotes inside a word pull the space into it and vanish from
  // the result.
  EXPECT_EQ(SplitCommandLine(R"("C:\A B\setup.exe"  /s "target=C:\My Folder" x"y z"w)"),
            (Strings{R"(C:\A B\setup.exe)", "/s", R"(target=C:\My Folder)", "xy zw"}));
  // Tab, CR and LF separate arguments just as spaces do.
  EXPECT_EQ(SplitCommandLine("a\tb\r\nc"), (Strings{"a", "b", "c"}));
  EXPECT_TRUE(SplitCommandLine("   ").empty());
}

// Only /S, -s, /QN and -qn count, in any letter case. A longer word, an attached value, a missing
// or doubled prefix, or a bare /q do not. Silence also sets suppressStartupWindows, which /update
// sets on its own.
TEST(CommandLineSwitches, SilentOnlyForTheExactSwitches) {
  struct Case {
    const char* argument;
    bool silent;
  } cases[] = {{"/S", true},      {"-s", true},      {"/QN", true},   {"-qn", true},
               {"/silent", false}, {"s", false},     {"/s=1", false}, {"--s", false},
               {"/q", false},      {"/update", false}};
  for (const auto& c : cases) {
    auto settings = ParseCommandLine(std::string("setup.exe ") + c.argument);
    EXPECT_EQ(settings.silent, c.silent) << c.argument;
    EXPECT_EQ(settings.suppressStartupWindows, c.silent || std::string(c.argument) == "/update")
        << c.argument;
  }
}

TEST(CommandLineSwitches, UpdateHidesWindowsWithoutSilence) {
  for (const char* argument : {"/update", "-UPDATE", "/UpdateSetup", "-updatesetup"}) {
    auto settings = ParseCommandLine(std::string("setup.exe ") + argument);
    EXPECT_TRUE(settings.suppressStartupWindows) << argument;
    EXPECT_FALSE(settings.silent) << argument;
  }
  // /updates is not one of the accepted spellings, so the whole word must match.
  EXPECT_FALSE(ParseCommandLine("setup.exe /updates").suppressStartupWindows);
}

TEST(CommandLineSwitches, ValueSwitchesAreLowerCasedAndFirstWins) {
  auto settings = ParseCommandLine(
      R"(setup.exe /L=C:\Logs\Setup.txt -l=D:\second.txt /G=\\Srv\Policy\x.pol /m=C:\Sfx\Pack.EXE -P=E:\Media)");
  // Every value comes back lower-cased. The second -l is ignored because the first one already set
  // logPath.
  EXPECT_EQ(settings.logPath, R"(c:\logs\setup.txt)");
  EXPECT_EQ(settings.groupPolicyPath, R"(\\srv\policy\x.pol)");
  EXPECT_EQ(settings.selfExtractorPath, R"(c:\sfx\pack.exe)");
  EXPECT_EQ(settings.mediaFolderOverride, R"(e:\media)");

  // Position decides which value wins, not the prefix character: -l comes before /l and wins.
  EXPECT_EQ(ParseCommandLine("setup.exe -l=first.log /l=second.log").logPath, "first.log");
  EXPECT_EQ(ParseCommandLine("setup.exe").logPath, "");
  // The switch text may stand anywhere in the parameter; three characters are dropped.
  EXPECT_EQ(ParseCommandLine("setup.exe x/l=a.log").logPath, "=a.log");
}

TEST(CommandLineOverrides, NameValuePairsInOrder) {
  auto settings = ParseCommandLine(
      R"("C:\setup.exe" "target=C:\My Folder" /s -X=1 /Y=2 =orphan a=1 A=2 b==c)");
  // Each parameter with an = gives a pair: the upper-cased name, then the text after the first =.
  // So b==c gives B and =c, and =orphan gives an empty name. Switches such as -X=1 give no pair,
  // and the repeated a=1 A=2 are both kept in order.
  EXPECT_EQ(settings.overrides,
            (Strings{"TARGET", R"(C:\My Folder)", "", "orphan", "A", "1", "A", "2", "B", "=c"}));
  // settings.text is the line after the program path, with its quotes kept.
  EXPECT_EQ(settings.text, R"("target=C:\My Folder" /s -X=1 /Y=2 =orphan a=1 A=2 b==c)");
}

}  // namespace
}  // namespace zev
