#include "setup/platform/win32/win32_window_class.h"

#include <string>

#include "setup/platform/error.h"
#include "setup/platform/win32/system_error.h"

namespace zev::win32 {

void EnsureWindowClass(const char* name, WNDPROC procedure, HBRUSH background) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExA(instance, name, &existing)) {
    if (existing.lpfnWndProc == procedure) return;
    throw Error(std::string("The window class ") + name + " is taken by another kind of window");
  }
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  if (!RegisterClassExA(&windowClass))
    throw Error(std::string("Cannot register the window class ") + name + ". " + SystemErrorText(GetLastError()));
}

}  // namespace zev::win32
