/*
 * Turns a caption into what a page draws. StripAccelerator takes out the & marks and remembers the
 * first marked letter, and StyleOf picks a scaled page font. LayOutLines splits the text at line
 * ends and, when wrapping, hands each non-empty line to WrapLine; DrawTextIn then places the
 * resulting spans in a rectangle and draws them. Spans are offsets into the stripped text, so
 * before each line is drawn the marked index is matched to it by range.
 */
#include "setup/platform/sim/sim_page_text.h"

#include <algorithm>
#include <cstdlib>

#include "setup/platform/sim/sim_page_colours.h"

namespace zev::sim {
namespace {

// Breaks one line (no line end inside) between words.
void WrapLine(std::string_view text, std::size_t begin, std::size_t end, const render::TextStyle& style,
              int width, std::vector<LineSpan>& lines) {
  std::size_t lineStart = begin;
  for (;;) {
    std::size_t lineEnd = lineStart, at = lineStart;
    while (at < end) {
      std::size_t wordStart = at;
      while (wordStart < end && text[wordStart] == ' ') ++wordStart;
      if (wordStart == end) break;
      std::size_t wordEnd = wordStart;
      while (wordEnd < end && text[wordEnd] != ' ') ++wordEnd;
      // The first word always goes on the line even when it is wider than width, so a long word
      // gets a line of its own and the loop always moves forward.
      const bool hasWord = lineEnd > lineStart;
      // Width is measured from the line's start through the new word, blanks between included: for
      // "ab cd" with room only for "ab", the line breaks before "cd".
      if (hasWord && render::TextWidth(text.substr(lineStart, wordEnd - lineStart), style) > width) break;
      lineEnd = wordEnd;
      at = wordEnd;
    }
    // A range holding only blanks gives one empty span, since the word search stops before any
    // word is taken.
    lines.push_back({lineStart, lineEnd - lineStart});
    while (at < end && text[at] == ' ') ++at;
    if (at >= end) return;
    lineStart = at;
  }
}

}  // namespace

CaptionText StripAccelerator(std::string_view caption, bool showAccelChar) {
  CaptionText result;
  if (!showAccelChar) {
    result.text = std::string(caption);
    return result;
  }
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // A lone & at the very end is kept as text; "&&" pushes one & and marks nothing; only the
    // first accelerator found is marked.
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      if (caption[i] != '&' && !result.marked) result.marked = result.text.size();
    }
    result.text.push_back(caption[i]);
  }
  return result;
}

render::TextStyle StyleOf(const ui::FontPlan& font) {
  // With no pixel height, points convert at 96 per inch: 9 points gives 12 pixels.
  const int pixels = font.pixelHeight ? std::abs(*font.pixelHeight) : font.points * 96 / 72;
  // The nearest whole multiple of the page font's size, never below it.
  const int scale = std::max(1, (2 * pixels + render::kFontPixelHeight) / (2 * render::kFontPixelHeight));
  return {scale, font.bold, font.italic, font.underline, ClassicColour(font.colour, kBlack)};
}

std::vector<LineSpan> LayOutLines(std::string_view text, const render::TextStyle& style, int width, bool wrap) {
  std::vector<LineSpan> lines;
  std::size_t begin = 0;
  for (;;) {
    std::size_t end = text.find('\n', begin);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    // The CR of a CR LF pair is dropped, so both line ends give the same spans.
    if (end > begin && text[end - 1] == '\r') --end;
    if (wrap && end > begin) WrapLine(text, begin, end, style, width, lines);
    else lines.push_back({begin, end - begin});
    // Text ending in a line end gets no empty last line, because next reaches the size; empty text
    // still gives one empty span.
    if (next >= text.size()) return lines;
    begin = next;
  }
}

void DrawTextIn(render::Canvas& canvas, const platform::Rect& r, const CaptionText& caption,
                const render::TextStyle& style, const TextPlacement& placement) {
  const std::vector<LineSpan> lines = LayOutLines(caption.text, style, r.width, placement.wrap);
  const int lineHeight = render::LineHeight(style);
  int y = r.top;
  // When the lines are taller than r, y starts above r.top.
  if (placement.vertical == Vertical::Centre) y += (r.height - static_cast<int>(lines.size()) * lineHeight) / 2;
  for (const LineSpan& line : lines) {
    const std::string_view run = std::string_view(caption.text).substr(line.start, line.length);
    const int width = render::TextWidth(run, style);
    int x = r.left;
    if (placement.alignment == ui::Alignment::Centre) x += (r.width - width) / 2;
    else if (placement.alignment == ui::Alignment::Right) x += r.width - width;
    std::optional<std::size_t> marked;
    // The marked index counts from the start of the whole text; it becomes an offset within this
    // line only when it falls inside it, so other lines draw no mark.
    if (caption.marked && *caption.marked >= line.start && *caption.marked < line.start + line.length)
      marked = *caption.marked - line.start;
    if (placement.enabled) {
      render::DrawText(canvas, x, y, run, style, marked);
    } else {
      // The white copy goes one pixel right and down first, and the grey text is drawn over it.
      render::TextStyle shadow = style, grey = style;
      shadow.colour = kHighlightColour;
      grey.colour = kShadowColour;
      render::DrawText(canvas, x + 1, y + 1, run, shadow, marked);
      render::DrawText(canvas, x, y, run, grey, marked);
    }
    y += lineHeight;
  }
}

}  // namespace zev::sim
