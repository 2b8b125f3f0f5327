/*
 * Renders a simulated window record into a pixel image in the classic scheme. RenderPage sizes the
 * canvas from ClientAreaInPicture, draws the caption frame when the form has a border, fills the
 * client area with the form's colour, then walks the control tree from index 0. DrawChildren clips
 * to each control, calls DrawControl and recurses into that control's children. Controls are
 * stored flat with parent indexes, and children are looked for only after their parent's index.
 */
#include "setup/platform/sim/sim_page_render.h"

#include <algorithm>
#include <vector>

#include "setup/platform/sim/sim_page_colours.h"
#include "setup/platform/sim/sim_page_controls.h"
#include "setup/platform/sim/sim_page_widgets.h"
#include "setup/platform/text_util.h"

namespace zev::sim {
namespace {

using platform::Rect;
using render::Canvas;

// These are the caption button and icon sizes in pixels; kUnsizedMargin pads the controls of a
// form that has no planned size.
constexpr int kCaptionButtonWidth = 16;
constexpr int kCaptionButtonHeight = 14;
constexpr int kIconSize = 16;
constexpr int kUnsizedMargin = 8;

bool Framed(const ui::FormPlan& plan) { return plan.borderStyle != ui::BorderStyle::None; }

// Controls drawn on their parent's surface lie under every windowed sibling, whatever the order.
bool DrawnOnParent(const ui::PlannedControl& c) {
  switch (c.kind) {
    // Labels are drawn on the parent surface except those of class TStaticText, compared without
    // case. Among buttons, only TSpeedButton is drawn on the parent.
    case ui::ControlKind::Label: return !EqualsIgnoreCase(c.className, "TStaticText");
    case ui::ControlKind::Image:
    case ui::ControlKind::Shape:
    case ui::ControlKind::Bevel: return true;
    case ui::ControlKind::Button: return EqualsIgnoreCase(c.className, "TSpeedButton");
    default: return false;
  }
}

// Each channel is interpolated linearly, and a steps value of zero counts as one. From 0x0A246A to
// 0xA6CAF0 at step 50 of 100, red becomes 0x0A + (0xA6 - 0x0A) * 50 / 100 = 0x58.
render::Rgb Blend(render::Rgb from, render::Rgb to, int step, int steps) {
  auto channel = [&](int shift) {
    const int a = static_cast<int>(from >> shift & 0xFF), b = static_cast<int>(to >> shift & 0xFF);
    return static_cast<render::Rgb>(a + (b - a) * step / std::max(1, steps)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

// A caption button's glyph: close, minimise, maximise or help.
enum class CaptionButton { Close, Minimise, Maximise, Help };

void DrawCaptionButton(Canvas& canvas, const Rect& r, CaptionButton kind) {
  ButtonFace(canvas, r, false);
  const int cx = r.left + r.width / 2, cy = r.top + r.height / 2;
  switch (kind) {
    case CaptionButton::Close:
      // Each diagonal is drawn twice, shifted one pixel right, giving a two-pixel stroke.
      for (int d = 0; d < 2; ++d) {
        canvas.Line(cx - 4 + d, cy - 4, cx + 2 + d, cy + 2, kBlack);
        canvas.Line(cx - 4 + d, cy + 2, cx + 2 + d, cy - 4, kBlack);
      }
      break;
    case CaptionButton::Minimise: canvas.FillRect({cx - 4, cy + 2, 6, 2}, kBlack); break;
    case CaptionButton::Maximise:
      canvas.FrameRect({cx - 5, cy - 5, 9, 9}, kBlack);
      // The extra row under the top edge gives the maximise box a thicker top bar.
      canvas.FillRect({cx - 5, cy - 4, 9, 1}, kBlack);
      break;
    case CaptionButton::Help:
      render::DrawText(canvas, cx - 3, cy - 7, "?", {.bold = true});
      break;
  }
}

// A small window as the program's icon.
void DrawIcon(Canvas& canvas, platform::Point at) {
  const Rect icon{at.left + 1, at.top + 2, kIconSize - 2, kIconSize - 4};
  canvas.FillRect(icon, kWhite);
  canvas.FrameRect(icon, kBlack);
  canvas.FillRect({icon.left + 1, icon.top + 1, icon.width - 2, 3}, kSelectionColour);
}

void DrawFrame(Canvas& canvas, const SimWindowRecord& record) {
  const ui::FormPlan& plan = record.plan;
  const Rect outer{0, 0, canvas.Width(), canvas.Height()};
  RaisedEdge(canvas, outer);
  // The caption bar sits inside the frame and is one pixel shorter than kCaptionHeight. Each
  // column gets its own blended colour, from the selection colour on the left to the gradient end
  // on the right.
  const int frame = SimWindowSystem::kFrameWidth;
  const Rect bar{frame, frame, outer.width - 2 * frame, SimWindowSystem::kCaptionHeight - 1};
  for (int x = 0; x < bar.width; ++x)
    canvas.FillRect({bar.left + x, bar.top, 1, bar.height}, Blend(kSelectionColour, kCaptionGradientEnd, x, bar.width));

  // Buttons from the right: close, then maximise and minimise or help.
  const bool dialog = plan.borderStyle == ui::BorderStyle::Dialog;
  const bool tool = plan.borderStyle == ui::BorderStyle::ToolWindow || plan.borderStyle == ui::BorderStyle::SizeToolWindow;
  std::vector<CaptionButton> buttons;
  if (plan.borderIcons.systemMenu) {
    buttons.push_back(CaptionButton::Close);
    // Dialog and tool windows never show minimise or maximise, and help appears only when those
    // are absent. Without a system menu, no caption buttons appear at all.
    const bool sizing = !dialog && !tool && (plan.borderIcons.minimize || plan.borderIcons.maximize);
    if (sizing) {
      buttons.push_back(CaptionButton::Maximise);
      buttons.push_back(CaptionButton::Minimise);
    } else if (plan.borderIcons.help) {
      buttons.push_back(CaptionButton::Help);
    }
  }
  int right = bar.left + bar.width - 2;
  const int buttonTop = bar.top + (bar.height - kCaptionButtonHeight) / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    // Buttons are placed right to left: close at the far right, then a 2-pixel gap, then maximise
    // and minimise side by side.
    right -= kCaptionButtonWidth + (i == 1 ? 2 : 0);  // a gap between close and the rest
    DrawCaptionButton(canvas, {right, buttonTop, kCaptionButtonWidth, kCaptionButtonHeight}, buttons[i]);
  }

  int textLeft = bar.left + 3;
  // The icon appears only on windows that have a system menu and are neither dialogs nor tool
  // windows, and it pushes the title right by its width plus 2.
  if (plan.borderIcons.systemMenu && !dialog && !tool) {
    DrawIcon(canvas, {bar.left + 2, bar.top + (bar.height - kIconSize) / 2});
    textLeft += kIconSize + 2;
  }
  const render::TextStyle title{.bold = true, .colour = kWhite};
  // The title is clipped to end 2 pixels short of the leftmost button, so a long caption never
  // runs under the buttons.
  render::ScopedClip clip(canvas, {textLeft, bar.top, std::max(0, right - 2 - textLeft), bar.height});
  // The window title is the form's own text, held in state 0.
  render::DrawText(canvas, textLeft, bar.top + (bar.height - render::LineHeight(title)) / 2 + 1,
                   record.states.front().text.value_or(""), title);
}

// The children of a control in drawing order, each with its own subtree after it.
void DrawChildren(Canvas& canvas, const SimWindowRecord& record, std::size_t parent, platform::Point origin) {
  std::vector<std::size_t> children;
  // Scanning only from parent + 1 finds a child only if it comes after its parent in the controls
  // list.
  for (std::size_t i = parent + 1; i < record.plan.controls.size(); ++i)
    if (record.plan.controls[i].parent == parent) children.push_back(i);
  // stable_partition moves the controls drawn on the parent surface to the front, keeping their
  // order, so windowed siblings paint over them.
  std::stable_partition(children.begin(), children.end(),
                        [&](std::size_t i) { return DrawnOnParent(record.plan.controls[i]); });
  for (std::size_t i : children) {
    const ui::ControlState& state = record.states[i];
    // Hidden controls and controls without bounds are skipped together with their whole subtree.
    if (!state.visible.value_or(false) || !state.bounds) continue;
    // Bounds are relative to the parent's placed position, not to its drawn rectangle.
    const Rect placed{origin.left + state.bounds->left, origin.top + state.bounds->top, state.bounds->width,
                      state.bounds->height};
    const Rect rect = DrawnRect(record, i, placed);
    // The clip nests inside the one already active, so a child cannot paint outside its ancestors.
    render::ScopedClip clip(canvas, rect);
    DrawControl(canvas, {record, i, rect});
    // Children are offset from the placed top-left even when DrawnRect has moved a label.
    DrawChildren(canvas, record, i, placed.TopLeft());
  }
}

}  // namespace

Rect ClientAreaInPicture(const ui::FormPlan& plan) {
  const platform::Size planned = plan.ClientSize();
  platform::Size client = planned;
  // A form that takes its size from an ancestor's file gives none: it is drawn as large as its
  // controls need.
  for (std::size_t i = 1; i < plan.controls.size(); ++i) {
    const ui::PlannedControl& c = plan.controls[i];
    if (c.parent != 0 || !c.state.visible.value_or(false) || !c.state.bounds) continue;
    const platform::Rect& r = *c.state.bounds;
    if (planned.width == 0) client.width = std::max(client.width, r.left + r.width + kUnsizedMargin);
    if (planned.height == 0) client.height = std::max(client.height, r.top + r.height + kUnsizedMargin);
  }
  // A borderless form uses the whole picture. A framed one offsets the client area by the frame
  // width and the caption height.
  if (!Framed(plan)) return {0, 0, client.width, client.height};
  return {SimWindowSystem::kFrameWidth, SimWindowSystem::kFrameWidth + SimWindowSystem::kCaptionHeight, client.width,
          client.height};
}

render::PixelImage RenderPage(const SimWindowRecord& record) {
  const Rect client = ClientAreaInPicture(record.plan);
  // The client area's left edge equals the frame width, which is reused as the border on the right
  // and bottom.
  const int border = Framed(record.plan) ? client.left : 0;
  // Both dimensions are at least 1, so an empty form still yields a canvas.
  Canvas canvas(std::max(1, client.width + 2 * border), std::max(1, client.top + client.height + border), kFaceColour);
  if (Framed(record.plan)) DrawFrame(canvas, record);
  // The clip keeps the controls from drawing over the frame.
  render::ScopedClip clip(canvas, client);
  canvas.FillRect(client, ClassicColour(record.plan.Form().colour));
  DrawChildren(canvas, record, 0, client.TopLeft());
  return canvas.Image();
}

}  // namespace zev::sim
