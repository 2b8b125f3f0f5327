#include "setup/platform/win32/win32_controls.h"

#include <commctrl.h>

#include <string>

#include "setup/platform/error.h"
#include "setup/platform/win32/system_error.h"
#include "setup/platform/win32/win32_picture.h"

namespace zev::win32 {
namespace {

using ui::ControlKind;

DWORD LabelStyle(const ui::PlannedControl& label) {
  DWORD style = SS_NOTIFY | (label.showAccelChar ? 0 : SS_NOPREFIX);
  switch (label.alignment) {
    case ui::Alignment::Centre: return style | SS_CENTER;
    case ui::Alignment::Right: return style | SS_RIGHT;
    case ui::Alignment::Left: break;
  }
  return style | (label.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
}

struct NativeClass {
  const char* windowClass;
  DWORD style;
};

NativeClass NativeClassOf(const ui::PlannedControl& control) {
  switch (control.kind) {
    case ControlKind::Label: return {"STATIC", LabelStyle(control)};
    case ControlKind::Image: return {"STATIC", SS_BITMAP | SS_NOTIFY};
    case ControlKind::ProgressBar:
      return {PROGRESS_CLASSA, static_cast<DWORD>(control.smooth ? PBS_SMOOTH : 0)};
    default: break;
  }
  throw Error(control.Describe() + " is not a control inside a form");
}

void ShowPicture(HWND image, const ui::PlannedControl& control, std::vector<UniqueBitmap>& pictures) {
  if (control.picture.empty()) return;
  std::optional<COLORREF> background;
  if (control.transparent) background = GetSysColor(COLOR_BTNFACE);
  UniqueBitmap picture;
  try {
    picture = CreatePicture(control.picture, background);
  } catch (const Error& error) {
    throw Error(control.Describe() + ": " + error.what());
  }
  SendMessageA(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.Get()));
  pictures.push_back(std::move(picture));
}

platform::Rect BoundsInParent(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

platform::Rect BoundsOnScreen(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::string WindowText(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

HWND CreateControl(HWND form, int id, const ui::PlannedControl& control, HFONT font,
                   std::vector<UniqueBitmap>& pictures) {
  NativeClass native = NativeClassOf(control);
  const platform::Rect& b = *control.state.bounds;
  DWORD style = WS_CHILD | native.style | (*control.state.visible ? WS_VISIBLE : 0) |
                (*control.state.enabled ? 0 : WS_DISABLED);
  HWND window = CreateWindowExA(0, native.windowClass, control.state.text.value_or("").c_str(),
                                style, b.left, b.top, b.width, b.height, form,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleA(nullptr), nullptr);
  if (!window)
    throw Error("Cannot create " + control.Describe() + ". " + SystemErrorText(GetLastError()));
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  switch (control.kind) {
    case ControlKind::Image:
      ShowPicture(window, control, pictures);
      // A picture static sizes itself to its picture; the form decides.
      SetWindowPos(window, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case ControlKind::ProgressBar:
      WriteControl(window, control.kind,
                   {.position = control.state.position, .minimum = control.state.minimum},
                   control.state);
      break;
    case ControlKind::Label:
    default: break;
  }
  return window;
}

ui::ControlState ReadControl(HWND window, ControlKind kind) {
  ui::ControlState state;
  state.enabled = IsWindowEnabled(window) != FALSE;
  state.visible = (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
  state.bounds = kind == ControlKind::Form ? BoundsOnScreen(window) : BoundsInParent(window);
  if (kind == ControlKind::Form || kind == ControlKind::Label) state.text = WindowText(window);
  if (kind == ControlKind::ProgressBar) {
    state.minimum = static_cast<int>(SendMessageA(window, PBM_GETRANGE, TRUE, 0));
    state.maximum = static_cast<int>(SendMessageA(window, PBM_GETRANGE, FALSE, 0));
    state.position = static_cast<int>(SendMessageA(window, PBM_GETPOS, 0, 0));
  }
  return state;
}

void WriteControl(HWND window, ControlKind kind, const ui::ControlState& change,
                  const ui::ControlState& merged) {
  if (change.text) SetWindowTextA(window, merged.text->c_str());
  if (change.minimum || change.maximum)
    SendMessageA(window, PBM_SETRANGE32, static_cast<WPARAM>(*merged.minimum), *merged.maximum);
  if (change.position || change.minimum || change.maximum)
    SendMessageA(window, PBM_SETPOS, static_cast<WPARAM>(*merged.position), 0);
  if (change.enabled) EnableWindow(window, *merged.enabled);
  if (change.bounds) {
    const platform::Rect& b = *merged.bounds;
    SetWindowPos(window, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (change.visible && kind != ControlKind::Form)
    ShowWindow(window, *merged.visible ? SW_SHOWNA : SW_HIDE);
}

}  // namespace zev::win32
