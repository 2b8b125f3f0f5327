// Progress bars, track bars and up-downs.
#include <algorithm>

#include "setup/platform/sim/sim_page_colours.h"
#include "setup/platform/sim/sim_page_controls.h"
#include "setup/platform/sim/sim_page_widgets.h"

namespace zev::sim {
namespace {

using platform::Rect;
using render::Canvas;

constexpr int kBlockGap = 2;
constexpr int kChannelMargin = 8;  // from a track bar's ends to its channel's
constexpr int kThumbWidth = 11;
constexpr int kThumbLength = 20;   // across the channel, point included
constexpr int kThumbPoint = 5;
constexpr int kMostTicks = 50;

// How far along the range the position lies, from 0 to `span`.
int Along(const ui::ControlState& state, int span) {
  const int minimum = state.minimum.value_or(0), maximum = state.maximum.value_or(100);
  if (maximum <= minimum) return 0;
  const int position = std::clamp(state.position.value_or(minimum), minimum, maximum);
  return static_cast<int>(static_cast<long long>(position - minimum) * span / (maximum - minimum));
}

// A rectangle given along and across a control's direction; a vertical control's start is its
// top, a horizontal one's its left.
Rect Oriented(const Rect& r, bool vertical, int along, int across, int alongSize, int acrossSize) {
  if (vertical) return {r.left + across, r.top + along, acrossSize, alongSize};
  return {r.left + along, r.top + across, alongSize, acrossSize};
}

// A track bar's thumb pointing away from the channel's start side: a raised body and a point.
void Thumb(Canvas& canvas, const Rect& r, bool vertical, int centre, int across) {
  const int body = kThumbLength - kThumbPoint;
  const Rect face = Oriented(r, vertical, centre - kThumbWidth / 2, across, kThumbWidth, body);
  canvas.FillRect(face, kFaceColour);
  canvas.EdgeRing(face, {kHighlightColour, kDarkShadowColour});
  canvas.EdgeRing(Inset(face, 1), {kFaceColour, kShadowColour});
  for (int step = 0; step < kThumbPoint; ++step) {
    const int half = kThumbWidth / 2 - step;
    const Rect row = Oriented(r, vertical, centre - half, across + body - 1 + step, 2 * half + 1, 1);
    canvas.FillRect(row, kFaceColour);
    canvas.FillRect(Oriented(r, vertical, centre - half, across + body - 1 + step, 1, 1), kHighlightColour);
    canvas.FillRect(Oriented(r, vertical, centre + half, across + body - 1 + step, 1, 1), kDarkShadowColour);
  }
}

}  // namespace

void DrawProgress(Canvas& canvas, const ControlView& view) {
  const ui::PlannedControl& bar = view.Plan();
  canvas.FillRect(view.rect, kFaceColour);
  ThinSunkenEdge(canvas, view.rect);
  const Rect inner = Inset(view.rect, 2);
  const bool vertical = bar.vertical;
  const int length = vertical ? inner.height : inner.width;
  const int thickness = vertical ? inner.width : inner.height;
  const int filled = Along(view.State(), length);
  const render::Rgb colour = view.Enabled() ? kSelectionColour : kShadowColour;
  // Vertical bars fill from the bottom.
  auto part = [&](int from, int size) {
    return vertical ? Rect{inner.left, inner.top + inner.height - from - size, inner.width, size}
                    : Rect{inner.left + from, inner.top, size, inner.height};
  };
  if (bar.smooth) {
    canvas.FillRect(part(0, filled), colour);
    return;
  }
  const int block = std::max(2, thickness * 2 / 3);
  render::ScopedClip clip(canvas, part(0, filled));
  for (int at = 0; at < filled; at += block + kBlockGap) canvas.FillRect(part(at, block), colour);
}

void DrawTrackBar(Canvas& canvas, const ControlView& view) {
  FillOwnColour(canvas, view);
  const bool vertical = view.Plan().vertical;
  const Rect& r = view.rect;
  const int length = (vertical ? r.height : r.width) - 2 * kChannelMargin;
  if (length <= 0) return;
  const int across = 8;  // the channel's place across the bar
  SunkenEdge(canvas, Oriented(r, vertical, kChannelMargin, across, length, 4));
  // One tick per step when they fit, else the two ends.
  const ui::ControlState& state = view.State();
  const int steps = state.maximum.value_or(10) - state.minimum.value_or(0);
  const int ticks = steps > 0 && steps <= std::min(kMostTicks, length / 3) ? steps : 1;
  const int tickAcross = across - 4 + kThumbLength + 3;
  for (int i = 0; i <= ticks; ++i) {
    const int at = kChannelMargin + (length - 1) * i / ticks;
    canvas.FillRect(Oriented(r, vertical, at, tickAcross, 1, i == 0 || i == ticks ? 4 : 3), kBlack);
  }
  Thumb(canvas, r, vertical, kChannelMargin + Along(state, length - 1), across - 4);
}

void DrawUpDown(Canvas& canvas, const ControlView& view) {
  const Rect& r = view.rect;
  const bool enabled = view.Enabled();
  if (view.Plan().vertical) {
    const int half = r.height / 2;
    ArrowButton(canvas, {r.left, r.top, r.width, half}, Arrow::Up, enabled);
    ArrowButton(canvas, {r.left, r.top + half, r.width, r.height - half}, Arrow::Down, enabled);
  } else {
    const int half = r.width / 2;
    ArrowButton(canvas, {r.left, r.top, half, r.height}, Arrow::Left, enabled);
    ArrowButton(canvas, {r.left + half, r.top, r.width - half, r.height}, Arrow::Right, enabled);
  }
}

}  // namespace zev::sim
