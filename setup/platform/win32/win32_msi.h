#pragma once
// The msi.dll functions the installer seam calls, declared here and bound by name at run time,
// so that a computer without msi.dll fails only the call that needs it.
#include <windows.h>

#include <optional>
#include <string>

#include "setup/platform/win32/dynamic_function.h"
#include "setup/platform/win32/unique_handles.h"

namespace zev::win32::msi {

using Handle = unsigned long;  // MSIHANDLE

using CloseHandleFunction = UINT(WINAPI*)(Handle);
using OpenDatabaseFunction = UINT(WINAPI*)(LPCSTR path, LPCSTR persist, Handle* database);
using DatabaseOpenViewFunction = UINT(WINAPI*)(Handle database, LPCSTR query, Handle* view);
using ViewExecuteFunction = UINT(WINAPI*)(Handle view, Handle parameters);
using ViewFetchFunction = UINT(WINAPI*)(Handle view, Handle* record);
using ViewModifyFunction = UINT(WINAPI*)(Handle view, int mode, Handle record);
using ViewCloseFunction = UINT(WINAPI*)(Handle view);
using RecordGetIntegerFunction = int(WINAPI*)(Handle record, UINT field);
using RecordSetIntegerFunction = UINT(WINAPI*)(Handle record, UINT field, int value);
using RecordGetStringFunction = UINT(WINAPI*)(Handle record, UINT field, LPSTR value, DWORD* length);
using RecordSetStringFunction = UINT(WINAPI*)(Handle record, UINT field, LPCSTR value);
using GetSummaryInformationFunction = UINT(WINAPI*)(Handle database, LPCSTR path, UINT updateCount, Handle* summary);
using SummaryInfoGetPropertyFunction = UINT(WINAPI*)(Handle summary, UINT pid, UINT* type, INT* integer,
                                                     FILETIME* time, LPSTR text, DWORD* length);
using SummaryInfoSetPropertyFunction = UINT(WINAPI*)(Handle summary, UINT pid, UINT type, INT integer,
                                                     FILETIME* time, LPCSTR text);
using SummaryInfoPersistFunction = UINT(WINAPI*)(Handle summary);
using DatabaseCommitFunction = UINT(WINAPI*)(Handle database);

using UiHandler = INT(WINAPI*)(LPVOID context, UINT type, LPCSTR message);
using SetInternalUiFunction = INT(WINAPI*)(INT level, HWND* owner);
using SetExternalUiFunction = UiHandler(WINAPI*)(UiHandler handler, DWORD filter, LPVOID context);
using InstallProductFunction = UINT(WINAPI*)(LPCSTR package, LPCSTR commandLine);
using ApplyPatchFunction = UINT(WINAPI*)(LPCSTR patch, LPCSTR installPackage, INT installType, LPCSTR commandLine);
using EnableLogFunction = UINT(WINAPI*)(DWORD mode, LPCSTR file, DWORD attributes);
using OpenPackageFunction = UINT(WINAPI*)(LPCSTR package, Handle* install);
using SetPropertyFunction = UINT(WINAPI*)(Handle install, LPCSTR name, LPCSTR value);
using DoActionFunction = UINT(WINAPI*)(Handle install, LPCSTR action);
using GetModeFunction = BOOL(WINAPI*)(Handle install, int mode);
using SourceListAddSourceFunction = UINT(WINAPI*)(LPCSTR product, LPCSTR user, DWORD reserved, LPCSTR source);

inline const LPCSTR kOpenDirect = reinterpret_cast<LPCSTR>(2);  // MSIDBOPEN_DIRECT
inline constexpr int kModifyUpdate = 2;                             // MSIMODIFY_UPDATE
inline constexpr int kNullInteger = static_cast<int>(0x80000000);   // MSI_NULL_INTEGER
inline constexpr UINT kTypeInteger = 3;                             // VT_I4
inline constexpr UINT kTypeText = 30;                               // VT_LPSTR
inline constexpr int kRunModeRebootAtEnd = 6;                       // MSIRUNMODE_REBOOTATEND
inline constexpr int kRunModeRebootNow = 7;                         // MSIRUNMODE_REBOOTNOW

// An MSIHANDLE closed exactly once through the bound MsiCloseHandle.
class UniqueHandle {
 public:
  explicit UniqueHandle(CloseHandleFunction close) noexcept : close_(close) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.handle_), close_(other.close_) { other.handle_ = 0; }
  UniqueHandle& operator=(UniqueHandle&&) = delete;
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { Reset(); }

  Handle Get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != 0; }
  // For a function that hands out a new handle: the old one is closed first.
  Handle* Out() noexcept {
    Reset();
    return &handle_;
  }
  void Reset() noexcept {
    if (handle_ && close_) close_(handle_);
    handle_ = 0;
  }

 private:
  Handle handle_ = 0;
  CloseHandleFunction close_;
};

// Text from one of the functions that take a buffer and a length in and out.
template <typename Call>
std::optional<std::string> ReadText(Call call) {
  std::string text(64, '\0');
  for (;;) {
    DWORD length = static_cast<DWORD>(text.size());
    const UINT status = call(text.data(), &length);
    if (status == ERROR_SUCCESS) return text.substr(0, length);
    // The length then counts the characters without the terminating null.
    if (status != ERROR_MORE_DATA) return std::nullopt;
    text.assign(length + 1, '\0');
  }
}

}  // namespace zev::win32::msi
