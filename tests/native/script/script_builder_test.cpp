/*
 * Checks the script builder, which turns a ScriptDocument (header fields plus command records)
 * into script text where each command is spread across several "$"-ended lists: names,
 * identifiers, parameter blocks, flags and media. BuildText's output is compared byte for byte in
 * both line-end modes, then read back with ParseScript to confirm the engine sees the same
 * commands. Raw parts set on a document must replace what would be built. Generated identifiers
 * must be well-formed and derived from a command's position and content. SmallDocument supplies
 * the shared fixture.
 */
#include "setup/script/script_builder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace zev {
namespace {

// Fills every header field and four commands, each a case the builder handles differently: a
// parameter that is a lone "$", a command with no parameters, a disabled command with its own
// media and header, and a disabled "If" marked as an empty block with a flag.
ScriptDocument SmallDocument() {
  ScriptDocument document;
  document.header.productCode = "{P}";
  document.header.productTitle = "Title";
  document.header.pluginCommands = {"Call DLL Function"};
  document.header.productInformation = {"Co", "Support", "Help", "Update", "Note", "1.0"};
  document.header.webMediaKeys = {{"offline", "KEY"}};
  document.header.mediaMode = "2";
  document.header.componentSizes = {{"VORN-PREDEF-COMPONENT", "10"}};
  document.header.revisionCode = "{R}";
  document.header.mediaFiles = {{"offline", "a.dll", "bin"}};
  document.header.languageDialogFlag = "TRUE";
  document.header.defaultLanguage = "German";
  document.header.compilerVariables = {{"TITLE", "T"}};
  // Going by the expected text below, the disabled "Install Files" is written under the name
  // "Comment" with flag "C", while "If" keeps its name and given flag, and emptyBlock gives it a
  // block made of its id line alone.
  document.commands = {
      {.name = "Set Variable", .parameters = {"A", "$"}, .id = "{1}"},
      {.name = "End", .id = "{2}"},
      {.name = "Install Files", .parameters = {"x"}, .disabled = true, .id = "{3}", .media = "OFFLINE\\",
       .header = "0A1B2C3D"},
      {.name = "If", .disabled = true, .flag = "C", .id = "{4}", .emptyBlock = true},
  };
  return document;
}

TEST(ScriptBuilderTest, WritesTheAuthoringToolsForm) {
  // The lists come in file order: names, ids, the parameter blocks (each opened by its command's
  // id, with "$" written as $DOLLAR$), then the flags and the header parts. The media list has one
  // line per command, and only the third command's line is filled.
  const std::string expected =
      "Set Variable\nEnd\nComment\nIf\n$\n"
      "{1}\n{2}\n{3}\n{4}\n$\n"
      "{1}\nA\n$DOLLAR$\n{3}\nx\n{4}\n$\n"  // a lone "$" parameter, no block for "End"
      "\n\nC\nC\n$\n"
      "{P}\nTitle\nCall DLL Function\n$\nCo\nSupport\nHelp\nUpdate\nNote\n1.0\n"
      "offline\nKEY\n$\n\n\nOFFLINE\\\n\n$\n2\nVORN-PREDEF-COMPONENT\n10\n$\n{R}\n"
      "offline\na.dll\nbin\n$\nTRUE\nGerman\n0A1B2C3D\n2\n$\nTITLE\nT\n$\n";
  ScriptDocument document = SmallDocument();
  document.lineEnd = LineEnd::Lf;
  EXPECT_EQ(BuildText(document), expected);

  document.lineEnd = LineEnd::CrLf;
  std::string crlf;
  // The CR LF form is made by swapping each LF, so the two modes may differ only in their line
  // ends.
  for (char c : expected) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(BuildText(document), crlf);
}

TEST(ScriptBuilderTest, TheEngineReadsTheCommandsBack) {
  // Read back, $DOLLAR$ turns into "$" again, "End" has an empty parameter, and the command
  // written as disabled reports as not enabled.
  ScriptLists script = ParseScript(BuildText(SmallDocument()));
  EXPECT_EQ(script.CommandNames, (std::vector<std::string>{"Set Variable", "End", "Comment", "If"}));
  EXPECT_EQ(script.GetParameter(0, 2), "$");
  EXPECT_EQ(script.GetParameter(1, 1), "");
  EXPECT_FALSE(script.IsEnabled(2));
  EXPECT_EQ(script.CommandMediaOf(2), "OFFLINE\\");
  EXPECT_EQ(script.CommandHeaders, (std::vector<std::string>{"0A1B2C3D", "2"}));
  EXPECT_EQ(script.mediaMode, 2);
  EXPECT_TRUE(script.LanguageDialogWanted());
}

TEST(ScriptBuilderTest, RawPartsAreTakenAsTheyAre) {
  ScriptDocument document = SmallDocument();
  // Raw parts and trailing lines on the document are copied into BuildParts' result unchanged, so
  // their line ends differ from what the document's own lineEnd would give.
  document.trailing = {{"after", LineEnd::Lf}};
  document.Raw(Part::CommandFlags) = ScriptPart{{{"x", LineEnd::Lf}}, LineEnd::CrLf};
  ScriptParts parts = BuildParts(document);
  EXPECT_EQ(parts[Part::CommandFlags], *document.Raw(Part::CommandFlags));
  EXPECT_EQ(parts.trailing, document.trailing);

  // A raw part the text ends in: nothing after it.
  document.Raw(Part::ProductInformation) = ScriptPart{{{"Co", LineEnd::CrLf}}, std::nullopt};
  // A raw part without a terminator is where the text ends, so every later part comes out empty
  // and the trailing lines are dropped, and the result still survives a write-and-read round trip.
  parts = BuildParts(document);
  EXPECT_EQ(LineTexts(parts[Part::ProductInformation]), (std::vector<std::string>{"Co"}));
  EXPECT_EQ(parts[Part::CompilerVariables], ScriptPart{});
  EXPECT_TRUE(parts.trailing.empty());
  EXPECT_EQ(ReadParts(WriteParts(parts)), parts);
}

TEST(ScriptBuilderTest, GeneratedIdentifiersAreGuidsThatFollowPositionAndContent) {
  // A version-4 GUID: the third group starts with 4 and the fourth with 8, 9, A or B.
  const std::regex guid(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})");
  const std::regex header("[0-9A-F]{8}");
  const ScriptCommand base{.name = "Set Variable", .parameters = {"A", "1"}};
  // Each variant differs from the base in one respect: position, a parameter's value, text moved
  // from one parameter into another, the disabled mark, or the command name.
  std::vector<std::pair<std::size_t, ScriptCommand>> variants = {
      {0, base},
      {1, base},
      {0, {.name = "Set Variable", .parameters = {"A", "2"}}},
      {0, {.name = "Set Variable", .parameters = {"A1", ""}}},  // text moved between parameters
      {0, {.name = "Set Variable", .parameters = {"A", "1"}, .disabled = true}},
      {0, {.name = "If", .parameters = {"A", "1"}}},
  };
  std::set<std::string> ids, headers;
  for (const auto& [index, command] : variants) {
    const std::string id = GeneratedCommandId(index, command);
    EXPECT_TRUE(std::regex_match(id, guid)) << id;
    EXPECT_TRUE(std::regex_match(GeneratedHeaderId(index, command), header));
    EXPECT_EQ(id, GeneratedCommandId(index, command));
    ids.insert(id);
    headers.insert(GeneratedHeaderId(index, command));
  }
  // All six ids and all six headers must differ. "A","1" and "A1","" must not collide, so
  // parameters cannot simply be joined before deriving.
  EXPECT_EQ(ids.size(), variants.size());
  EXPECT_EQ(headers.size(), variants.size());
  // A command that already carries an id keeps it, whatever its index.
  EXPECT_EQ(CommandIdOf(3, {.name = "End", .id = "{GIVEN}"}), "{GIVEN}");
}

}  // namespace
}  // namespace zev
