/*
 * Tests how a script file becomes a ScriptLists, both through ReadScript on a simulated file
 * system and through ParseScript on text. FullParts describes a complete file part by part.
 * FileLines lays the parts out with a "$" after each list, and Join and Text turn the result into
 * text. Observed maps each part index to the ScriptLists member the reader fills, so expectations
 * can be compared part by part. The tests cover files cut short, what ends a list, where $DOLLAR$
 * is decoded, how media mode is parsed, case-insensitive plugin lookup and accessors that throw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "setup/script/script_lists.h"
#include "setup/platform/error.h"
#include "setup/platform/sim/sim_file_system.h"
#include "support/script_text.h"
#include "support/temp_folder.h"

namespace zev {
namespace {

// One part of the file: its lines and whether it is a list ended by "$".
struct FilePart {
  // The part's lines in file order, without the closing "$".
  std::vector<std::string> lines;
  // True when a "$" line follows the part. False for a fixed part, whose line count is fixed
  // instead.
  bool list;
};

// Every part with content of its own, in file order.
const std::vector<FilePart>& FullParts() {
  // The order must match Observed's switch and the reader's order of parts. The third part is one
  // parameter list holding two blocks, each opened by its command's id. The eleventh part, "2", is
  // the media mode.
  static const std::vector<FilePart> parts = {
      {{"Set Variable", "Display Dialog", "Comment"}, true},
      {{"{00000000-0000-0000-0000-000000000001}", "{00000000-0000-0000-0000-000000000002}",
        "{00000000-0000-0000-0000-000000000003}"},
       true},
      {{"{00000000-0000-0000-0000-000000000001}", "GREETING", "", "FALSE",
        "{00000000-0000-0000-0000-000000000002}", "Welcome", "WIZARD"},
       true},
      {{"", "", "C"}, true},
      {{"{7C1A2B3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}"}, false},
      {{"TX880 Driver"}, false},
      {{"Call DLL Function", "(Un)Install MSI Setup"}, true},
      {{"Corvane", "support@corvane.example", "https://help", "https://update", "Comments", "1.2.3"},
       false},
      {{"offline", "KEY1", "Audio Drivers", "KEY2"}, true},
      {{"", "OFFLINE\\", ""}, true},
      {{"2"}, false},
      {{"VORN-PREDEF-COMPONENT", "297472"}, true},
      {{"{8D2B3C4E-5F60-4B7C-9D8E-0F1A2B3C4D5E}"}, false},
      {{"offline", "TX880Asio.dll", "bin"}, true},
      {{"TRUE"}, false},
      {{"German"}, false},
      {{"0A1B2C3D", "1"}, true},
      {{"LOCMODE", "NEWONLY", "TITLE", "TX880"}, true},
  };
  return parts;
}

// What the reader made of part p, in the shape of FilePart::lines.
std::vector<std::string> Observed(const ScriptLists& s, std::size_t part) {
  const auto& info = s.productInformation;
  switch (part) {
    case 0: return s.CommandNames;
    case 1: return s.CommandIds;
    // All of the file's parameter lines form list 0 of ParameterLines.
    case 2: return s.ParameterLines.List(0);
    case 3: return s.CommandFlags;
    case 4: return {s.productCode};
    case 5: return {s.productTitle};
    case 6: return s.PluginCommands.Items();
    case 7: return {info.company, info.supportContact, info.helpLink, info.updateInfoLink,
                    info.comments, info.version};
    case 8: return s.WebMediaKeys;
    case 9: return s.CommandMedia;
    // Media mode is stored as an int, so it is compared as its decimal text.
    case 10: return {std::to_string(s.mediaMode)};
    case 11: return s.ComponentSizes;
    case 12: return {s.revisionCode};
    case 13: return s.MediaFiles;
    case 14: return {s.languageDialogFlag};
    case 15: return {s.defaultLanguage};
    case 16: return s.CommandHeaders;
    case 17: return s.CompilerVariables;
  }
  // Reached only for an index past the last case.
  ADD_FAILURE() << "no part " << part;
  return {};
}

// The shape of a script with nothing in it: empty lists, empty fixed lines.
std::vector<FilePart> EmptyParts() {
  // Lists become empty, while fixed parts keep their count of empty lines, so every later part
  // still starts where the reader expects it.
  std::vector<FilePart> parts;
  for (const auto& part : FullParts())
    parts.push_back({part.list ? std::vector<std::string>() : std::vector<std::string>(part.lines.size()),
                     part.list});
  return parts;
}

// The "$" after each list is added here, so FilePart::lines never holds it.
std::vector<std::string> FileLines(const std::vector<FilePart>& parts = FullParts()) {
  std::vector<std::string> lines;
  for (const auto& part : parts) {
    lines.insert(lines.end(), part.lines.begin(), part.lines.end());
    if (part.list) lines.push_back("$");
  }
  return lines;
}

// Writes only the first `count` lines, each followed by `eol`, so a count below the size cuts the
// file short.
std::string Join(const std::vector<std::string>& lines, std::size_t count, const char* eol) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += lines[i] + eol;
  return text;
}

std::string Text(const std::vector<FilePart>& parts) {
  auto lines = FileLines(parts);
  return Join(lines, lines.size(), "\r\n");
}

// Indexes into FullParts, and therefore into the file's order of parts.
constexpr std::size_t kNames = 0, kIds = 1, kPlugins = 6, kMediaMode = 10, kCompilerVariables = 17;

class ScriptReaderTest : public ::testing::Test {
 protected:
  // Goes through a real file in the simulated file system so that ReadScript's file handling is
  // also tested.
  ScriptLists Read(const std::string& content) {
    files.WriteText(path, content);
    return ReadScript(files, path);
  }

  testing::TempFolder host;
  // The simulated drive is backed by the temporary host folder, so every test starts with an empty
  // drive.
  sim::SimFileSystem files{host.path()};
  const std::string path = R"(C:\Temp\zev.tmp)";
};

TEST_F(ScriptReaderTest, ReadsEveryPartInOrder) {
  auto lines = FileLines();
  for (const char* eol : {"\r\n", "\n"}) {
    // The same file is read once with CR LF ends and once with LF ends.
    ScriptLists script = Read(Join(lines, lines.size(), eol));
    for (std::size_t p = 0; p < FullParts().size(); ++p)
      EXPECT_EQ(Observed(script, p), FullParts()[p].lines) << "part " << p + 1 << " eol " << eol[0];
    EXPECT_EQ(script.mediaMode, 2);
    // All parameter blocks come from one list, and the command count follows the names list.
    EXPECT_EQ(script.ParameterLines.Count(), 1u);
    EXPECT_EQ(script.CommandCount(), 3u);
    EXPECT_TRUE(script.LanguageDialogWanted());
  }
}

// Cut the file after every line: parts before the cut are whole, the part it falls in keeps
// what it got, and every later part is empty.
TEST_F(ScriptReaderTest, FileEndingEarlyEndsTheListAndEmptiesLaterParts) {
  auto lines = FileLines();
  for (std::size_t cut = 0; cut <= lines.size(); ++cut) {
    ScriptLists script = ParseScript(Join(lines, cut, "\r\n"));
    std::size_t start = 0;
    for (std::size_t p = 0; p < FullParts().size(); ++p) {
      const FilePart& part = FullParts()[p];
      // `got` is how many of this part's lines lie before the cut. For example, with a cut of 5,
      // the names part (three lines plus "$", start 0) gets 3 and the ids part (start 4) gets 1.
      // Later parts start past 5 and get 0.
      std::size_t got = cut > start ? std::min(cut - start, part.lines.size()) : 0;
      std::vector<std::string> expected(part.lines.begin(), part.lines.begin() + got);
      if (!part.list) expected.resize(part.lines.size(), p == 10 ? "0" : "");
      EXPECT_EQ(Observed(script, p), expected) << "cut after " << cut << " lines, part " << p + 1;
      start += part.lines.size() + (part.list ? 1 : 0);
    }
  }
}

TEST_F(ScriptReaderTest, LastLineWithoutLineEndIsRead) {
  ScriptLists script = ParseScript("If\r\nEnd");
  EXPECT_EQ(script.CommandNames, (std::vector<std::string>{"If", "End"}));
  EXPECT_TRUE(script.CommandIds.empty());
}

TEST_F(ScriptReaderTest, OnlyAWholeDollarLineEndsAList) {
  // A line that only holds "$" among other characters (" $", "$ ", "$$") and the empty line stay
  // list entries. Only the exact line "$" ends the list.
  ScriptLists script = ParseScript("A\r\n $\r\n$ \r\n$$\r\n\r\n$\r\nB\r\n$\r\n");
  EXPECT_EQ(script.CommandNames, (std::vector<std::string>{"A", " $", "$ ", "$$", ""}));
  EXPECT_EQ(script.CommandIds, (std::vector<std::string>{"B"}));
}

TEST_F(ScriptReaderTest, DollarWordsInParameterLinesBecomeADollar) {
  struct Case {
    std::string line;
    std::string read;
  };
  // Only a whole parameter line equal to $DOLLAR$ or $WILD_DOLLAR$, in that exact case, becomes
  // "$". With a prefix, a suffix, a repeat or lower case, the line stays as written.
  const Case cases[] = {
      {"$DOLLAR$", "$"},           {"$WILD_DOLLAR$", "$"},       {"x$DOLLAR$", "x$DOLLAR$"},
      {"$DOLLAR$ ", "$DOLLAR$ "},  {"$dollar$", "$dollar$"},     {"$DOLLAR$$DOLLAR$", "$DOLLAR$$DOLLAR$"},
      {"$WILD_DOLLAR$x", "$WILD_DOLLAR$x"},
  };
  for (const auto& c : cases) {
    ScriptLists script = testing::TestScript({{"Set Variable", {"NAME", c.line}}});
    // Parameter 1 is NAME, so parameter 2 is the line under test.
    EXPECT_EQ(script.GetParameter(0, 2), c.read) << c.line;
  }
}

TEST_F(ScriptReaderTest, DollarWordsElsewhereStayAsWritten) {
  auto parts = EmptyParts();
  parts[kNames].lines = {"$DOLLAR$"};
  parts[kIds].lines = {"$WILD_DOLLAR$"};
  parts[kCompilerVariables].lines = {"NAME", "$DOLLAR$"};
  ScriptLists script = ParseScript(Text(parts));
  EXPECT_EQ(script.CommandNames, (std::vector<std::string>{"$DOLLAR$"}));
  EXPECT_EQ(script.CommandIds, (std::vector<std::string>{"$WILD_DOLLAR$"}));
  EXPECT_EQ(script.CompilerVariables, (std::vector<std::string>{"NAME", "$DOLLAR$"}));
}

TEST_F(ScriptReaderTest, MediaModeIsADecimalNumberOrZero) {
  struct Case {
    std::string line;
    int mode;
  };
  // Accepted values are an optional single sign followed by decimal digits. Spaces, hex, a doubled
  // sign, or a value too large for an int all give 0, as does an empty line.
  const Case cases[] = {{"1", 1}, {"3", 3}, {"+2", 2}, {"-1", -1}, {"", 0}, {"two", 0},
                        {" 2", 0}, {"2 ", 0}, {"0x2", 0}, {"+-2", 0}, {"99999999999", 0}};
  for (const auto& c : cases) {
    auto parts = EmptyParts();
    parts[kMediaMode].lines = {c.line};
    EXPECT_EQ(ParseScript(Text(parts)).mediaMode, c.mode) << '"' << c.line << '"';
  }
}

TEST_F(ScriptReaderTest, LanguageDialogOnlyForExactlyTrue) {
  for (const auto& [flag, wanted] :
       std::vector<std::pair<std::string, bool>>{{"TRUE", true}, {"True", false}, {"-1", false}, {"", false}}) {
    // The flag is set directly on an empty ScriptLists, since LanguageDialogWanted looks at
    // nothing else.
    ScriptLists script;
    script.languageDialogFlag = flag;
    EXPECT_EQ(script.LanguageDialogWanted(), wanted) << flag;
  }
}

TEST_F(ScriptReaderTest, PluginCommandsAreFoundIgnoringCase) {
  auto parts = EmptyParts();
  parts[kPlugins].lines = {"Call DLL Function", "(Un)Install MSI Setup"};
  ScriptLists script = ParseScript(Text(parts));
  // Matching compares whole names without regard to case. A prefix or an empty name never matches,
  // and IndexOf gives the matching entry's position.
  EXPECT_TRUE(script.IsPluginCommand("call dll function"));
  EXPECT_TRUE(script.IsPluginCommand("(UN)INSTALL MSI SETUP"));
  EXPECT_FALSE(script.IsPluginCommand("Call DLL"));
  EXPECT_FALSE(script.IsPluginCommand(""));
  EXPECT_EQ(script.PluginCommands.IndexOf("CALL DLL FUNCTION"), 0u);
}

TEST_F(ScriptReaderTest, PerCommandLookupPastTheEndThrows) {
  // The file ended inside part 2: one command has no identifier and no flag.
  ScriptLists script = ParseScript("If\r\nEnd\r\n$\r\n{ID}\r\n");
  EXPECT_EQ(script.CommandId(0), "{ID}");
  EXPECT_THROW(script.CommandId(1), Error);
  EXPECT_THROW(script.CommandFlag(0), Error);
  EXPECT_THROW(script.CommandMediaOf(0), Error);
  EXPECT_THROW(script.CommandName(2), Error);
  EXPECT_THROW(script.GetParameter(1, 0), Error);
  EXPECT_EQ(script.GetParameter(0, 0), "");  // no parameter block
}

TEST_F(ScriptReaderTest, MissingFileThrows) {
  // A missing file is an Error, not an empty script.
  EXPECT_THROW(ReadScript(files, R"(C:\Temp\none.tmp)"), Error);
}

}  // namespace
}  // namespace zev
