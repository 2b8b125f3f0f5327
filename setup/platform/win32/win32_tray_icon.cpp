/*
 * Puts the program's icon in the notification area. The constructor creates a hidden popup window;
 * Show, Hide and ShowBalloon each build a NOTIFYICONDATAA for that window and icon id 1 through
 * Data, then pass it to Shell_NotifyIconA. visible_ records whether the icon has been added, and
 * the destructor calls Hide so the icon goes away with the object. Clicks reach the TrayEvents
 * handlers through WindowProc, and their exceptions are handed to the UI loop instead of crossing
 * the system's frames.
 */
#include "setup/platform/win32/win32_tray_icon.h"

#include <algorithm>
#include <cstring>

#include "setup/platform/error.h"
#include "setup/platform/win32/system_error.h"
#include "setup/platform/win32/win32_window_class.h"

namespace zev::win32 {
namespace {

constexpr char kTrayWindowClass[] = "ZevTrayIcon";
constexpr UINT kIconId = 1;

// Copies as much of the text as the field holds, always terminated.
template <std::size_t N>
void CopyInto(char (&field)[N], const std::string& text) {
  // N - 1 leaves room for the terminator, so a 64-byte field takes at most 63 characters of the
  // text.
  const std::size_t length = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// None, and any value not listed, falls through to NIIF_NONE.
DWORD InfoFlags(platform::BalloonIcon icon) {
  switch (icon) {
    case platform::BalloonIcon::Information: return NIIF_INFO;
    case platform::BalloonIcon::Warning: return NIIF_WARNING;
    case platform::BalloonIcon::Error: return NIIF_ERROR;
    case platform::BalloonIcon::None: break;
  }
  return NIIF_NONE;
}

}  // namespace

Win32TrayIcon::Win32TrayIcon(Win32UiLoop& loop, platform::TrayEvents events)
    : loop_(loop), events_(std::move(events)) {
  EnsureWindowClass(kTrayWindowClass, &Win32TrayIcon::WindowProc);
  // `this` travels in the creation parameters so that WindowProc can store it at WM_NCCREATE,
  // before any other message needs it.
  window_.Reset(CreateWindowExA(0, kTrayWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                GetModuleHandleA(nullptr), this));
  if (!window_) throw Error("Cannot create the tray icon's window. " + SystemErrorText(GetLastError()));
  // The program's own icon when it has one.
  icon_ = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
  // The system's stock application icon is the fallback when the executable has no icon resource
  // 1.
  if (!icon_) icon_ = LoadIconA(nullptr, IDI_APPLICATION);
}

Win32TrayIcon::~Win32TrayIcon() { Hide(); }

NOTIFYICONDATAA Win32TrayIcon::Data(UINT flags) const {
  NOTIFYICONDATAA data{};
  // The size Windows 2000 and XP know too: the balloon fields without the later additions.
  data.cbSize = NOTIFYICONDATAA_V2_SIZE;
  data.hWnd = window_.Get();
  data.uID = kIconId;
  data.uFlags = flags;
  data.uCallbackMessage = kTrayCallback;
  data.hIcon = icon_;
  return data;
}

void Win32TrayIcon::Show(const std::string& hint) {
  NOTIFYICONDATAA data = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
  // The hint is cut to kMaxHint first, and CopyInto cuts it again if szTip is smaller.
  CopyInto(data.szTip, hint.substr(0, kMaxHint));
  // A shell that restarted has forgotten the icon: adding it again is the answer.
  if (!visible_ || !Shell_NotifyIconA(NIM_MODIFY, &data)) Shell_NotifyIconA(NIM_ADD, &data);
  visible_ = true;
}

void Win32TrayIcon::Hide() {
  // Hiding an icon that is not shown does nothing, so the destructor can always call Hide.
  if (!visible_) return;
  NOTIFYICONDATAA data = Data(0);
  Shell_NotifyIconA(NIM_DELETE, &data);
  visible_ = false;
}

void Win32TrayIcon::ShowBalloon(const platform::Balloon& balloon) {
  if (!visible_) throw Error("A balloon was asked of the hidden tray icon");
  // Systems before Windows 2000 and Me ignore the balloon fields: there is nothing to see.
  NOTIFYICONDATAA data = Data(NIF_INFO);
  CopyInto(data.szInfo, balloon.text);
  CopyInto(data.szInfoTitle, balloon.title);
  data.uTimeout = static_cast<UINT>(balloon.timeoutMs);
  data.dwInfoFlags = InfoFlags(balloon.icon);
  Shell_NotifyIconA(NIM_MODIFY, &data);
}

LRESULT CALLBACK Win32TrayIcon::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* creation = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32TrayIcon*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // WM_NCDESTROY is the window's last message; clearing the pointer means nothing later finds the
  // object.
  if (message == WM_NCDESTROY) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  if (self && message == kTrayCallback) {
    // The shell passes the mouse message in lParam. A double click picks doubleClick, a button
    // release picks click, and anything else picks an empty function that is skipped.
    const auto& event = lParam == WM_LBUTTONDBLCLK ? self->events_.doubleClick
                        : lParam == WM_LBUTTONUP   ? self->events_.click
                                                   : std::function<void()>();
    try {
      if (event) event();
    } catch (...) {
      // Only the first deferred exception is kept; the loop rethrows it once the pump returns.
      self->loop_.Defer(std::current_exception());
    }
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace zev::win32
