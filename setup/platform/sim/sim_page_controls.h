#pragma once
// How each kind of control is drawn on a page; sim_page_render.h draws the window around them.
// One file per family: captioned controls, fields, figures, ranges, page controls.
#include <cstddef>
#include <optional>
#include <string>

#include "setup/platform/sim/sim_page_text.h"
#include "setup/platform/sim/sim_window_system.h"
#include "setup/render/canvas.h"

namespace zev::sim {

// One control as it stands: its plan, its live state, where it lies on the canvas.
struct ControlView {
  const SimWindowRecord& record;
  std::size_t index;
  platform::Rect rect;

  const ui::PlannedControl& Plan() const { return record.plan.controls[index]; }
  const ui::ControlState& State() const { return record.states[index]; }
  const ui::PlannedControl& Parent() const { return record.plan.controls[Plan().parent]; }
  bool Enabled() const { return State().enabled.value_or(true); }
  std::string Text() const { return State().text.value_or(""); }
};

// Draws the control in its rectangle; the canvas's clip is that rectangle within its parents'.
void DrawControl(render::Canvas& canvas, const ControlView& view);

// Where a control placed at `placed` is drawn: there, except that a label sized to its caption
// takes the caption's size in the page font, anchored where its alignment keeps it.
platform::Rect DrawnRect(const SimWindowRecord& record, std::size_t index, const platform::Rect& placed);

// Shared by the families.
// The control's caption with its accelerator taken out, and its font as drawn.
CaptionText CaptionOf(const ControlView& view);
render::TextStyle StyleOf(const ControlView& view);
// Fills the rectangle when the control has a colour of its own; it shows its parent's otherwise.
void FillOwnColour(render::Canvas& canvas, const ControlView& view);
// The control's picture (an image's, a button's glyph); nothing when it has none or it cannot be
// decoded.
std::optional<render::PixelImage> DecodedPicture(const ui::PlannedControl& control);

// Labels (and DrawnRect), buttons, check boxes and radio buttons, group boxes, panels (sim_page_captions.cpp).
void DrawLabel(render::Canvas& canvas, const ControlView& view);
void DrawButton(render::Canvas& canvas, const ControlView& view);
void DrawCheck(render::Canvas& canvas, const ControlView& view);
void DrawGroupBox(render::Canvas& canvas, const ControlView& view);
void DrawPanel(render::Canvas& canvas, const ControlView& view);

// Edits, memos, lists, check lists, combo boxes, trees (sim_page_fields.cpp).
void DrawEdit(render::Canvas& canvas, const ControlView& view);
void DrawMemo(render::Canvas& canvas, const ControlView& view);
void DrawList(render::Canvas& canvas, const ControlView& view);
void DrawCombo(render::Canvas& canvas, const ControlView& view);
void DrawTree(render::Canvas& canvas, const ControlView& view);

// Bevels, shapes, images, placeholders (sim_page_figures.cpp).
void DrawBevel(render::Canvas& canvas, const ControlView& view);
void DrawShape(render::Canvas& canvas, const ControlView& view);
void DrawImage(render::Canvas& canvas, const ControlView& view);
void DrawPlaceholder(render::Canvas& canvas, const ControlView& view);

// Progress bars, track bars, up-downs (sim_page_ranges.cpp).
void DrawProgress(render::Canvas& canvas, const ControlView& view);
void DrawTrackBar(render::Canvas& canvas, const ControlView& view);
void DrawUpDown(render::Canvas& canvas, const ControlView& view);

// Page controls with their tabs, and tab sheets (sim_page_tabs.cpp).
void DrawPageControl(render::Canvas& canvas, const ControlView& view);
void DrawTabSheet(render::Canvas& canvas, const ControlView& view);

}  // namespace zev::sim
