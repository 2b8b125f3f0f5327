// Bevels, shapes, images and placeholders.
#include <algorithm>

#include "setup/platform/sim/sim_page_colours.h"
#include "setup/platform/sim/sim_page_controls.h"
#include "setup/platform/sim/sim_page_widgets.h"

namespace zev::sim {
namespace {

using platform::Rect;
using render::Canvas;

// The largest square centred in r.
Rect Square(const Rect& r) {
  // The function takes the shorter side and splits what is left of the longer side evenly, so a
  // 30x20 rectangle gives a 20x20 square shifted 5 pixels right.
  const int side = std::min(r.width, r.height);
  return {r.left + (r.width - side) / 2, r.top + (r.height - side) / 2, side, side};
}

}  // namespace

void DrawBevel(Canvas& canvas, const ControlView& view) {
  const ui::PlannedControl& bevel = view.Plan();
  // Lowered: the shadow above or left of the highlight; raised the other way round.
  const render::Rgb first = bevel.raised ? kHighlightColour : kShadowColour;
  const render::Rgb second = bevel.raised ? kShadowColour : kHighlightColour;
  const Rect& r = view.rect;
  const int right = r.left + r.width, bottom = r.top + r.height;
  switch (bevel.bevelShape) {
    // Box uses the canvas's two-colour edge ring. Frame draws two one-pixel outlines offset by one
    // pixel, so each colour shows on two sides.
    case ui::BevelShape::Box: canvas.EdgeRing(r, {first, second}); break;
    case ui::BevelShape::Frame:
      canvas.FrameRect({r.left, r.top, r.width - 1, r.height - 1}, first);
      canvas.FrameRect({r.left + 1, r.top + 1, r.width - 1, r.height - 1}, second);
      break;
    case ui::BevelShape::TopLine:
      canvas.FillRect({r.left, r.top, r.width, 1}, first);
      canvas.FillRect({r.left, r.top + 1, r.width, 1}, second);
      break;
    case ui::BevelShape::BottomLine:
      // The bottom and right lines sit in the last two pixels of the rectangle, with the second
      // colour outermost.
      canvas.FillRect({r.left, bottom - 2, r.width, 1}, first);
      canvas.FillRect({r.left, bottom - 1, r.width, 1}, second);
      break;
    case ui::BevelShape::LeftLine:
      canvas.FillRect({r.left, r.top, 1, r.height}, first);
      canvas.FillRect({r.left + 1, r.top, 1, r.height}, second);
      break;
    case ui::BevelShape::RightLine:
      canvas.FillRect({right - 2, r.top, 1, r.height}, first);
      canvas.FillRect({right - 1, r.top, 1, r.height}, second);
      break;
    // Spacer draws nothing.
    case ui::BevelShape::Spacer: break;
  }
}

void DrawShape(Canvas& canvas, const ControlView& view) {
  const ui::PlannedControl& shape = view.Plan();
  // Without a pen colour the outline is black. Without a brush colour the interior is left
  // unfilled.
  const render::Rgb pen = ClassicColour(shape.penColour, kBlack);
  const std::optional<render::Rgb> brush =
      shape.brushColour == ui::kNoColour ? std::nullopt : std::optional(ClassicColour(shape.brushColour));
  using ui::ShapeKind;
  // Square, rounded square and circle are fitted into the largest centred square; the other shapes
  // fill the whole rectangle.
  const bool square = shape.shape == ShapeKind::Square || shape.shape == ShapeKind::RoundSquare ||
                      shape.shape == ShapeKind::Circle;
  const Rect r = square ? Square(view.rect) : view.rect;
  switch (shape.shape) {
    case ShapeKind::Rectangle:
    case ShapeKind::Square:
      if (brush) canvas.FillRect(r, *brush);
      canvas.FrameRect(r, pen);
      break;
    case ShapeKind::RoundRectangle:
    case ShapeKind::RoundSquare: {
      // The corner radius is a quarter of the shorter side, so a 40x24 shape gets a radius of 6.
      const int radius = std::min(r.width, r.height) / 4;
      canvas.RoundRect(r, radius, radius, brush, pen);
      break;
    }
    case ShapeKind::Ellipse:
    case ShapeKind::Circle: canvas.Ellipse(r, brush, pen); break;
  }
}

void DrawImage(Canvas& canvas, const ControlView& view) {
  const ui::PlannedControl& image = view.Plan();
  // An image that has a pictureNote but no picture, or a picture that cannot be decoded, shows a
  // crossed box.
  if (image.picture.empty() && image.pictureNote.empty()) return;  // an empty image shows nothing
  const std::optional<render::PixelImage> picture = DecodedPicture(image);
  if (!picture) {
    CrossedBox(canvas, view.rect);
    return;
  }
  const Rect whole{0, 0, picture->width, picture->height};
  Rect to{view.rect.left, view.rect.top, picture->width, picture->height};
  // Stretch wins over centre. Without either, the picture is drawn at its natural size from the
  // top left.
  if (image.stretch) {
    to = view.rect;
  } else if (image.centre) {
    // When the picture is larger than the control, the offset is negative, so the picture
    // overhangs equally on both sides and the clip cuts it.
    to.left += (view.rect.width - picture->width) / 2;
    to.top += (view.rect.height - picture->height) / 2;
  }
  // A transparent picture lets the background through where it has its bottom-left colour.
  std::optional<render::Rgb> transparent;
  if (image.transparent) transparent = picture->At(0, picture->height - 1);
  canvas.Blit(*picture, whole, to, transparent);
}

void DrawPlaceholder(Canvas& canvas, const ControlView& view) {
  // The placeholder shows the control's class name, centred and wrapped in shadow grey, over white
  // or the control's own colour.
  canvas.FillRect(view.rect, ClassicColour(view.Plan().colour, kWhite));
  canvas.FrameRect(view.rect, kShadowColour);
  render::TextStyle style = StyleOf(view);
  style.colour = kShadowColour;
  DrawTextIn(canvas, Inset(view.rect, 2), {view.Plan().className, std::nullopt}, style,
             {ui::Alignment::Centre, Vertical::Centre, true, true});
}

}  // namespace zev::sim
