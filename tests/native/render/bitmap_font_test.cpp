// The page font: a glyph for every printable character, each one different, ink inside the line
// it is drawn on, bold and scale widening, the accelerator's underline under its letter alone.
#include "setup/render/bitmap_font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace zev::render {
namespace {

// A pixel of any other colour counts as ink.
constexpr Rgb kPaper = 0xFFFFFF;

struct Ink {
  // Starts as an empty box beyond any canvas, so the first ink pixel sets all four edges; with no
  // ink, right and bottom stay -1.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // right and bottom included
  int count = 0;
};

// The bounding box and count of all non-paper pixels, found by scanning the whole canvas.
Ink InkOf(const Canvas& canvas) {
  Ink ink;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      if (canvas.At(x, y) != kPaper) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
        ++ink.count;
      }
  return ink;
}

// The picture of a run of text drawn at (4, 4) on a canvas with room around it.
Canvas Drawn(const std::string& text, const TextStyle& style, std::optional<std::size_t> marked = std::nullopt) {
  // Four pixels of margin on each side, so ink that strays outside the width and height the font
  // reports still lands on the canvas and is counted.
  Canvas canvas(TextWidth(text, style) + 8, LineHeight(style) + 8, kPaper);
  // marked is the index of the character whose underline is drawn.
  DrawText(canvas, 4, 4, text, style, marked);
  return canvas;
}

std::vector<Rgb> Pixels(const Canvas& canvas) { return canvas.Image().pixels; }

TEST(BitmapFontTest, EveryPrintableCharacterHasItsOwnGlyphInsideItsCell) {
  const TextStyle plain;
  std::set<std::vector<Rgb>> seen;
  // Every printable character from '!' to '~'; the space has no ink and is checked after the loop.
  for (char c = '!'; c <= '~'; ++c) {
    SCOPED_TRACE(std::string(1, c));
    const std::string text(1, c);
    const Canvas canvas = Drawn(text, plain);
    const Ink ink = InkOf(canvas);
    ASSERT_GT(ink.count, 0) << "has ink";
    EXPECT_GE(ink.left, 4);
    // The rightmost ink must stop before the cell's last column, so neighbouring glyphs never
    // touch.
    EXPECT_LT(ink.right, 4 + TextWidth(text, plain) - 1) << "a column free before the next character";
    EXPECT_GE(ink.top, 4);
    EXPECT_LT(ink.bottom, 4 + LineHeight(plain));
    // Drawn on one canvas size, so pictures compare whole.
    Canvas fixed(12, 20, kPaper);
    DrawText(fixed, 2, 2, text, plain);
    // insert returns false when an identical picture is already in the set, that is, when two
    // characters draw the same.
    EXPECT_TRUE(seen.insert(Pixels(fixed)).second) << "looks like another character";
  }
  // A space draws nothing yet still advances.
  EXPECT_EQ(InkOf(Drawn(" ", plain)).count, 0);
  EXPECT_GT(TextWidth(" ", plain), 0);
}

TEST(BitmapFontTest, CapitalsShareABaselineAndDescendersGoBelowIt) {
  const TextStyle plain;
  // All three are drawn at the same origin, so their bottoms compare directly, a larger y being
  // lower.
  const Ink capital = InkOf(Drawn("H", plain));
  const Ink lower = InkOf(Drawn("x", plain));
  const Ink descender = InkOf(Drawn("g", plain));
  EXPECT_EQ(capital.bottom, lower.bottom);
  EXPECT_LT(capital.top, lower.top) << "lower case is shorter";
  EXPECT_GT(descender.bottom, capital.bottom);
}

TEST(BitmapFontTest, BoldScaleAndUnderline) {
  const TextStyle plain;
  const TextStyle bold{.bold = true};
  const TextStyle big{.scale = 2};
  const std::string text = "Next >";
  EXPECT_GT(TextWidth(text, bold), TextWidth(text, plain));
  EXPECT_GT(InkOf(Drawn(text, bold)).count, InkOf(Drawn(text, plain)).count);
  // Scale 2 doubles the width and the line height, and each ink pixel becomes a 2 x 2 block, so
  // ink grows fourfold.
  EXPECT_EQ(TextWidth(text, big), 2 * TextWidth(text, plain));
  EXPECT_EQ(LineHeight(big), 2 * LineHeight(plain));
  EXPECT_EQ(InkOf(Drawn(text, big)).count, 4 * InkOf(Drawn(text, plain)).count);

  const TextStyle italic{.italic = true};
  // Slanting moves ink sideways without adding any: the count matches plain while the right edge
  // moves out.
  const Ink leaning = InkOf(Drawn("d", italic));
  EXPECT_GT(leaning.right, InkOf(Drawn("d", plain)).right) << "the top leans right";
  EXPECT_LT(leaning.right, 4 + TextWidth("d", italic)) << "inside the width it reports";
  EXPECT_EQ(InkOf(Drawn("d", italic)).count, InkOf(Drawn("d", plain)).count);

  const TextStyle underlined{.underline = true};
  // The underscore's bottom sets how low the underline may go: at most one row below it.
  const Ink line = InkOf(Drawn("__", plain));
  const Ink under = InkOf(Drawn("ab", underlined));
  EXPECT_GT(under.bottom, InkOf(Drawn("ab", plain)).bottom) << "below the letters";
  EXPECT_LE(under.bottom, line.bottom + 1);
}

TEST(BitmapFontTest, TheMarkedCharacterAloneIsUnderlined) {
  const TextStyle plain;
  // Index 0 marks the N of "Next". Every pixel that differs from the unmarked picture must lie
  // within N's advance, that is, x below 4 plus its width.
  const Canvas marked = Drawn("Next", plain, 0);
  const Canvas unmarked = Drawn("Next", plain);
  const int nWidth = TextWidth("N", plain);
  int changed = 0;
  for (int y = 0; y < marked.Height(); ++y)
    for (int x = 0; x < marked.Width(); ++x)
      if (marked.At(x, y) != unmarked.At(x, y)) {
        ++changed;
        EXPECT_LT(x, 4 + nWidth) << "only under the N";
      }
  EXPECT_GT(changed, 0);
}

TEST(BitmapFontTest, HighCharactersAreDrawnAsTheirBaseLetter) {
  struct Case {
    char given;
    char drawn;
  };
  // Bytes above 127, a tab and a plain letter, each with the character it is expected to draw as;
  // bytes with no base letter expect '?'.
  const Case cases[] = {{'\xE9', 'e'}, {'\xC9', 'E'}, {'\xF1', 'n'}, {'\xDC', 'U'}, {'\xE7', 'c'},
                        {'\x92', '\''}, {'\x96', '-'}, {'\xA0', ' '}, {'\x81', '?'}, {'\xE6', '?'},
                        {'\t', ' '}, {'A', 'A'}};
  for (const Case& c : cases) {
    // Prints the byte as a number from 0 to 255, since the char itself may not print.
    EXPECT_EQ(DrawnAs(c.given), c.drawn) << static_cast<int>(static_cast<unsigned char>(c.given));
    // The pictures must match too, so drawing follows the same mapping as DrawnAs.
    EXPECT_EQ(Pixels(Drawn(std::string(1, c.given), {})), Pixels(Drawn(std::string(1, c.drawn), {})));
  }
}

}  // namespace
}  // namespace zev::render
