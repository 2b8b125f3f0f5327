#pragma once
// The program's notification-area icon through Shell_NotifyIcon; its mouse messages come to a
// hidden window of its own as kTrayCallback.
#include <windows.h>

#include <shellapi.h>

#include "setup/platform/window_system.h"
#include "setup/platform/win32/unique_handles.h"
#include "setup/platform/win32/win32_ui_loop.h"

namespace zev::win32 {

inline constexpr UINT kTrayCallback = WM_USER + 1;

class Win32TrayIcon final : public platform::TrayIcon {
 public:
  // The loop takes the exceptions of the click handlers.
  Win32TrayIcon(Win32UiLoop& loop, platform::TrayEvents events);
  ~Win32TrayIcon() override;
  Win32TrayIcon(const Win32TrayIcon&) = delete;
  Win32TrayIcon& operator=(const Win32TrayIcon&) = delete;

  void Show(const std::string& hint) override;
  void Hide() override;
  bool Visible() const override { return visible_; }
  void ShowBalloon(const platform::Balloon& balloon) override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  NOTIFYICONDATAA Data(UINT flags) const;

  Win32UiLoop& loop_;
  platform::TrayEvents events_;
  UniqueWindow window_;
  HICON icon_ = nullptr;  // shared, never destroyed
  bool visible_ = false;
};

}  // namespace zev::win32
