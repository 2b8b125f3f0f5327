/*
 * Holds the helpers that every family of control drawing shares, and the dispatch that sends each
 * control to its family's routine by kind. A ControlView joins a window record, a control index
 * and a canvas rectangle, and the helpers read the control's plan and live state through it.
 * DrawChildren in the page renderer calls DrawControl once for each visible control, with the
 * canvas already clipped to that control's rectangle. Each Draw routine therefore paints only
 * inside view.rect.
 */
#include "setup/platform/sim/sim_page_controls.h"

#include "setup/platform/error.h"
#include "setup/platform/sim/sim_page_colours.h"
#include "setup/render/bitmap_decoder.h"

namespace zev::sim {

CaptionText CaptionOf(const ControlView& view) { return StripAccelerator(view.Text(), view.Plan().showAccelChar); }

render::TextStyle StyleOf(const ControlView& view) { return StyleOf(view.Plan().font); }

void FillOwnColour(render::Canvas& canvas, const ControlView& view) {
  // This compares plan colours, not drawn colours. When they match, nothing is painted and the
  // parent's fill, already on the canvas, shows through.
  if (view.Plan().colour != view.Parent().colour)
    canvas.FillRect(view.rect, ClassicColour(view.Plan().colour));
}

std::optional<render::PixelImage> DecodedPicture(const ui::PlannedControl& control) {
  if (control.picture.empty()) return std::nullopt;
  // A picture that DecodeBitmap rejects with Error reads as no picture, so callers draw their
  // no-picture case instead of failing the whole page.
  try {
    return render::DecodeBitmap(control.picture);
  } catch (const Error&) {
    return std::nullopt;
  }
}

void DrawControl(render::Canvas& canvas, const ControlView& view) {
  using ui::ControlKind;
  switch (view.Plan().kind) {
    case ControlKind::Label: DrawLabel(canvas, view); break;
    case ControlKind::Button: DrawButton(canvas, view); break;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: DrawCheck(canvas, view); break;
    case ControlKind::GroupBox: DrawGroupBox(canvas, view); break;
    case ControlKind::Panel: DrawPanel(canvas, view); break;
    case ControlKind::Edit: DrawEdit(canvas, view); break;
    case ControlKind::Memo: DrawMemo(canvas, view); break;
    case ControlKind::ListBox:
    case ControlKind::CheckListBox: DrawList(canvas, view); break;
    case ControlKind::ComboBox: DrawCombo(canvas, view); break;
    case ControlKind::TreeView: DrawTree(canvas, view); break;
    case ControlKind::Bevel: DrawBevel(canvas, view); break;
    case ControlKind::Shape: DrawShape(canvas, view); break;
    case ControlKind::Image: DrawImage(canvas, view); break;
    case ControlKind::Placeholder: DrawPlaceholder(canvas, view); break;
    case ControlKind::ProgressBar: DrawProgress(canvas, view); break;
    case ControlKind::TrackBar: DrawTrackBar(canvas, view); break;
    case ControlKind::UpDown: DrawUpDown(canvas, view); break;
    case ControlKind::PageControl: DrawPageControl(canvas, view); break;
    case ControlKind::TabSheet: DrawTabSheet(canvas, view); break;
    // The form itself is drawn by RenderPage and non-visual components have nothing to show, so
    // both cases do nothing.
    case ControlKind::Form:
    case ControlKind::NonVisual: break;
  }
}

}  // namespace zev::sim
