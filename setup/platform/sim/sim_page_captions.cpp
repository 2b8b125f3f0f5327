// Labels, buttons, check boxes and radio buttons, group boxes and panels.
#include <algorithm>
#include <string_view>
#include <vector>

#include "setup/platform/sim/sim_page_colours.h"
#include "setup/platform/sim/sim_page_controls.h"
#include "setup/platform/sim/sim_page_widgets.h"

namespace zev::sim {
namespace {

using platform::Rect;
using render::Canvas;

constexpr int kGlyphSpacing = 4;     // between a button's glyph and its caption
constexpr int kCheckTextOffset = 17;  // from a check box's left edge to its caption
constexpr int kGroupCaptionLeft = 8;

// A glyph strip holds the up, disabled, down (and stay-down) pictures side by side; the first
// is the one shown.
Rect GlyphPart(const render::PixelImage& glyph) {
  // A strip of 4, 3 or 2 square pictures has a width of that many heights; the first square is
  // shown, e.g. 64×16 gives {0, 0, 16, 16}. Any other shape is shown whole.
  for (int parts = 4; parts >= 2; --parts)
    if (glyph.width == parts * glyph.height) return {0, 0, glyph.height, glyph.height};
  return {0, 0, glyph.width, glyph.height};
}

}  // namespace

// Only auto-size labels change. The caption is laid out at the placed width less the border. A
// word-wrapped label keeps its width and takes its height from the line count; any other label
// also narrows to its widest line plus border and is shifted by its alignment: placed width 100
// and a 60-wide line move it right by 40, or by 20 when centred.
Rect DrawnRect(const SimWindowRecord& record, std::size_t index, const Rect& placed) {
  const ui::PlannedControl& label = record.plan.controls[index];
  if (label.kind != ui::ControlKind::Label || !label.autoSize) return placed;
  const render::TextStyle style = StyleOf(label.font);
  // The caption without its accelerator marker, measured as it will be drawn.
  const CaptionText caption = StripAccelerator(record.states[index].text.value_or(""), label.showAccelChar);
  // A framed label has a 1-pixel edge on each side, 2 in all.
  const int border = label.framed ? 2 : 0;
  const std::vector<LineSpan> lines = LayOutLines(caption.text, style, placed.width - border, label.wordWrap);
  Rect fitted = placed;
  fitted.height = static_cast<int>(lines.size()) * render::LineHeight(style) + border;
  if (label.wordWrap) return fitted;
  int width = 0;
  for (const LineSpan& line : lines)
    width = std::max(width, render::TextWidth(std::string_view(caption.text).substr(line.start, line.length), style));
  fitted.width = width + border;
  if (label.alignment == ui::Alignment::Right) fitted.left += placed.width - fitted.width;
  if (label.alignment == ui::Alignment::Centre) fitted.left += (placed.width - fitted.width) / 2;
  return fitted;
}

void DrawLabel(Canvas& canvas, const ControlView& view) {
  const ui::PlannedControl& label = view.Plan();
  FillOwnColour(canvas, view);
  Rect area = view.rect;
  // The sunken edge takes the outer pixel, so the text area shrinks by 1 on each side.
  if (label.framed) {
    ThinSunkenEdge(canvas, area);
    area = Inset(area, 1);
  }
  DrawTextIn(canvas, area, CaptionOf(view), StyleOf(view),
             {label.alignment, Vertical::Top, label.wordWrap, view.Enabled()});
}

void DrawButton(Canvas& canvas, const ControlView& view) {
  const ui::PlannedControl& button = view.Plan();
  ButtonFace(canvas, view.rect, button.isDefault);
  // A default button's face has one more pixel of frame, so its content starts one pixel further
  // in.
  const Rect inner = Inset(view.rect, button.isDefault ? 4 : 3);
  const CaptionText caption = CaptionOf(view);
  const render::TextStyle style = StyleOf(view);
  const TextPlacement centred{ui::Alignment::Centre, Vertical::Centre, button.wordWrap, view.Enabled()};
  const std::optional<render::PixelImage> glyph = DecodedPicture(button);
  // Without a picture the caption alone is centred in the inner area.
  if (!glyph) {
    DrawTextIn(canvas, inner, caption, style, centred);
    return;
  }
  // The glyph left of the caption, the two centred together; its bottom-left pixel's colour is
  // the background.
  const Rect part = GlyphPart(*glyph);
  // Glyph and caption are centred as one block: a 16-wide glyph and 40-wide text make 60, which in
  // an 80-wide inner area starts 10 pixels in.
  const int textWidth = caption.text.empty() ? 0 : render::TextWidth(caption.text, style);
  const int total = part.width + (textWidth ? kGlyphSpacing + textWidth : 0);
  const int left = inner.left + (inner.width - total) / 2;
  const Rect placed{left, inner.top + (inner.height - part.height) / 2, part.width, part.height};
  // The colour of the first picture's bottom-left pixel is passed as the colour left undrawn.
  canvas.Blit(*glyph, part, placed, glyph->At(0, part.height - 1));
  if (textWidth) {
    const int textLeft = placed.left + part.width + kGlyphSpacing;
    // The caption runs left-aligned from the glyph to the inner right edge, without word wrap.
    DrawTextIn(canvas, {textLeft, inner.top, inner.left + inner.width - textLeft, inner.height}, caption, style,
               {ui::Alignment::Left, Vertical::Centre, false, view.Enabled()});
  }
}

void DrawCheck(Canvas& canvas, const ControlView& view) {
  const ui::PlannedControl& check = view.Plan();
  FillOwnColour(canvas, view);
  // A check with no checked state is drawn unchecked.
  const bool checked = view.State().checked.value_or(false);
  const bool radio = check.kind == ui::ControlKind::RadioButton;
  const int size = radio ? kRadioSize : kCheckBoxSize;
  // The glyph sits at the left edge, centred vertically.
  const platform::Point at{view.rect.left, view.rect.top + (view.rect.height - size) / 2};
  if (radio) RadioGlyph(canvas, at, checked, view.Enabled());
  else CheckBoxGlyph(canvas, at, checked, view.Enabled(), false);
  const Rect text{view.rect.left + kCheckTextOffset, view.rect.top, view.rect.width - kCheckTextOffset,
                  view.rect.height};
  DrawTextIn(canvas, text, CaptionOf(view), StyleOf(view),
             {ui::Alignment::Left, Vertical::Centre, check.wordWrap, view.Enabled()});
}

// The groove starts half a line down so the caption's middle sits on its top edge.
void DrawGroupBox(Canvas& canvas, const ControlView& view) {
  FillOwnColour(canvas, view);
  const render::TextStyle style = StyleOf(view);
  const int lineHeight = render::LineHeight(style);
  const Rect& r = view.rect;
  EtchedEdge(canvas, {r.left, r.top + lineHeight / 2, r.width, r.height - lineHeight / 2});
  const CaptionText caption = CaptionOf(view);
  if (caption.text.empty()) return;
  // The caption interrupts the groove, on the box's own colour.
  const int width = render::TextWidth(caption.text, style);
  // The patch behind the caption reaches 2 pixels past the text on each side, capped at the box
  // width less the caption's left offset, and hides the groove there.
  const Rect behind{r.left + kGroupCaptionLeft - 2, r.top, std::min(width + 4, r.width - kGroupCaptionLeft), lineHeight};
  canvas.FillRect(behind, ClassicColour(view.Plan().colour));
  DrawTextIn(canvas, {r.left + kGroupCaptionLeft, r.top, r.width - kGroupCaptionLeft, lineHeight}, caption, style,
             {ui::Alignment::Left, Vertical::Top, false, view.Enabled()});
}

// Layers go inward: fill, an optional black frame, then a thin bevel unless bevelNone; each layer
// takes one pixel, and the caption is inset one more.
void DrawPanel(Canvas& canvas, const ControlView& view) {
  const ui::PlannedControl& panel = view.Plan();
  canvas.FillRect(view.rect, ClassicColour(panel.colour));
  Rect area = view.rect;
  if (panel.framed) {
    canvas.FrameRect(area, kBlack);
    area = Inset(area, 1);
  }
  if (!panel.bevelNone) {
    if (panel.raised) ThinRaisedEdge(canvas, area);
    else ThinSunkenEdge(canvas, area);
    area = Inset(area, 1);
  }
  DrawTextIn(canvas, Inset(area, 1), CaptionOf(view), StyleOf(view),
             {panel.alignment, Vertical::Centre, false, view.Enabled()});
}

}  // namespace zev::sim
