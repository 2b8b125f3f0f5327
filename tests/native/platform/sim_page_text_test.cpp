// Captions and colours as pages draw them: accelerators, line breaking, the font's size, the
// classic scheme.
#include "setup/platform/sim/sim_page_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/platform/sim/sim_page_colours.h"

namespace zev::sim {
namespace {

// A single & is dropped and the character after it is marked by its index in the stripped text. A
// doubled && becomes one literal &, a trailing & stays, and only the first accelerator is marked,
// as "A&B&C" shows. With show false the caption comes back untouched.
TEST(PageTextTest, TheAcceleratorIsTakenOutAndMarked) {
  struct Case {
    const char* caption;
    bool show;
    const char* text;
    int marked;  // -1: none
  } cases[] = {
      {"&Next >", true, "Next >", 0},   {"< &Back", true, "< Back", 2},  {"Save && &Exit", true, "Save & Exit", 7},
      {"A&B&C", true, "ABC", 1},       {"Trailing&", true, "Trailing&", -1}, {"&&", true, "&", -1},
      {"&Next", false, "&Next", -1},    {"", true, "", -1},
  };
  for (const Case& c : cases) {
    const CaptionText caption = StripAccelerator(c.caption, c.show);
    EXPECT_EQ(caption.text, c.text) << c.caption;
    EXPECT_EQ(caption.marked, c.marked < 0 ? std::nullopt : std::optional<std::size_t>(c.marked)) << c.caption;
  }
}

// Turns each span into its substring of text, laid out in the default style, so the cases compare
// words rather than offsets.
std::vector<std::string> Lines(const std::string& text, int width, bool wrap) {
  std::vector<std::string> lines;
  for (const LineSpan& span : LayOutLines(text, {}, width, wrap)) lines.push_back(text.substr(span.start, span.length));
  return lines;
}

TEST(PageTextTest, LinesBreakAtLineEndsAndBetweenWords) {
  // Widths come from the renderer itself, so the cases hold whatever the font's metrics are.
  const int word = render::TextWidth("word", {});
  const int twoWords = render::TextWidth("word word", {});
  struct Case {
    const char* name;
    std::string text;
    int width;
    bool wrap;
    std::vector<std::string> expected;
  } cases[] = {
      {"one line", "word word", 10, false, {"word word"}},
      {"line ends", "one\r\ntwo\nthree", 1000, false, {"one", "two", "three"}},
      {"an empty line kept", "one\r\n\r\nthree", 1000, true, {"one", "", "three"}},
      {"words that fit", "word word", twoWords, true, {"word word"}},
      {"one pixel less", "word word", twoWords - 1, true, {"word", "word"}},
      {"a word wider than the line", "word", word - 5, true, {"word"}},
      {"spaces at a break go", "word   word  ", word + 2, true, {"word", "word"}},
      {"leading spaces stay", "  word", 1000, true, {"  word"}},
      {"wrapping each line", "word word\nword", word, true, {"word", "word", "word"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.width, c.wrap), c.expected) << c.name;
}

// Points alone give scale 1 up to 12 and scale 2 at 14. A pixel height, negative or positive,
// decides by its size instead: 11 gives 1, 24 gives 2, 32 gives 3. A 1-point font still draws at
// scale 1.
TEST(PageTextTest, FontsScaleToTheNearestWholeSize) {
  struct Case {
    int points;
    std::optional<int> pixelHeight;
    int scale;
  } cases[] = {{8, std::nullopt, 1}, {8, -11, 1}, {10, std::nullopt, 1}, {12, std::nullopt, 1},
               {14, std::nullopt, 2}, {8, -24, 2}, {8, 32, 3}, {1, std::nullopt, 1}};
  for (const Case& c : cases) {
    ui::FontPlan font;
    font.points = c.points;
    font.pixelHeight = c.pixelHeight;
    EXPECT_EQ(StyleOf(font).scale, c.scale) << c.points << " " << c.pixelHeight.value_or(0);
  }
  ui::FontPlan styled;
  styled.bold = true;
  styled.underline = true;
  styled.colour = 0x0000FF;  // red, as forms give colours
  const render::TextStyle style = StyleOf(styled);
  EXPECT_TRUE(style.bold && style.underline && !style.italic);
  // The form's blue-green-red byte order is swapped to red-green-blue for drawing.
  EXPECT_EQ(style.colour, 0xFF0000u);
}

// Plain colours have their bytes reversed, so 0x00FF8040 is drawn as 0x4080FF. System colours map
// to the classic scheme, and an index it does not know, such as 200, falls back to the button
// face.
TEST(PageColourTest, FormColoursAndTheClassicScheme) {
  struct Case {
    ui::Colour colour;
    render::Rgb drawn;
  } cases[] = {
      {0x00FF8040, 0x4080FF},            {ui::kButtonFaceColour, 0xD4D0C8}, {ui::kWindowColour, 0xFFFFFF},
      {ui::kWindowTextColour, 0x000000}, {ui::kSystemColour | 13, 0x0A246A}, {ui::kSystemColour | 17, 0x808080},
      {ui::kSystemColour | 24, 0xFFFFE1}, {ui::kSystemColour | 200, 0xD4D0C8},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassicColour(c.colour), c.drawn) << std::hex << c.colour;
  // No colour means the caller's fallback is drawn.
  EXPECT_EQ(ClassicColour(ui::kNoColour, 0x123456), 0x123456u);
}

}  // namespace
}  // namespace zev::sim
