// The restart request: the shutdown privilege first (the NT family grants it only when asked),
// then ExitWindowsEx.
#include <windows.h>

#include "setup/platform/win32/unique_handles.h"
#include "setup/platform/win32/win32_system_info.h"

namespace zev::win32 {
namespace {

// A failure is left to ExitWindowsEx, which then refuses.
void EnableShutdownPrivilege() {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &raw)) return;
  UniqueResource<HANDLE, KernelHandleTraits> token(raw);
  TOKEN_PRIVILEGES privileges{};
  if (!LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) return;
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr);
}

}  // namespace

bool Win32SystemInfo::RequestRestart() {
  if (Version().ntFamily) EnableShutdownPrivilege();
  return ExitWindowsEx(EWX_REBOOT, 0) != FALSE;
}

}  // namespace zev::win32
