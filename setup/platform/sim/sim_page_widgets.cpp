/*
 * Draws the classic Windows pieces onto a Canvas in fixed palette colours. Each edge is a pair of
 * EdgeRing calls, the outer ring and then the ring one pixel inside, each given two colours.
 * Button faces, arrow buttons and scroll bars are built from those edges. The check and radio
 * glyphs are painted from small character pictures by Picture. Nothing is kept between calls, and
 * strokes are drawn in the order shown, so later ones cover earlier ones.
 */
#include "setup/platform/sim/sim_page_widgets.h"

#include <algorithm>
#include <string_view>

#include "setup/platform/sim/sim_page_colours.h"

namespace zev::sim {
namespace {

using platform::Rect;
using render::Canvas;

// Arrow buttons are at most this long along a scroll bar; ScrollBar shrinks them to half the bar's
// length on short bars.
constexpr int kArrowButtonSize = 16;

// A small picture drawn from the top left: each character a colour, '.' left alone.
template <typename ColourOf>
void Picture(Canvas& canvas, platform::Point at, std::initializer_list<std::string_view> rows, ColourOf colourOf) {
  // Each row is one pixel lower than the last, and a character's index becomes its x offset, so
  // rows may differ in length.
  int y = at.top;
  for (std::string_view row : rows) {
    for (std::size_t x = 0; x < row.size(); ++x)
      if (row[x] != '.') canvas.Plot(at.left + static_cast<int>(x), y, colourOf(row[x]));
    ++y;
  }
}

}  // namespace

Rect Inset(const Rect& r, int by) {
  // Width and height floor at zero, so a rectangle 3 wide inset by 2 gives width 0 rather than a
  // negative size.
  return {r.left + by, r.top + by, std::max(0, r.width - 2 * by), std::max(0, r.height - 2 * by)};
}

void RaisedEdge(Canvas& canvas, const Rect& r) {
  canvas.EdgeRing(r, {kFaceColour, kDarkShadowColour});
  // The inner ring one pixel in makes the edge two pixels thick.
  canvas.EdgeRing(Inset(r, 1), {kHighlightColour, kShadowColour});
}

void SunkenEdge(Canvas& canvas, const Rect& r) {
  canvas.EdgeRing(r, {kShadowColour, kHighlightColour});
  // Sunken uses the raised edge's colours swapped between sides, ring by ring.
  canvas.EdgeRing(Inset(r, 1), {kDarkShadowColour, kFaceColour});
}

void EtchedEdge(Canvas& canvas, const Rect& r) {
  canvas.EdgeRing(r, {kShadowColour, kHighlightColour});
  // The outer and inner rings carry opposite pairs, which gives the groove.
  canvas.EdgeRing(Inset(r, 1), {kHighlightColour, kShadowColour});
}

void ThinRaisedEdge(Canvas& canvas, const Rect& r) { canvas.EdgeRing(r, {kHighlightColour, kShadowColour}); }

void ThinSunkenEdge(Canvas& canvas, const Rect& r) { canvas.EdgeRing(r, {kShadowColour, kHighlightColour}); }

void ButtonFace(Canvas& canvas, const Rect& r, bool isDefault) {
  canvas.FillRect(r, kFaceColour);
  Rect face = r;
  if (isDefault) {
    // A default button gives one pixel on each side to the black frame, and its edges are drawn
    // inside that frame.
    canvas.FrameRect(r, kBlack);
    face = Inset(r, 1);
  }
  canvas.EdgeRing(face, {kHighlightColour, kDarkShadowColour});
  canvas.EdgeRing(Inset(face, 1), {kFaceColour, kShadowColour});
}

void ArrowGlyph(Canvas& canvas, const Rect& r, Arrow arrow, render::Rgb colour) {
  // Four rows of 7, 5, 3 and 1 pixels, turned to point the arrow's way.
  const bool vertical = arrow == Arrow::Up || arrow == Arrow::Down;
  // Up and down arrows take 7 across and 4 along, left and right the reverse, so each is centred
  // by its true shape.
  const int across = vertical ? 7 : 4, along = vertical ? 4 : 7;
  const int left = r.left + (r.width - across) / 2, top = r.top + (r.height - along) / 2;
  for (int step = 0; step < 4; ++step) {
    // For Down, step 0 has tip 0, a 7-pixel row at the top starting at left; step 3 has tip 3, a
    // single pixel at left+3. Up reverses this, with the widest row at the bottom.
    const int tip = arrow == Arrow::Down || arrow == Arrow::Right ? step : 3 - step;  // 0: the widest row
    const int span = 7 - 2 * tip;
    if (vertical) canvas.FillRect({left + tip, top + step, span, 1}, colour);
    else canvas.FillRect({left + step, top + tip, 1, span}, colour);
  }
}

void ArrowButton(Canvas& canvas, const Rect& r, Arrow arrow, bool enabled) {
  canvas.FillRect(r, kFaceColour);
  RaisedEdge(canvas, r);
  if (enabled) {
    ArrowGlyph(canvas, r, arrow, kBlack);
  } else {
    // The rectangle keeps its size, so the white copy lands exactly one pixel right and down of
    // the grey glyph drawn over it.
    ArrowGlyph(canvas, {r.left + 1, r.top + 1, r.width, r.height}, arrow, kHighlightColour);
    ArrowGlyph(canvas, r, arrow, kShadowColour);
  }
}

void ScrollBar(Canvas& canvas, const Rect& r, bool vertical) {
  // The track: the classic dither of white and face.
  for (int y = r.top; y < r.top + r.height; ++y)
    for (int x = r.left; x < r.left + r.width; ++x)
      canvas.Plot(x, y, (x + y) % 2 ? kHighlightColour : kFaceColour);
  const int length = vertical ? r.height : r.width;
  // A bar shorter than two full buttons splits its length between them: length 20 gives buttons of
  // 10, a track of 0, and no thumb.
  const int button = std::min(kArrowButtonSize, length / 2);
  const int track = length - 2 * button;
  // The thumb is a third of the track but at least 8 pixels, and it is drawn only if it fits:
  // length 100 gives buttons of 16, a track of 68 and a thumb of 22.
  const int thumb = std::max(8, track / 3);
  if (vertical) {
    ArrowButton(canvas, {r.left, r.top, r.width, button}, Arrow::Up, true);
    ArrowButton(canvas, {r.left, r.top + r.height - button, r.width, button}, Arrow::Down, true);
    if (track >= thumb) ButtonFace(canvas, {r.left, r.top + button, r.width, thumb}, false);
  } else {
    ArrowButton(canvas, {r.left, r.top, button, r.height}, Arrow::Left, true);
    ArrowButton(canvas, {r.left + r.width - button, r.top, button, r.height}, Arrow::Right, true);
    if (track >= thumb) ButtonFace(canvas, {r.left + button, r.top, thumb, r.height}, false);
  }
}

void CheckBoxGlyph(Canvas& canvas, platform::Point at, bool checked, bool enabled, bool flat) {
  const Rect box{at.left, at.top, kCheckBoxSize, kCheckBoxSize};
  // A disabled box fills with the face colour instead of white.
  canvas.FillRect(box, enabled ? kWhite : kFaceColour);
  if (flat) canvas.FrameRect(box, kShadowColour);
  else SunkenEdge(canvas, box);
  if (!checked) return;
  // The check mark starts 3 pixels in from the box's corner and is greyed when disabled.
  Picture(canvas, {at.left + 3, at.top + 3},
          {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."},
          [&](char) { return enabled ? kBlack : kShadowColour; });
}

void RadioGlyph(Canvas& canvas, platform::Point at, bool checked, bool enabled) {
  // Shadow and dark shadow round the top left, highlight and light round the bottom right.
  const render::Rgb inside = enabled ? kWhite : kFaceColour;
  Picture(canvas, at,
          {"....SSSS....", "..SSDDDDSS..", ".SDDwwwwDDH.", ".SDwwwwwwLH.", "SDwwwwwwwwLH", "SDwwwwwwwwLH",
           "SDwwwwwwwwLH", "SDwwwwwwwwLH", ".SDwwwwwwLH.", ".SLLwwwwLLH.", "..HHLLLLHH..", "....HHHH...."},
          [&](char c) {
            // Each letter maps to a colour; 'w' and any other character take the inside colour,
            // which is white only when enabled.
            switch (c) {
              case 'S': return kShadowColour;
              case 'D': return kDarkShadowColour;
              case 'H': return kHighlightColour;
              case 'L': return kFaceColour;
              default: return inside;
            }
          });
  if (checked)
    Picture(canvas, {at.left + 4, at.top + 4}, {".##.", "####", "####", ".##."},
            [&](char) { return enabled ? kBlack : kShadowColour; });
}

void CrossedBox(Canvas& canvas, const Rect& r) {
  // An empty or negative rectangle draws nothing.
  if (r.width <= 0 || r.height <= 0) return;
  canvas.FillRect(r, kWhite);
  canvas.FrameRect(r, kShadowColour);
  // The corners are inclusive, so the diagonals end on the frame.
  const int right = r.left + r.width - 1, bottom = r.top + r.height - 1;
  canvas.Line(r.left, r.top, right, bottom, kShadowColour);
  canvas.Line(r.left, bottom, right, r.top, kShadowColour);
}

}  // namespace zev::sim
