#pragma once
// The classic pieces controls are drawn from: 3-D edges, button faces, arrows, scroll bars,
// check boxes and radio circles, the crossed box of a picture that cannot be shown.
#include "setup/platform/geometry.h"
#include "setup/render/canvas.h"

namespace zev::sim {

// The rectangle `by` pixels inside r on every side.
platform::Rect Inset(const platform::Rect& r, int by);

// Two-pixel edges: a window's or panel's raised one, a field's sunken one, a group's etched
// groove; and one-pixel raised and sunken edges.
void RaisedEdge(render::Canvas& canvas, const platform::Rect& r);
void SunkenEdge(render::Canvas& canvas, const platform::Rect& r);
void EtchedEdge(render::Canvas& canvas, const platform::Rect& r);
void ThinRaisedEdge(render::Canvas& canvas, const platform::Rect& r);
void ThinSunkenEdge(render::Canvas& canvas, const platform::Rect& r);

// A push button's face, with a black frame around it when Return presses it.
void ButtonFace(render::Canvas& canvas, const platform::Rect& r, bool isDefault);

enum class Arrow { Up, Down, Left, Right };
// A small triangle pointing that way, centred in r.
void ArrowGlyph(render::Canvas& canvas, const platform::Rect& r, Arrow arrow, render::Rgb colour);
// A raised button holding an arrow (scroll bars, combo boxes, up-downs).
void ArrowButton(render::Canvas& canvas, const platform::Rect& r, Arrow arrow, bool enabled);
// A scroll bar filling r: its two arrow buttons, the track and the thumb at the start.
void ScrollBar(render::Canvas& canvas, const platform::Rect& r, bool vertical);

// The 13 x 13 box of a check box at its top left corner; flat in check lists.
void CheckBoxGlyph(render::Canvas& canvas, platform::Point at, bool checked, bool enabled, bool flat);
inline constexpr int kCheckBoxSize = 13;
// The 12 x 12 circle of a radio button.
void RadioGlyph(render::Canvas& canvas, platform::Point at, bool checked, bool enabled);
inline constexpr int kRadioSize = 12;

// A framed box with its diagonals: a picture that is there but cannot be drawn.
void CrossedBox(render::Canvas& canvas, const platform::Rect& r);

}  // namespace zev::sim
