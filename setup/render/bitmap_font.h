#pragma once
// The page font: a small bitmap font of our own for printable ASCII, scaled by whole pixels,
// with bold (overstruck one font pixel to the right), a slant for italic, and underline.
// Windows-1252 letters above 127 are drawn as their base letter (é as e), the rest as '?'.
#include <cstddef>
#include <optional>
#include <string_view>

#include "setup/render/canvas.h"

namespace zev::render {

struct TextStyle {
  int scale = 1;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Rgb colour = 0x000000;
};

// A line at scale 1; the font stands for a Windows font of 11 pixels (8 points).
inline constexpr int kFontLineHeight = 13;
inline constexpr int kFontPixelHeight = 11;

int LineHeight(const TextStyle& style);
// The width of a run of Windows-1252 text.
int TextWidth(std::string_view text, const TextStyle& style);
// Draws the run with the top of its line at y. `marked` is the index of one character to
// underline (a keyboard accelerator).
void DrawText(Canvas& canvas, int x, int y, std::string_view text, const TextStyle& style,
              std::optional<std::size_t> marked = std::nullopt);
// The printable ASCII character a Windows-1252 character is drawn as.
char DrawnAs(char c);

}  // namespace zev::render
