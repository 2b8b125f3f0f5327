#include "setup/platform/win32/win32_window_system.h"

#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <string>

#include "setup/platform/error.h"
#include "setup/platform/win32/dynamic_function.h"
#include "setup/platform/win32/system_error.h"
#include "setup/platform/win32/process_setup.h"
#include "setup/platform/win32/win32_dialog_window.h"
#include "setup/platform/win32/win32_tray_icon.h"
#include "setup/ui/form_plan.h"

namespace zev::win32 {

Win32WindowSystem::Win32WindowSystem(Win32UiLoop& loop)
    // comctl32 is not a known DLL: imported at load time it could be taken from the download
    // folder, so it is loaded from the system folder instead.
    : loop_(loop),
      commonControls_(std::make_shared<const UniqueModule>(LoadSystemLibrary("comctl32.dll"))) {
  using InitControls = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  auto initControls = FindFunction<InitControls>(commonControls_->Get(), "InitCommonControlsEx");
  INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS |
                                                     ICC_TAB_CLASSES | ICC_TREEVIEW_CLASSES};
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
                                                   platform::MessageButtons buttons,
                                                   int defaultButton) {
  constexpr UINT kDefaultButtons[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3, MB_DEFBUTTON4};
  if (defaultButton < 1 || defaultButton > 4)
    throw Error("A message box has no button " + std::to_string(defaultButton));
  UINT style = static_cast<UINT>(icon) | static_cast<UINT>(buttons) | kDefaultButtons[defaultButton - 1];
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

std::optional<std::string> Win32WindowSystem::BrowseForFolder(platform::WindowHandle owner,
                                                              const std::string& title) {
  // The new dialog style needs COM on this thread.
  ComApartment apartment;
  BROWSEINFOA browse{};
  browse.hwndOwner = reinterpret_cast<HWND>(owner);
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  if (!title.empty()) browse.lpszTitle = title.c_str();
  UniqueItemList chosen(SHBrowseForFolderA(&browse));
  if (!chosen) return std::nullopt;
  char path[MAX_PATH] = {};
  if (!SHGetPathFromIDListA(chosen.Get(), path)) return std::nullopt;
  std::string folder = path;
  // A drive's root comes back as "C:\"; the callers add their own backslash.
  if (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
  return folder;
}

std::unique_ptr<platform::TrayIcon> Win32WindowSystem::CreateTrayIcon(platform::TrayEvents events) {
  return std::make_unique<Win32TrayIcon>(loop_, std::move(events));
}

namespace {
struct MenuTraits {
  static bool IsValid(HMENU menu) { return menu != nullptr; }
  static void Close(HMENU menu) { DestroyMenu(menu); }
};
}  // namespace

std::optional<std::size_t> Win32WindowSystem::ShowPopupMenu(platform::WindowHandle owner,
                                                            const std::vector<platform::MenuItem>& items,
                                                            platform::Point at) {
  UniqueResource<HMENU, MenuTraits> menu(CreatePopupMenu());
  if (!menu) throw Error("Cannot create a popup menu. " + SystemErrorText(GetLastError()));
  // Each visible item's command is its place in the list plus one (0 means dismissed).
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!items[i].visible) continue;
    if (items[i].caption == "-")
      AppendMenuA(menu.Get(), MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuA(menu.Get(), MF_STRING, i + 1, items[i].caption.c_str());
  }
  auto* ownerWindow = reinterpret_cast<HWND>(owner);
  // The menu closes when the user clicks elsewhere only while its owner is in the foreground.
  if (ownerWindow) SetForegroundWindow(ownerWindow);
  const BOOL chosen = TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.left, at.top, 0,
                                     ownerWindow, nullptr);
  if (ownerWindow) PostMessageA(ownerWindow, WM_NULL, 0, 0);
  if (chosen <= 0) return std::nullopt;
  return static_cast<std::size_t>(chosen - 1);
}

}  // namespace zev::win32
