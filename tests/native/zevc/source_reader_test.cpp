/*
 * Checks the reader that turns script source text into a SourceScript. A [package] paragraph fills
 * the script header, each later paragraph becomes one command, [raw PART] and [trailing] supply
 * literal lines, and bad input throws SourceError carrying the line at fault. Most tests call
 * ReadSource and inspect the document; others run Compile and compare the emitted text. One test
 * rebuilds the text with BuildText and parses it back with ParseScript, so the headers the reader
 * made can be checked in the script lists.
 */
#include "tools/zevc/source_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/script/script_lists.h"
#include "tools/zevc/decompile.h"

namespace zevc {
namespace {

// One source mixes top-level and indented comments, indented follow-up entries, and both the "key:
// value" and quoted "key = \"text\"" forms, so a single read covers the whole header and two
// commands.
TEST(SourceReaderTest, ReadsThePackageAndTheCommands) {
  const std::string source = R"(# A comment before everything.
[package]
product-code: {P}
title: TX880 Driver
revision-code: {R}
company: Corvane
support-contact: support@corvane.example
help-link: https://help
update-link: https://update
comments: First release
version: 1.2.3
media-mode: 2
language-dialog: TRUE
default-language: German
component: VORN-PREDEF-COMPONENT
  size: 297472
web-media: offline
  key: SCRAMBLED
media-file: offline
  path: TX880Asio.dll
  target: bin
plugin: Call DLL Function
variable: LOCMODE
  # comments do not end a paragraph
  value: NEWONLY

Set Variable
  variable: COUNT$VORN$VORN$TRUE
  value =   "  padded\t"
  3: FALSE

  # an indented comment between paragraphs
[command]
  name = " odd name"
  id: {GIVEN}
  media: OFFLINE\
  disabled: yes
  2: second
)";
  // Besides the document, ReadSource records the source line where each command starts.
  SourceScript script = ReadSource(source);
  const zev::ScriptHeader& header = script.document.header;
  EXPECT_EQ(header.productCode, "{P}");
  EXPECT_EQ(header.productTitle, "TX880 Driver");
  EXPECT_EQ(header.revisionCode, "{R}");
  EXPECT_EQ(header.productInformation.supportContact, "support@corvane.example");
  EXPECT_EQ(header.productInformation.version, "1.2.3");
  EXPECT_EQ(header.mediaMode, "2");
  // Entries such as component, web-media and media-file absorb the indented entries that follow
  // them (size; key; path then target) into one pair or record. Their own value becomes the first
  // member.
  EXPECT_EQ(header.componentSizes, (std::vector<zev::TextPair>{{"VORN-PREDEF-COMPONENT", "297472"}}));
  EXPECT_EQ(header.webMediaKeys, (std::vector<zev::TextPair>{{"offline", "SCRAMBLED"}}));
  EXPECT_EQ(header.mediaFiles, (std::vector<zev::MediaFile>{{"offline", "TX880Asio.dll", "bin"}}));
  EXPECT_EQ(header.pluginCommands, (std::vector<std::string>{"Call DLL Function"}));
  // The value entry is still taken after the comment line between it and variable, so comments do
  // not end the paragraph.
  EXPECT_EQ(header.compilerVariables, (std::vector<zev::TextPair>{{"LOCMODE", "NEWONLY"}}));

  ASSERT_EQ(script.document.commands.size(), 2u);
  const zev::ScriptCommand& set = script.document.commands[0];
  // For Set Variable, variable and value fill parameters 1 and 2, and "3: FALSE" fills the third.
  // The quoted value keeps its leading spaces and its \t escape decoded to a real tab.
  EXPECT_EQ(set.parameters, (std::vector<std::string>{"COUNT$VORN$VORN$TRUE", "  padded\t", "FALSE"}));
  // The source gives no id entry, and the reader leaves id empty rather than filling one in.
  EXPECT_TRUE(set.id.empty());
  const zev::ScriptCommand& odd = script.document.commands[1];
  // A quoted name after [command] is kept exactly, including its leading space.
  EXPECT_EQ(odd.name, " odd name");
  // StoredName of this name with a leading space comes out as "Comment".
  EXPECT_EQ(odd.StoredName(), "Comment");
  // Only parameter 2 was given, so the vector has two slots and slot 1 holds an empty string.
  EXPECT_EQ(odd.parameters, (std::vector<std::string>{"", "second"}));
  EXPECT_EQ(odd.id, "{GIVEN}");
  // The trailing backslash is kept as part of the value, and the later lines "disabled: yes" and
  // "2: second" are still read for this command.
  EXPECT_EQ(odd.media, "OFFLINE\\");
  EXPECT_EQ(script.commandLines, (std::vector<std::size_t>{27, 33}));
}

// Install Files and Write Registry can receive a generated header, "header: none" suppresses it,
// and an explicit eight-digit header is kept on any command.
TEST(SourceReaderTest, InstallationChangingCommandsGetAHeaderUnlessTheySayNone) {
  SourceScript script = ReadSource(R"(Install Files
  target-folder: $TARGETDIR$

Write Registry
  header: none
  3: SOFTWARE\Corvane

Set Variable
  header: 0A1B2C3D

Install Files
  header: 00C0FFEE
  3: $TARGETDIR$
)");
  const auto& commands = script.document.commands;
  // No header entry was given, so the expected value is GeneratedHeaderId for index 0 and this
  // command.
  EXPECT_EQ(commands[0].header, zev::GeneratedHeaderId(0, commands[0]));
  EXPECT_EQ(commands[1].header, std::nullopt);
  EXPECT_EQ(commands[2].header, "0A1B2C3D");
  EXPECT_EQ(commands[3].header, "00C0FFEE");
  const zev::ScriptLists lists = zev::ParseScript(zev::BuildText(script.document));
  // The rebuilt lists hold a header followed by its command's index for each command that has a
  // header. Index 1, whose header is none, is missing.
  EXPECT_EQ(lists.CommandHeaders, (std::vector<std::string>{*commands[0].header, "0", "0A1B2C3D", "2", "00C0FFEE", "3"}));
  // target-folder is stored as parameter 3 of Install Files. Parameter 1 was never given and reads
  // back empty.
  EXPECT_EQ(lists.GetParameter(0, 3), "$TARGETDIR$");
  EXPECT_EQ(lists.GetParameter(0, 1), "");
}

// line-ending: lf sets the default line end. A raw part gives literal lines whose entry suffix
// picks a different end, and [trailing] appends text after the script.
TEST(SourceReaderTest, RawPartsAndLineEnds) {
  const std::string compiled = Compile(R"([package]
line-ending: lf

If

[raw CommandFlags]
line: X
line-crlf:
terminator-crlf:

[trailing]
line: after
line-none: end
)");
  // The 35 characters are "If\n$\n{" (6 characters) plus the 29 characters of the generated id
  // that follow its opening brace.
  EXPECT_EQ(compiled.substr(0, 35), "If\n$\n{" + zev::GeneratedCommandId(0, {.name = "If"}).substr(1, 29));
  // X ends with the package's lf, the empty line-crlf line ends with \r\n, and terminator-crlf
  // writes $ followed by \r\n.
  EXPECT_NE(compiled.find("\n$\nX\n\r\n$\r\n"), std::string::npos) << compiled;
  // line-none writes "end" with no line end, so the output stops right after it.
  EXPECT_EQ(compiled.substr(compiled.size() - 9), "after\nend");
}

// Each case pairs a bad source with the line SourceError must report and its exact message.
TEST(SourceReaderTest, BadSourceIsRefusedWithItsLine) {
  struct Case {
    std::string source;
    std::size_t line;
    std::string message;
  };
  const Case cases[] = {
      {"[package]\ntitle: A\ntitle: B\n", 3, "title is given twice"},
      {"[package]\nowner: me\n", 2, "unknown entry \"owner\" in [package]"},
      {"[package]\nline-ending: cr\n", 2, "line-ending takes crlf or lf"},
      {"[package]\ncomponent: A\ntitle: T\n", 2, "component \"A\" needs \"size\" right after it"},
      {"[package]\nmedia-file: offline\n  path: a\n", 2, "media-file \"offline\" needs \"target\" right after it"},
      {"[package]\nsize: 10\n", 2, "size belongs right after the entry it completes"},
      {"[package]\n\n[package]\n", 3, "a second [package] (the first is on line 1)"},
      {"[packages]\n", 1,
       "unknown heading [packages] (expected a command name, [command], [package], [raw PART] or [trailing])"},
      {"[raw Commands]\n", 1, "no script part is named \"Commands\""},
      {"If\n  just text\n", 2, "expected \"key: value\" or \"key = \\\"text\\\"\""},
      {"If\n  : value\n", 2, "expected \"key: value\" or \"key = \\\"text\\\"\""},
      {"If\n  1 = plain\n", 2, "expected a text in double quotes"},
      {"If\n  1 = \"open\n", 2, "no closing double quote"},
      {"If\n  1 = \"a\" b\n", 2, "text after the closing double quote"},
      {"If\n  1 = \"\\q\"\n", 2, "unknown escape \\q"},
      {"If\n  1 = \"\\x4\"\n", 2, "\\x needs two hexadecimal digits"},
      {"If\n  1 = \"\\x0A\"\n", 2, "a value cannot hold a line feed"},
      {"If\n  0: x\n", 2, "unknown entry \"0\" for the command \"If\""},
      {"If\n  1000001: x\n", 2, "parameter numbers go from 1 to 1000000"},
      {"If\n  99999999999999: x\n", 2, "parameter numbers go from 1 to 1000000"},
      {"If\n  1: a\n  variable: b\n", 3, "parameter 1 is given twice (also on line 2)"},
      {"If\n  colour: red\n", 2, "unknown entry \"colour\" for the command \"If\""},
      {"If\n  id:\n", 2, "id must not be empty (leave it out to have one made)"},
      {"If\n  id: {A}\n  id: {B}\n", 3, "id is given twice"},
      {"If\n  header: 0a1b2c3d\n", 2, "header takes 8 upper-case hexadecimal digits or none"},
      {"If\n  disabled: true\n", 2, "disabled takes yes or no"},
      {"If\n  block: none\n", 2, "block takes only \"empty\""},
      {"If\n  block: empty\n  1: x\n", 1, "block: empty goes only with a command without parameters"},
      {"If\n  name: other\n", 2, "name is given only after [command]"},
      {"[command]\n  1: x\n", 1, "[command] needs a name entry"},
      {"If\x01\n", 1, "a command name with control characters needs [command] and a quoted name"},
      {"[raw CommandNames]\nline: $\n", 2, "a line of a list part cannot be a lone $ (use a terminator entry)"},
      {"[raw CommandNames]\nterminator:\nline: x\n", 3, "nothing may follow the terminator of a part"},
      {"[raw CommandNames]\nterminator: $\n", 2, "a terminator takes no value"},
      {"[raw CommandNames]\nline-dos: x\n", 2, "unknown entry \"line-dos\" (line ends: crlf, lf, cr, none)"},
      {"[raw CommandNames]\ntext: x\n", 2, "unknown entry \"text\" (expected line or terminator)"},
      {"[raw MediaMode]\nterminator:\n", 2, "only a list part has a terminator"},
      {"[raw MediaMode]\nline: 1\nline: 2\n", 1, "MediaMode has 1 line"},
      {"[raw CommandNames]\n\n[raw CommandNames]\n", 3, "[raw CommandNames] is given twice (also on line 1)"},
      {"[trailing]\nterminator:\n", 2, "only a list part has a terminator"},
      {"[trailing]\n\n[trailing]\n", 3, "[trailing] is given twice (also on line 1)"},
      {"If\n  600000: a\n\nIf\n  600000: b\n", 4, "the source makes more than 1000000 parameter lines"},
  };
  // ADD_FAILURE fires only when ReadSource returns normally. An exception of another type escapes
  // the loop and fails the test.
  for (const auto& c : cases) {
    try {
      ReadSource(c.source);
      ADD_FAILURE() << "read: " << c.source;
    } catch (const SourceError& error) {
      EXPECT_EQ(error.line(), c.line) << c.source;
      EXPECT_EQ(error.what(), c.message) << c.source;
    }
  }
}

// Every \n is turned into \r\n, and both sources must compile to identical output.
TEST(SourceReaderTest, SourceWithWindowsLineEndsReadsTheSame) {
  const std::string source = "[package]\ntitle: T\n\nSet Variable\n  variable: A\n  value: 1\n";
  std::string windows;
  for (char c : source) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(Compile(windows), Compile(source));
}

}  // namespace
}  // namespace zevc
