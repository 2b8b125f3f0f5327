#include "setup/commands/string_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>

#include "command_harness.h"

namespace zev {
namespace {

using testing::CommandHarness;
using testing::SetVar;

// The compile pass refuses an in-place command on an undeclared name; a Set Variable that is
// jumped over declares the name without creating the variable.
std::vector<ScriptCommand> DeclaredOnly(const std::string& name) {
  return {{"GoTo Label", {"declared"}}, SetVar(name, ""), {"Label", {"declared"}}};
}

// The variables' names as first created.
std::vector<std::string> Names(CommandHarness& h) {
  std::vector<std::string> names;
  const auto pairs = h.Pairs();
  for (std::size_t i = 0; i < pairs.size(); i += 2) names.push_back(pairs[i]);
  return names;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<ScriptCommand> Then(std::vector<ScriptCommand> first, const ScriptCommand& command) {
  first.push_back(command);
  return first;
}

// Runs the commands on a fresh machine prepared by setUp and gives the named variable's value.
struct Outcome {
  std::string value;
  bool exists = false;
  bool failed = false;
};

Outcome RunFor(const std::string& name, const std::vector<ScriptCommand>& commands,
               const std::function<void(sim::SimFileSystem&)>& setUp = {}) {
  CommandHarness h;
  if (setUp) setUp(h.machine.files);
  h.Run(commands);
  return {h.Value(name), h.Exists(name), h.RuntimeErrorShown()};
}

// An in-place command on V: V is set to value, the commands between run, then the command
// with V and its argument leaves result in V.
struct InPlaceCase {
  const char* value;
  const char* argument;
  const char* result;
};

void ExpectInPlace(const std::string& command, std::span<const InPlaceCase> cases,
                   const std::vector<ScriptCommand>& between = {},
                   const std::function<void(sim::SimFileSystem&)>& setUp = {}) {
  for (const InPlaceCase& c : cases) {
    SCOPED_TRACE(command + ": " + c.value + " | " + c.argument);
    std::vector<ScriptCommand> script{SetVar("V", c.value)};
    script.insert(script.end(), between.begin(), between.end());
    script.push_back({command, {"V", c.argument}});
    const Outcome out = RunFor("V", script, setUp);
    ASSERT_FALSE(out.failed);
    EXPECT_EQ(out.value, c.result);
  }
}

TEST(ParseStringTest, SplitsByEachModeWithTrimAndCase) {
  struct Case {
    const char* text;
    const char* delimiter;
    const char* mode;
    const char* trim;
    const char* ignoreCase;
    const char* left;
    const char* right;
  } cases[] = {
      {"4.1.2", ".", "0", "FALSE", "FALSE", "4", "1.2"},
      {"4.1.2", ".", "1", "FALSE", "FALSE", "4.1", "2"},
      {"4.1.2", "3", "2", "FALSE", "FALSE", "4.1", ".2"},
      {"4.1.2", "2", "3", "FALSE", "FALSE", "4.1", ".2"},
      // A delimiter of several characters is cut out whole.
      {"key==value==x", "==", "0", "FALSE", "FALSE", "key", "value==x"},
      {"key==value==x", "==", "1", "FALSE", "FALSE", "key==value", "x"},
      // Missing: mode 0 keeps the text on the left, mode 1 on the right.
      {"no delimiter", ";", "0", "FALSE", "FALSE", "no delimiter", ""},
      {"no delimiter", ";", "1", "FALSE", "FALSE", "", "no delimiter"},
      {"", ";", "0", "FALSE", "FALSE", "", ""},
      {"", ";", "1", "FALSE", "FALSE", "", ""},
      // An empty delimiter is never found.
      {"abc", "", "0", "FALSE", "FALSE", "abc", ""},
      {"abc", "", "1", "FALSE", "FALSE", "", "abc"},
      // Delimiter at either end.
      {";abc;", ";", "0", "FALSE", "FALSE", "", "abc;"},
      {";abc;", ";", "1", "FALSE", "FALSE", ";abc", ""},
      {";", ";", "0", "FALSE", "FALSE", "", ""},
      // Letter case: found only when ignored, accented letters included; the parts keep theirs.
      {"OneSEPtwo", "sep", "0", "FALSE", "FALSE", "OneSEPtwo", ""},
      {"OneSEPtwo", "sep", "0", "FALSE", "TRUE", "One", "two"},
      {"a\xC9" "b\xC9" "c", "\xE9", "1", "FALSE", "TRUE", "a\xC9" "b", "c"},
      // Trim takes blanks and control characters off both ends of each part, nothing inside.
      {" \tleft side , right side\x1F\x01", ",", "0", "TRUE", "FALSE", "left side", "right side"},
      {" \tleft side , right side\x1F\x01", ",", "0", "FALSE", "FALSE", " \tleft side ", " right side\x1F\x01"},
      {"  padded  ", "4", "2", "TRUE", "FALSE", "pa", "dded"},
      {"\xA0nbsp", "x", "0", "TRUE", "FALSE", "\xA0nbsp", ""},
      // Counts: none, all, more than all, negative, the whole length in mode 3, not a number.
      {"abcdef", "0", "2", "FALSE", "FALSE", "", "abcdef"},
      {"abcdef", "6", "2", "FALSE", "FALSE", "abcdef", ""},
      {"abcdef", "9", "2", "FALSE", "FALSE", "abcdef", ""},
      {"abcdef", "-1", "2", "FALSE", "FALSE", "", "abcdef"},
      {"abcdef", "0", "3", "FALSE", "FALSE", "abcdef", ""},
      {"abcdef", "5", "3", "FALSE", "FALSE", "a", "bcdef"},
      {"abcdef", "6", "3", "FALSE", "FALSE", "", ""},
      {"abcdef", "9", "3", "FALSE", "FALSE", "", "abcdef"},
      {"abcdef", "two", "2", "FALSE", "FALSE", "", ""},
      {"abcdef", "", "3", "FALSE", "FALSE", "", ""},
      {"abcdef", "c", "4", "FALSE", "FALSE", "", ""},
      // Both parameters are paths: doubled backslashes collapse before the split, except a
      // leading pair, so a doubled backslash as delimiter is never found.
      {R"(C:\\dir\\file)", R"(\)", "1", "FALSE", "FALSE", R"(C:\dir)", "file"},
      {R"(C:\\dir\\file)", R"(\\)", "1", "FALSE", "FALSE", "", R"(C:\dir\file)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " | " + c.delimiter + " | mode " + c.mode + " trim " + c.trim +
                 " case " + c.ignoreCase);
    CommandHarness h;
    h.Run({SetVar("LEFT", "old"), SetVar("RIGHT", "old"),
           {"Parse String", {c.text, c.delimiter, "LEFT", "RIGHT", c.mode, c.trim, c.ignoreCase}}});
    ASSERT_FALSE(h.RuntimeErrorShown());
    EXPECT_EQ(h.Value("LEFT"), c.left);
    EXPECT_EQ(h.Value("RIGHT"), c.right);
  }
}

TEST(ParseStringTest, ResultNamesAreOptionalAndCreatedBeforeTheTextIsExpanded) {
  CommandHarness h;
  h.Run({SetVar("TEXT", "a-b"),
         {"Parse String", {"$TEXT$", "-", "", "right", "0", "FALSE", "FALSE"}},
         // The left variable exists (empty) by the time the text naming it is expanded.
         {"Parse String", {"x$NEWLEFT$y-z", "-", "newleft", "", "0", "FALSE", "FALSE"}}});
  ASSERT_FALSE(h.RuntimeErrorShown());
  EXPECT_EQ(h.Value("RIGHT"), "b");
  EXPECT_EQ(h.Value("NEWLEFT"), "xy");
  const auto names = Names(h);
  EXPECT_TRUE(Has(names, "NEWLEFT")) << "created upper-cased";
  EXPECT_FALSE(Has(names, "")) << "an empty name stores nothing";
}

TEST(ParseStringTest, AModeThatIsNoNumberIsARuntimeError) {
  EXPECT_TRUE(RunFor("LEFT", {{"Parse String", {"a-b", "-", "LEFT", "RIGHT", "first", "FALSE", "FALSE"}}}).failed);
}

TEST(ReplaceStringTest, ReplacesFirstOrEveryOccurrenceFromTheLeft) {
  struct Case {
    const char* value;
    const char* find;
    const char* replacement;
    const char* ignoreCase;
    const char* all;
    const char* result;
  } cases[] = {
      {"one two one", "one", "1", "FALSE", "FALSE", "1 two one"},
      {"one two one", "one", "1", "FALSE", "TRUE", "1 two 1"},
      {"One two one", "one", "1", "FALSE", "FALSE", "One two 1"},
      {"One two ONE", "one", "1", "TRUE", "TRUE", "1 two 1"},
      {"\xC4rger \xE4rger", "\xE4RGER", "x", "TRUE", "TRUE", "x x"},
      // Overlapping matches: the scan goes on after each replacement.
      {"aaa", "aa", "b", "FALSE", "TRUE", "ba"},
      {"aaaa", "aa", "b", "FALSE", "TRUE", "bb"},
      // A replacement holding the find text is not scanned again.
      {"a-a", "a", "aa", "FALSE", "TRUE", "aa-aa"},
      {"abc", "abc", "", "FALSE", "TRUE", ""},
      // Nothing to find: the value stays.
      {"abc", "x", "y", "TRUE", "TRUE", "abc"},
      {"abc", "", "y", "TRUE", "TRUE", "abc"},
      {"", "a", "y", "FALSE", "TRUE", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " | " + c.find + " -> " + c.replacement + " case " + c.ignoreCase +
                 " all " + c.all);
    const Outcome out = RunFor("VALUE", {SetVar("VALUE", c.value),
                                         {"Replace String", {"VALUE", c.find, c.replacement, c.ignoreCase, c.all}}});
    ASSERT_FALSE(out.failed);
    EXPECT_EQ(out.value, c.result);
  }
}

TEST(ReplaceStringTest, WorksOnTheValueAsStoredWithExpandedFindAndReplacement) {
  CommandHarness h;
  // PRICE is unknown while VALUE is set, so VALUE holds the reference; it is not expanded now.
  h.Run({SetVar("VALUE", "cost: $PRICE$"), SetVar("PRICE", "5"), SetVar("FROM", "cost"), SetVar("TO", "price"),
         {"Replace String", {"VALUE", "$FROM$", "$TO$", "FALSE", "TRUE"}}});
  ASSERT_FALSE(h.RuntimeErrorShown());
  EXPECT_EQ(h.Value("VALUE"), "price: $PRICE$");
}

TEST(ReplaceStringTest, AMissingVariableIsSetInTheScriptsSpelling) {
  CommandHarness h;
  h.Run(Then(DeclaredOnly("CREATED"), {"Replace String", {"created", "x", "y", "FALSE", "TRUE"}}));
  ASSERT_FALSE(h.RuntimeErrorShown());
  EXPECT_TRUE(Has(Names(h), "created"));
  EXPECT_EQ(h.Value("CREATED"), "");
}

TEST(StringExtractPathTest, GivesEachPartOfDriveUncRelativeAndFolderPaths) {
  struct Case {
    const char* path;
    const char* parts[7];
  } cases[] = {
      {R"(C:\dir\file.tar.gz)",
       {"file.tar.gz", "file.tar", "gz", R"(C:\dir\)", R"(C:\)", R"(C:\)", R"(C:\dir\file.tar.gz)"}},
      {R"(C:\a\b\c.txt)", {"c.txt", "c", "txt", R"(C:\a\b\)", R"(C:\a\)", R"(C:\)", R"(C:\a\b\c.txt)"}},
      {R"(C:\file.txt)", {"file.txt", "file", "txt", R"(C:\)", R"(C:\)", R"(C:\)", R"(C:\file.txt)"}},
      // A trailing backslash names a folder: no file name.
      {R"(C:\a\b\)", {"", "", "", R"(C:\a\b\)", R"(C:\a\)", R"(C:\)", R"(C:\a\b\)"}},
      {R"(\\server\share\dir\file.txt)",
       {"file.txt", "file", "txt", R"(\\server\share\dir\)", R"(\\server\share\)", R"(\\server\share\)",
        R"(\server\share\dir\file.txt)"}},
      {R"(\\server\share\file.txt)",
       {"file.txt", "file", "txt", R"(\\server\share\)", R"(\\server\share\)", R"(\\server\share\)",
        R"(\server\share\file.txt)"}},
      {R"(\\server\share)", {"share", "share", "", R"(\\server\)", R"(\\server\share\)", R"(\\server\share\)",
                             R"(\server\share)"}},
      {R"(dir\sub\file.txt)", {"file.txt", "file", "txt", R"(dir\sub\)", R"(dir\)", "", R"(dir\sub\file.txt)"}},
      {"file", {"file", "file", "", "", "", "", "file"}},
      {".profile", {".profile", "", "profile", "", "", "", ".profile"}},
      {R"(C:\dir.d\noext)", {"noext", "noext", "", R"(C:\dir.d\)", R"(C:\)", R"(C:\)", R"(C:\dir.d\noext)"}},
      {"C:", {"", "", "", "C:", "C:", R"(C:\)", "C:"}},
      {"", {"", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    for (int part = 0; part < 7; ++part) {
      SCOPED_TRACE(std::string(c.path) + " part " + std::to_string(part));
      const Outcome out =
          RunFor("P", {SetVar("P", c.path), {"Extract Path", {"P", std::to_string(part)}}});
      ASSERT_FALSE(out.failed);
      EXPECT_EQ(out.value, c.parts[part]);
    }
  }
}

TEST(StringExtractPathTest, TakesTheValueThroughExpandPath) {
  // DIR is unknown while V is set, so V keeps the reference.
  const InPlaceCase cases[] = {
      {R"($DIR$\setup.exe)", "3", R"(C:\Program Files\App\)"},
      {R"($DIR$\setup.exe)", "6", R"(C:\Program Files\App\setup.exe)"},
      // Any other part leaves the variable as it was, unexpanded.
      {R"($DIR$\\setup.exe)", "7", R"($DIR$\\setup.exe)"},
      {R"($DIR$\\setup.exe)", "-1", R"($DIR$\\setup.exe)"},
  };
  ExpectInPlace("Extract Path", cases, {SetVar("DIR", R"(C:\Program Files\App\)")});
}

TEST(StringConvertCaseTest, UsesTheWesternAnsiLetters) {
  const InPlaceCase cases[] = {
      {"Mixed Case 123", "TRUE", "MIXED CASE 123"},
      {"Mixed Case 123", "FALSE", "mixed case 123"},
      // Accented letters, OE, S and Z with caron and Y with diaeresis change; sharp s, micro
      // sign, the multiplication and division signs do not.
      {"\xE4\xF6\xFC\xE9\xFE\x9C\x9A\x9E\xFF\xDF\xB5\xD7\xF7", "TRUE",
       "\xC4\xD6\xDC\xC9\xDE\x8C\x8A\x8E\x9F\xDF\xB5\xD7\xF7"},
      {"\xC4\xD6\xDC\xC9\xDE\x8C\x8A\x8E\x9F\xDF\xB5\xD7\xF7", "FALSE",
       "\xE4\xF6\xFC\xE9\xFE\x9C\x9A\x9E\xFF\xDF\xB5\xD7\xF7"},
      // The value is a path: doubled backslashes collapse.
      {R"(C:\\Dir)", "FALSE", R"(c:\dir)"},
  };
  ExpectInPlace("Convert Case", cases);
}

void MakeLongNames(sim::SimFileSystem& files) {
  files.WriteText(R"(C:\Program Files\Common Files\Readme File.txt)", "x");
  files.CreateFolders(R"(C:\Program Files (x86))");
  files.WriteText(R"(C:\Windows\notepad.exe)", "x");
}

TEST(StringConvertPathTest, GivesTheShortOrTheLongForm) {
  const InPlaceCase cases[] = {
      {R"(C:\Program Files\Common Files\Readme File.txt)", "TRUE", R"(C:\PROGRA~1\COMMON~1\README~1.TXT)"},
      {R"(C:\Program Files (x86)\)", "TRUE", R"(C:\PROGRA~2\)"},
      // Names that fit 8.3 stay as written.
      {R"(c:\windows\NOTEPAD.EXE)", "TRUE", R"(c:\windows\NOTEPAD.EXE)"},
      {R"(C:\Program Files\missing.txt)", "TRUE", ""},
      {R"(c:\program files\common files\readme file.txt)", "FALSE",
       R"(c:\Program Files\Common Files\Readme File.txt)"},
      {R"(C:\PROGRA~1\common~1\README~1.TXT)", "FALSE", R"(C:\Program Files\Common Files\Readme File.txt)"},
      {R"(C:\progra~2)", "FALSE", R"(C:\Program Files (x86))"},
      {R"(c:\WINDOWS\)", "FALSE", R"(c:\Windows\)"},
      // The first component not found ends the conversion; the rest stays as written.
      {R"(c:\program files\MISSING\readme file.txt)", "FALSE", R"(c:\Program Files\MISSING\readme file.txt)"},
      {R"(c:\windows\notepad.exe\more)", "FALSE", R"(c:\Windows\notepad.exe\more)"},
      {R"(c:\win*\notepad.exe)", "FALSE", R"(c:\win*\notepad.exe)"},
      {R"(\\server\share\file)", "FALSE", R"(\\server\share\file)"},
      {"", "FALSE", ""},
      // Relative paths start in the current folder, C:\.
      {R"(windows\notepad.EXE)", "FALSE", R"(Windows\notepad.exe)"},
  };
  ExpectInPlace("Convert Path", cases, {}, MakeLongNames);
}

TEST(StringFileFolderExistsTest, TellsFilesAndFoldersApart) {
  struct Case {
    const char* path;
    const char* file;
    const char* result;
  } cases[] = {
      {R"($DIR$\notepad.exe)", "TRUE", "TRUE"},
      {R"($DIR$\notepad.exe)", "FALSE", "FALSE"},
      {R"($DIR$)", "FALSE", "TRUE"},
      {R"($DIR$)", "TRUE", "FALSE"},
      {R"(C:\WINDOWS\\NOTEPAD.EXE)", "TRUE", "TRUE"},
      {R"(C:\Windows\missing.exe)", "TRUE", "FALSE"},
      {R"(C:\Missing)", "FALSE", "FALSE"},
      {"", "FALSE", "FALSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " file " + c.file);
    const Outcome out = RunFor("FOUND", {SetVar("DIR", R"(C:\Windows)"), {"Does File/Folder Exist", {"FOUND", c.path, c.file}}},
                               MakeLongNames);
    ASSERT_FALSE(out.failed);
    EXPECT_EQ(out.value, c.result);
  }
}

TEST(StringCommandsTest, InPlaceResultsAreCreatedUpperCasedWhenMissing) {
  const ScriptCommand commands[] = {
      {"Extract Path", {"fresh", "0"}},
      {"Convert Path", {"fresh", "FALSE"}},
      {"Convert Case", {"fresh", "TRUE"}},
      {"Does File/Folder Exist", {"fresh", R"(C:\)", "FALSE"}},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.name);
    CommandHarness h;
    h.Run(Then(DeclaredOnly("fresh"), command));
    ASSERT_FALSE(h.RuntimeErrorShown());
    EXPECT_TRUE(Has(Names(h), "FRESH"));
  }
}

}  // namespace
}  // namespace zev
