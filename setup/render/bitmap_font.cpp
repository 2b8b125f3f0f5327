#include "setup/render/bitmap_font.h"

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "setup/platform/error.h"
#include "setup/render/font_glyphs.h"

namespace zev::render {
namespace {

constexpr int kGlyphRows = 9;     // seven above the baseline, two below
constexpr int kTopMargin = 2;     // rows of the line above a capital
constexpr int kUnderlineRow = 8;  // glyph row of the underline: a row clear of the baseline
constexpr int kSpaceAdvance = 3;
constexpr int kItalicOverhang = (kGlyphRows - 2) / 3;  // the top row's lean, as DrawGlyph leans it

struct Glyph {
  int width = 0;
  std::array<std::uint8_t, kGlyphRows> rows{};  // bit c set: column c is ink
};

// Windows-1252 0x80 to 0xFF: the character drawn for each, '?' where no base letter is plain.
constexpr std::string_view kHighHalf =
    "E?,f\".++^%S<?Z??"   // 80
    "?''\"\".--~?s>??zY"  // 90
    " !c??Y|??c?<--r-"    // A0
    "??23'u?.,1o>????"    // B0
    "AAAAAA?CEEEEIIII"    // C0
    "DNOOOOOxOUUUUY??"    // D0
    "aaaaaa?ceeeeiiii"    // E0
    "?nooooo?ouuuuy?y";   // F0
static_assert(kHighHalf.size() == 128);

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Reads the pictures once; a picture that does not fit its band is a fault of the data.
std::array<Glyph, 128> ReadGlyphs() {
  std::array<Glyph, 128> glyphs{};
  const std::vector<std::string> lines = Lines(GlyphPictures());
  for (std::size_t band = 0; band + kGlyphRows < lines.size() + 1; band += kGlyphRows + 1) {
    const std::vector<std::string> characters = Words(lines[band]);
    for (int row = 0; row < kGlyphRows; ++row) {
      const std::vector<std::string> pictures = Words(lines.at(band + 1 + row));
      if (pictures.size() != characters.size())
        throw Error("The font's band of " + lines[band] + " has a row of another length");
      for (std::size_t i = 0; i < characters.size(); ++i) {
        Glyph& glyph = glyphs[static_cast<unsigned char>(characters[i][0]) & 0x7F];
        const std::string& picture = pictures[i];
        if (row > 0 && static_cast<int>(picture.size()) != glyph.width)
          throw Error("The font's glyph " + characters[i] + " changes width");
        glyph.width = static_cast<int>(picture.size());
        for (std::size_t column = 0; column < picture.size(); ++column)
          if (picture[column] == '#') glyph.rows[row] |= static_cast<std::uint8_t>(1u << column);
      }
    }
  }
  return glyphs;
}

const Glyph& GlyphOf(char c) {
  static const std::array<Glyph, 128> glyphs = ReadGlyphs();
  return glyphs[static_cast<unsigned char>(DrawnAs(c))];
}

int Advance(char c, const TextStyle& style) {
  const char drawn = DrawnAs(c);
  const int width = drawn == ' ' ? kSpaceAdvance : GlyphOf(drawn).width + 1;
  return (width + (style.bold ? 1 : 0)) * style.scale;
}

void DrawGlyph(Canvas& canvas, int x, int y, const Glyph& glyph, const TextStyle& style) {
  const int s = style.scale;
  for (int row = 0; row < kGlyphRows; ++row) {
    // Italic leans the rows above the baseline to the right.
    const int lean = style.italic ? (kGlyphRows - 2 - row) / 3 * s : 0;
    for (int column = 0; column < glyph.width; ++column) {
      if (!(glyph.rows[row] & (1u << column))) continue;
      const platform::Rect dot{x + column * s + lean, y + (kTopMargin + row) * s, s, s};
      canvas.FillRect(dot, style.colour);
      if (style.bold) canvas.FillRect({dot.left + s, dot.top, s, s}, style.colour);
    }
  }
}

}  // namespace

char DrawnAs(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 0x80) return kHighHalf[code - 0x80];
  if (code < 0x20 || code == 0x7F) return ' ';
  return c;
}

int LineHeight(const TextStyle& style) { return kFontLineHeight * style.scale; }

int TextWidth(std::string_view text, const TextStyle& style) {
  int width = 0;
  for (char c : text) width += Advance(c, style);
  // The last character's lean reaches past its cell.
  if (style.italic && !text.empty()) width += kItalicOverhang * style.scale;
  return width;
}

void DrawText(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style,
              std::optional<std::size_t> marked) {
  const int underlineTop = y + (kTopMargin + kUnderlineRow) * style.scale;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int advance = Advance(text[i], style);
    if (DrawnAs(text[i]) != ' ') DrawGlyph(canvas, x, y, GlyphOf(text[i]), style);
    if (style.underline) canvas.FillRect({x, underlineTop, advance, style.scale}, style.colour);
    else if (marked == i) canvas.FillRect({x, underlineTop, advance - style.scale, style.scale}, style.colour);
    x += advance;
  }
}

}  // namespace zev::render
