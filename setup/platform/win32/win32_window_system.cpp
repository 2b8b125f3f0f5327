#include "setup/platform/win32/win32_window_system.h"

#include <windows.h>

#include <commctrl.h>

#include "setup/platform/win32/dynamic_function.h"
#include "setup/platform/win32/process_setup.h"
#include "setup/platform/win32/win32_dialog_window.h"
#include "setup/ui/form_plan.h"

namespace zev::win32 {

Win32WindowSystem::Win32WindowSystem(Win32UiLoop& loop)
    // comctl32 is not a known DLL: imported at load time it could be taken from the download
    // folder, so it is loaded from the system folder instead.
    : loop_(loop),
      commonControls_(std::make_shared<const UniqueModule>(LoadSystemLibrary("comctl32.dll"))) {
  using InitControls = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  auto initControls = FindFunction<InitControls>(commonControls_->Get(), "InitCommonControlsEx");
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_PROGRESS_CLASS};
  if (initControls) initControls(&classes);
}

platform::Size Win32WindowSystem::ScreenSize() {
  return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

std::unique_ptr<platform::DialogWindow> Win32WindowSystem::Create(const ui::FormModel& form,
                                                                  platform::DialogEvents events) {
  return std::make_unique<Win32DialogWindow>(ui::PlanForm(form), std::move(events), loop_,
                                             commonControls_);
}

platform::Answer Win32WindowSystem::ShowMessageBox(platform::WindowHandle owner,
                                                   const std::string& caption,
                                                   const std::string& text,
                                                   platform::MessageIcon icon,
                                                   platform::MessageButtons buttons) {
  UINT style = static_cast<UINT>(icon) | static_cast<UINT>(buttons);
  auto* ownerWindow = reinterpret_cast<HWND>(owner);
  // An owner that is gone: the box stands on its own. The system may also find out itself
  // (the window went meanwhile), and answer 0, or -1 under Wine, with the error set.
  if (ownerWindow && !IsWindow(ownerWindow)) ownerWindow = nullptr;
  int answer = MessageBoxA(ownerWindow, text.c_str(), caption.c_str(), style);
  if (answer <= 0 && ownerWindow) {
    DWORD error = GetLastError();
    if (error == ERROR_INVALID_WINDOW_HANDLE || error == ERROR_PROC_NOT_FOUND)
      answer = MessageBoxA(nullptr, text.c_str(), caption.c_str(), style);
  }
  return answer > 0 ? static_cast<platform::Answer>(answer) : platform::Answer::None;
}

}  // namespace zev::win32
