#include "setup/platform/win32/win32_form_frame.h"

namespace zev::win32 {

FrameStyle FrameStyleOf(const ui::FormPlan& plan) {
  // Every dialog with a caption has its own taskbar button.
  FrameStyle frame{WS_POPUP | WS_CLIPCHILDREN, WS_EX_APPWINDOW};
  bool boxes = false;  // minimize and maximize buttons
  switch (plan.borderStyle) {
    // Without a caption there is nothing to show in the taskbar either.
    case ui::BorderStyle::None: return {frame.style, WS_EX_TOOLWINDOW};
    case ui::BorderStyle::Single: frame.style |= WS_CAPTION; boxes = true; break;
    case ui::BorderStyle::Sizeable: frame.style |= WS_CAPTION | WS_THICKFRAME; boxes = true; break;
    case ui::BorderStyle::Dialog:
      frame.style |= WS_CAPTION;
      frame.exStyle |= WS_EX_DLGMODALFRAME;
      break;
    case ui::BorderStyle::ToolWindow:
      frame.style |= WS_CAPTION;
      frame.exStyle |= WS_EX_TOOLWINDOW;
      break;
    case ui::BorderStyle::SizeToolWindow:
      frame.style |= WS_CAPTION | WS_THICKFRAME;
      frame.exStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  const ui::BorderIcons& icons = plan.borderIcons;
  // The title bar's buttons hang on the system menu.
  if (!icons.systemMenu) return frame;
  frame.style |= WS_SYSMENU;
  if (boxes && icons.minimize) frame.style |= WS_MINIMIZEBOX;
  if (boxes && icons.maximize) frame.style |= WS_MAXIMIZEBOX;
  if (icons.help && !(frame.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)))
    frame.exStyle |= WS_EX_CONTEXTHELP;
  return frame;
}

platform::Rect OuterBounds(const ui::FormPlan& plan, const FrameStyle& frame) {
  platform::Rect bounds = *plan.Form().state.bounds;
  if (!plan.clientSize) return bounds;
  RECT outer{0, 0, plan.clientSize->width, plan.clientSize->height};
  AdjustWindowRectEx(&outer, frame.style, FALSE, frame.exStyle);
  bounds.width = outer.right - outer.left;
  bounds.height = outer.bottom - outer.top;
  return bounds;
}

}  // namespace zev::win32
