/*
 * Tests ReadParts and WriteParts. ReadParts splits script text into a fixed sequence of parts:
 * lists ended by a "$" line, and fixed parts with a set number of lines. Each line keeps its own
 * line end, and text after the last part is kept as trailing lines. The rule that matters most:
 * writing what was read gives back the exact bytes for any input, including mixed or stray CR and
 * LF and texts cut off mid-part. WriteParts refuses, with an Error naming the part, any parts that
 * would read back differently. PartShapes, ShapeOf and PartNamed describe each part's order, name
 * and shape.
 */
#include "setup/script/script_parts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "setup/platform/error.h"

namespace zev {
namespace {

// Shows CR and LF as visible escapes, so a failure message reveals which line ends the text held.
std::string Printable(const std::string& text) {
  std::string shown;
  for (char c : text) shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
  return shown;
}

// A whole script with every part filled, lines ended by `eol`.
std::string FullScript(const std::string& eol) {
  // Every list ends with a "$" line. The parameter line $DOLLAR$ is kept as written, since these
  // tests work below the level that decodes it.
  std::string text;
  for (const char* line : {"If", "End", "$", "{1}", "{2}", "$", "{1}", "A", "0", "$DOLLAR$", "$", "", "", "$",
                           "{P}", "Title", "Plugin", "$", "Co", "", "", "", "", "1.0", "Key", "Value", "$", "",
                           "", "$", "1", "VORN-PREDEF-COMPONENT", "0", "$", "{R}", "b", "f", "t", "$", "TRUE",
                           "English", "0A1B2C3D", "0", "$", "NAME", "value", "$"})
    text += std::string(line) + eol;
  return text;
}

TEST(ScriptPartsTest, WritingWhatWasReadGivesTheSameText) {
  // The cases cover an empty text, a lone CR, CR before CR LF, "$" with each kind of end, text
  // after the last part, an unended last line, and a full script cut off inside a part.
  const std::string texts[] = {
      "", "\n", "\r", "\r\n", "a", "a\r", "a\r\r\n", "a\rb\n", "$", "$\r", "$\n", "\r\n\r\n",
      "a\n$\r\n", "$\n$\n$\n$\n", FullScript("\r\n"), FullScript("\n"), FullScript("\r\n") + "after\r\nmore",
      FullScript("\r\n") + "$\r\n\r\n", FullScript("\n").substr(0, 100), "x\n\n\r\n$\r\r\n$",
  };
  for (const auto& text : texts) EXPECT_EQ(WriteParts(ReadParts(text)), text) << Printable(text);
}

// Texts made of the bytes that matter to the format, and of lines that do.
TEST(ScriptPartsTest, WritingWhatWasReadGivesTheSameTextForGeneratedTexts) {
  // A fixed seed makes a failing text show up again on every run.
  std::mt19937 random(7);
  const char bytes[] = {'$', '\r', '\n', 'a', ' ', '\0'};
  const char* lines[] = {"$", "", "x", "$DOLLAR$", "{ID}", " $", "$\r"};
  const char* ends[] = {"\r\n", "\n", "\r\r\n"};
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const auto length = random() % 120;
    // Even rounds use raw bytes from the set that matters to the format. Odd rounds use whole
    // lines with mixed ends, including CR CR LF, and sometimes an unended last line.
    if (round % 2 == 0) {
      for (unsigned i = 0; i < length; ++i) text += bytes[random() % sizeof bytes];
    } else {
      for (unsigned i = 0; i < length / 2; ++i) text += std::string(lines[random() % 7]) + ends[random() % 3];
      if (random() % 3 == 0) text += lines[random() % 7];
    }
    ASSERT_EQ(WriteParts(ReadParts(text)), text) << Printable(text);
  }
}

TEST(ScriptPartsTest, ReadsLineEndsTerminatorsAndTrailingText) {
  // Text after the final part is split into trailing lines that keep their own ends, here LF and
  // then a lone CR.
  ScriptParts parts = ReadParts(FullScript("\r\n") + "after\nlast\r");
  EXPECT_EQ(LineTexts(parts[Part::CommandNames]), (std::vector<std::string>{"If", "End"}));
  EXPECT_EQ(parts[Part::CommandNames].terminator, LineEnd::CrLf);
  EXPECT_EQ(LineTexts(parts[Part::ParameterLines]), (std::vector<std::string>{"{1}", "A", "0", "$DOLLAR$"}));
  EXPECT_EQ(LineTexts(parts[Part::ProductInformation]), (std::vector<std::string>{"Co", "", "", "", "", "1.0"}));
  // A fixed part never has a "$" line, so its terminator stays empty.
  EXPECT_FALSE(parts[Part::ProductCode].terminator);
  EXPECT_EQ(parts.trailing, (std::vector<ScriptLine>{{"after", LineEnd::Lf}, {"last", LineEnd::Cr}}));

  // The text stops inside the second list. The first list keeps each line's own end, and the
  // second holds one unended line.
  parts = ReadParts("If\r\nEnd\n$\r\n{1}");
  EXPECT_EQ(parts[Part::CommandNames].lines,
            (std::vector<ScriptLine>{{"If", LineEnd::CrLf}, {"End", LineEnd::Lf}}));
  EXPECT_EQ(parts[Part::CommandIds].lines, (std::vector<ScriptLine>{{"{1}", LineEnd::None}}));
  EXPECT_FALSE(parts[Part::CommandIds].terminator);  // the text ended inside the list
  // Every part the text never reached stays default-empty, starting from index 2.
  for (std::size_t p = 2; p < kPartCount; ++p) EXPECT_EQ(parts.parts[p], ScriptPart{}) << p;
}

// Each case puts one part into a full script that would not read back as itself. A lone "$" would
// end the list early. The bytes "C\r" then LF would read back as the line "C" with a CR LF end. An
// unended line would merge with the next line.
TEST(ScriptPartsTest, PartsThatCannotBeReadBackAreRefused) {
  struct Case {
    const char* what;
    Part part;
    ScriptPart content;
    const char* message;
  };
  const Case cases[] = {
      {"a lone dollar in a list", Part::ParameterLines, {{{"$", LineEnd::CrLf}}, LineEnd::CrLf},
       "ParameterLines cannot be written: a list line is a lone \"$\""},
      {"a line feed inside a line", Part::CommandIds, {{{"a\nb", LineEnd::CrLf}}, LineEnd::CrLf},
       "CommandIds cannot be written: a line holds a line feed"},
      {"a carriage return before a bare line feed", Part::CommandFlags, {{{"C\r", LineEnd::Lf}}, LineEnd::CrLf},
       "CommandFlags cannot be written: a line ending in a carriage return needs CR LF after it"},
      {"an unended line before more text", Part::CommandNames, {{{"If", LineEnd::None}}, LineEnd::CrLf},
       "CommandNames cannot be written: a line without a line feed is followed by more text"},
      {"a terminator on a fixed part", Part::ProductCode, {{{"{P}", LineEnd::CrLf}}, LineEnd::CrLf},
       "ProductCode cannot be written: a fixed part has no \"$\" line"},
      {"too many lines in a fixed part", Part::MediaMode, {{{"1", LineEnd::CrLf}, {"2", LineEnd::CrLf}}, {}},
       "MediaMode cannot be written: it holds 2 lines instead of 1"},
  };
  for (const auto& c : cases) {
    ScriptParts parts = ReadParts(FullScript("\r\n"));
    parts[c.part] = c.content;
    try {
      WriteParts(parts);
      ADD_FAILURE() << c.what << ": written";
    } catch (const Error& error) {
      // Every refusal message starts with the same prefix followed by the part's name.
      EXPECT_EQ(error.what(), "The script part " + std::string(c.message)) << c.what;
    }
  }

  // "If\r\n" reads as a names list with no terminator, so the text ends inside it. Any content
  // placed in a later part, or any trailing line, could not be read back, and WriteParts must
  // refuse it.
  ScriptParts ended = ReadParts("If\r\n");
  ended[Part::ProductTitle].lines = {{"Title", LineEnd::CrLf}};
  EXPECT_THROW(WriteParts(ended), Error);  // after a part the text ends in
  ended = ReadParts("If\r\n");
  ended.trailing = {{"x", LineEnd::CrLf}};
  EXPECT_THROW(WriteParts(ended), Error);
}

// Parts put together line by line: whatever WriteParts accepts must read back as it was.
TEST(ScriptPartsTest, AcceptedPartsReadBackAsTheyWere) {
  // Fills the first `filled` parts in order. Lists get zero to three lines, and fixed parts get
  // exactly their line count. Ends are mostly CR LF with occasional other kinds. Every filled list
  // except possibly the last gets a terminator. Trailing text is added only when all parts are
  // filled and the last one is ended. Refused sets are skipped, and every written one must read
  // back equal.
  std::mt19937 random(11);
  const char* texts[] = {"", "x", "$DOLLAR$", "a\rb", "$", "{ID}"};
  const LineEnd ends[] = {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr, LineEnd::None};
  int written = 0;
  for (int round = 0; round < 2000; ++round) {
    ScriptParts parts;
    const std::size_t filled = random() % (kPartCount + 1);
    for (std::size_t p = 0; p < filled; ++p) {
      const PartShape& shape = PartShapes()[p];
      ScriptPart& part = parts.parts[p];
      const std::size_t count = shape.IsList() ? random() % 4 : shape.fixedLines;
      for (std::size_t i = 0; i < count; ++i)
        part.lines.push_back({texts[random() % 6], random() % 8 == 0 ? ends[random() % 4] : LineEnd::CrLf});
      if (shape.IsList() && (p + 1 < filled || random() % 2)) part.terminator = random() % 2 ? LineEnd::CrLf : LineEnd::Lf;
    }
    if (filled == kPartCount && parts.parts.back().terminator && random() % 2) parts.trailing = {{"x", LineEnd::Lf}};
    std::string text;
    try {
      text = WriteParts(parts);
    } catch (const Error&) {
      continue;
    }
    ++written;
    ASSERT_EQ(ReadParts(text), parts) << Printable(text);
  }
  EXPECT_GT(written, 200);  // the generator must not only make parts that are refused
}

TEST(ScriptPartsTest, PartNamesFollowTheFileOrder) {
  // Names must match in exact case, and PartShapes is indexed by each Part's numeric value.
  EXPECT_EQ(PartNamed("CommandNames"), Part::CommandNames);
  EXPECT_EQ(PartNamed("CompilerVariables"), Part::CompilerVariables);
  EXPECT_EQ(PartNamed("commandnames"), std::nullopt);
  for (std::size_t p = 0; p < kPartCount; ++p) {
    EXPECT_EQ(static_cast<std::size_t>(PartShapes()[p].part), p);
    EXPECT_EQ(PartNamed(PartShapes()[p].name), PartShapes()[p].part);
  }
  // Product information is a fixed part of six lines.
  EXPECT_EQ(ShapeOf(Part::ProductInformation).fixedLines, 6u);
}

}  // namespace
}  // namespace zev
