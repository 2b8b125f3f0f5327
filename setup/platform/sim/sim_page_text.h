#pragma once
// Captions as pages show them: the accelerator's & taken out and its letter marked, lines broken
// at line ends and, when wrapping, between words, placed in a rectangle, greyed when disabled.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/render/bitmap_font.h"
#include "setup/ui/form_plan.h"

namespace zev::sim {

struct CaptionText {
  std::string text;
  std::optional<std::size_t> marked;  // the accelerator's index in text
};

// "&Next" marks N; "&&" is one &. Without accelerators the text stays as it is.
CaptionText StripAccelerator(std::string_view caption, bool showAccelChar);

// The page font standing for a planned font: scaled to its size, bold, italic, underlined,
// in its colour.
render::TextStyle StyleOf(const ui::FontPlan& font);

struct LineSpan {
  std::size_t start = 0;
  std::size_t length = 0;
};

// Lines broken at line ends (CR LF or LF) and, when wrapping, before a word that would pass the
// width; a word wider than the width keeps a line of its own.
std::vector<LineSpan> LayOutLines(std::string_view text, const render::TextStyle& style, int width, bool wrap);

enum class Vertical { Top, Centre };

struct TextPlacement {
  ui::Alignment alignment = ui::Alignment::Left;
  Vertical vertical = Vertical::Top;
  bool wrap = false;
  bool enabled = true;
};

// Draws the lines in r; callers clip. Disabled text is grey over a white shadow, as Windows
// draws it.
void DrawTextIn(render::Canvas& canvas, const platform::Rect& r, const CaptionText& caption,
                const render::TextStyle& style, const TextPlacement& placement);

}  // namespace zev::sim
