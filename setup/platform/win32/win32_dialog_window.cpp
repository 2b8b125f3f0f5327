#include "setup/platform/win32/win32_dialog_window.h"

#include <algorithm>
#include <string>
#include <utility>

#include "setup/platform/error.h"
#include "setup/platform/win32/system_error.h"
#include "setup/platform/win32/win32_controls.h"

namespace zev::win32 {
namespace {

constexpr int kFirstControlId = 100;

struct FrameStyle {
  DWORD style = 0;
  DWORD exStyle = 0;
};

FrameStyle FrameStyleOf(const ui::FormPlan& plan) {
  FrameStyle frame{WS_POPUP | WS_CLIPCHILDREN, 0};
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

void RegisterFormClass(const std::string& name, WNDPROC procedure) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExA(instance, name.c_str(), &existing)) {
    if (existing.lpfnWndProc == procedure) return;
    throw Error("The window class " + name + " is taken by another kind of window");
  }
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = name.c_str();
  if (!RegisterClassExA(&windowClass))
    throw Error("Cannot register the window class " + name + ". " + SystemErrorText(GetLastError()));
}

UniqueFont CreateFormFont(const ui::FontPlan& font) {
  WindowDc screen(nullptr);
  int height = font.pixelHeight ? *font.pixelHeight
                                : -MulDiv(font.points, GetDeviceCaps(screen.Get(), LOGPIXELSY), 72);
  UniqueFont created(CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_DONTCARE, font.name.c_str()));
  if (!created) throw Error("Cannot create the font " + font.name);
  return created;
}

struct OtherWindows {
  HWND modal;
  std::vector<HWND> disabled;
};

BOOL CALLBACK DisableOther(HWND window, LPARAM state) {
  auto* others = reinterpret_cast<OtherWindows*>(state);
  if (window != others->modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    others->disabled.push_back(window);
  }
  return TRUE;
}

}  // namespace

Win32DialogWindow::Win32DialogWindow(ui::FormPlan plan, platform::DialogEvents events,
                                     Win32UiLoop& loop,
                                     std::shared_ptr<const UniqueModule> commonControls)
    : plan_(std::move(plan)),
      events_(std::move(events)),
      loop_(loop),
      commonControls_(std::move(commonControls)),
      font_(CreateFormFont(plan_.font)) {
  CreateForm();
  controls_.push_back(window_.Get());
  for (std::size_t i = 1; i < plan_.controls.size(); ++i)
    controls_.push_back(CreateControl(window_.Get(), kFirstControlId + static_cast<int>(i),
                                      plan_.controls[i], font_.Get(), pictures_));
  if (*plan_.Form().state.visible) Show();
}

Win32DialogWindow::~Win32DialogWindow() {
  // Messages of the window's last moments find no object any more.
  if (window_) SetWindowLongPtrA(window_.Get(), GWLP_USERDATA, 0);
}

void Win32DialogWindow::CreateForm() {
  const ui::PlannedControl& form = plan_.Form();
  RegisterFormClass(form.className, &Win32DialogWindow::WindowProc);
  FrameStyle frame = FrameStyleOf(plan_);
  platform::Rect bounds = *form.state.bounds;
  if (plan_.clientSize) {
    RECT outer{0, 0, plan_.clientSize->width, plan_.clientSize->height};
    AdjustWindowRectEx(&outer, frame.style, FALSE, frame.exStyle);
    bounds.width = outer.right - outer.left;
    bounds.height = outer.bottom - outer.top;
  }
  window_.Reset(CreateWindowExA(frame.exStyle, form.className.c_str(), form.state.text->c_str(),
                                frame.style, bounds.left, bounds.top, bounds.width, bounds.height,
                                nullptr, nullptr, GetModuleHandleA(nullptr), this));
  if (!window_)
    throw Error("Cannot create the window " + form.Describe() + ". " + SystemErrorText(GetLastError()));
}

LRESULT CALLBACK Win32DialogWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* creation = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32DialogWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  if (self) {
    try {
      if (self->OnMessage(message, wParam, lParam)) return 0;
    } catch (...) {
      self->loop_.Defer(std::current_exception());
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

bool Win32DialogWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      CloseRequested();
      return true;
    case WM_COMMAND: {
      auto control = std::find(controls_.begin(), controls_.end(), reinterpret_cast<HWND>(lParam));
      if (HIWORD(wParam) != STN_CLICKED || control == controls_.end()) return false;
      if (events_.click) events_.click(plan_.controls[control - controls_.begin()].name);
      return true;
    }
    default: return false;
  }
}

void Win32DialogWindow::CloseRequested() {
  if (events_.closeQuery && !events_.closeQuery()) return;
  if (modal_)
    modalResult_ = platform::kModalCancel;
  else
    Hide();
}

platform::WindowHandle Win32DialogWindow::Handle() const {
  return reinterpret_cast<platform::WindowHandle>(window_.Get());
}

HWND Win32DialogWindow::ControlWindow(std::string_view component) const {
  return controls_[plan_.IndexOf(component)];
}

void Win32DialogWindow::Apply(std::string_view component, const ui::ControlState& change) {
  std::size_t index = plan_.IndexOf(component);
  const ui::PlannedControl& control = plan_.controls[index];
  ui::ControlState merged =
      ui::Merged(control.kind, ReadControl(controls_[index], control.kind), change, control.Describe());
  WriteControl(controls_[index], control.kind, change, merged);
  if (index == 0 && change.visible) *change.visible ? Show() : Hide();
}

ui::ControlState Win32DialogWindow::Read(std::string_view component) const {
  std::size_t index = plan_.IndexOf(component);
  return ReadControl(controls_[index], plan_.controls[index].kind);
}

void Win32DialogWindow::Show() {
  if (modal_) throw Error(Name() + " is shown modally");
  ShowWindow(window_.Get(), SW_SHOW);
}

void Win32DialogWindow::Hide() {
  if (modal_) throw Error(Name() + " is shown modally; EndModal ends it");
  ShowWindow(window_.Get(), SW_HIDE);
}

int Win32DialogWindow::ShowModal() {
  HWND window = window_.Get();
  if (modal_ || IsWindowVisible(window)) throw Error(Name() + " is already shown");
  OtherWindows others{window, {}};
  EnumThreadWindows(GetCurrentThreadId(), &DisableOther, reinterpret_cast<LPARAM>(&others));
  modal_ = true;
  modalResult_.reset();
  ShowWindow(window, SW_SHOW);
  auto end = [&] {
    modal_ = false;
    // The others first, so that one of them takes the activation back.
    for (HWND other : others.disabled) EnableWindow(other, TRUE);
    ShowWindow(window, SW_HIDE);
  };
  try {
    while (!modalResult_) loop_.PumpOne(platform::UiLoop::kForever);
  } catch (...) {
    end();
    throw;
  }
  end();
  return *std::exchange(modalResult_, std::nullopt);
}

void Win32DialogWindow::EndModal(int result) {
  if (!modal_) throw Error(Name() + " is not shown modally");
  if (result == 0) throw Error("A modal result of 0 does not end " + Name());
  modalResult_ = result;
}

void Win32DialogWindow::WaitUntil(const std::function<bool()>& done) {
  while (!done()) loop_.PumpOne(platform::UiLoop::kForever);
}

void Win32DialogWindow::Repaint() {
  RedrawWindow(window_.Get(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
}

}  // namespace zev::win32
