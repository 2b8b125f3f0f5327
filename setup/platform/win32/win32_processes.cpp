/*
 * Starts programs and documents and registers COM libraries, type libraries and servers for the
 * setup. ShellOpen and Start launch and optionally wait, polling once a second, and return the
 * exit code; Start can run the program as another user after a logon, first opening the current
 * window station and desktop to every user. The registration functions run inside a
 * RegistrationScope that initialises OLE and makes the file's folder current, restoring the
 * previous folder afterwards. The rest lists top-level windows, asks a window to close, and reads
 * or sets the current folder.
 */
#include "setup/platform/win32/win32_processes.h"

#include <windows.h>

#include <objbase.h>
#include <ole2.h>
#include <oleauto.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "setup/platform/text_util.h"
#include "setup/platform/win32/ansi_text.h"
#include "setup/platform/win32/dynamic_function.h"
#include "setup/platform/win32/process_setup.h"
#include "setup/platform/win32/unique_handles.h"
#include "setup/platform/win32/win32_guarded_call.h"

namespace zev::win32 {
namespace {

using Step = platform::ProcessOutcome::Step;

// Exit code of a started process, waited for in steps of a second when asked.
std::uint32_t ExitCodeOf(HANDLE process, bool wait) {
  // Any result other than a timeout, a failed wait included, ends the wait.
  if (wait)
    while (WaitForSingleObject(process, 1000) == WAIT_TIMEOUT) {
    }
  DWORD code = 0;
  // A failed read gives 0, like a clean exit; a process still running when not waited for reports
  // STILL_ACTIVE.
  if (!GetExitCodeProcess(process, &code)) return 0;
  return code;
}

// COM for the shell's sake on the worker thread, released when the call is done.
class ComScope {
 public:
  // Only a successful initialisation, S_FALSE included, is balanced by CoUninitialize; a thread
  // already in another apartment mode is left alone.
  ComScope() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_;
};

// OLE and the file's folder current for a registration; both given back afterwards.
class RegistrationScope {
 public:
  explicit RegistrationScope(const std::string& file) : initialised_(SUCCEEDED(OleInitialize(nullptr))) {
    char current[MAX_PATH * 2] = {};
    // A result of zero or one that does not fit leaves previous_ empty, so the destructor changes
    // no folder.
    const DWORD length = GetCurrentDirectoryA(sizeof current, current);
    if (length > 0 && length < sizeof current) previous_ = current;
    const std::string folder = FolderOf(file);
    // A file without a folder leaves the current folder as it is.
    if (!folder.empty()) SetCurrentDirectoryA(folder.c_str());
  }
  ~RegistrationScope() {
    // Undone in reverse order: the folder first, then OLE.
    if (!previous_.empty()) SetCurrentDirectoryA(previous_.c_str());
    if (initialised_) OleUninitialize();
  }
  RegistrationScope(const RegistrationScope&) = delete;
  RegistrationScope& operator=(const RegistrationScope&) = delete;

 private:
  bool initialised_;
  std::string previous_;
};

std::string ObjectName(HANDLE object, const char* fallback) {
  char name[256] = {};
  DWORD needed = 0;
  // Reads at most one less than the buffer so the name stays terminated; an unreadable or empty
  // name gives the fallback.
  if (!GetUserObjectInformationA(object, UOI_NAME, name, sizeof name - 1, &needed) || name[0] == '\0') return fallback;
  return name;
}

// Everybody may use the object: a security descriptor with a null DACL.
bool OpenToEverybody(HANDLE object) {
  SECURITY_DESCRIPTOR descriptor;
  if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION)) return false;
  if (!SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE)) return false;
  SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION;
  return SetUserObjectSecurity(object, &what, &descriptor) != FALSE;
}

// Both handles are closed on return, after the exit code has been read; error code 0 goes with
// Step::Started.
platform::ProcessOutcome Finish(PROCESS_INFORMATION& started, bool wait) {
  UniqueHandle process(started.hProcess);
  UniqueHandle thread(started.hThread);
  return {Step::Started, 0, ExitCodeOf(process.Get(), wait)};
}

}  // namespace

std::optional<std::uint32_t> Win32Processes::ShellOpen(const platform::ShellOpenRequest& request) {
  ComScope com;
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  // The open verb is tried first; when that fails the call is repeated with the file's default
  // verb.
  info.lpVerb = "open";
  info.lpFile = request.file.c_str();
  info.lpParameters = request.arguments.c_str();
  // An empty directory passes null, so the started program uses the current folder.
  info.lpDirectory = request.directory.empty() ? nullptr : request.directory.c_str();
  info.nShow = request.hidden ? SW_HIDE : SW_SHOW;
  if (!ShellExecuteExA(&info)) {
    info.lpVerb = nullptr;
    if (!ShellExecuteExA(&info)) return std::nullopt;
  }
  // A document handed to a program that was running already has no process of its own.
  if (!info.hProcess) return 0;
  UniqueHandle process(info.hProcess);
  // When not waiting, the code is taken at once and may be STILL_ACTIVE.
  return ExitCodeOf(process.Get(), request.wait);
}

platform::ProcessOutcome Win32Processes::Start(const platform::ProcessStartRequest& request) {
  // A writable copy, since CreateProcessA takes the command line through a non-const pointer.
  std::string commandLine = request.commandLine;
  std::string environment = request.environmentBlock.value_or(std::string());
  // No block means the child inherits this process's environment.
  void* environmentBlock = request.environmentBlock ? environment.data() : nullptr;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(request.showCommand);
  PROCESS_INFORMATION started{};
  if (!request.logon) {
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, environmentBlock,
                        nullptr, &startup, &started))
      return {Step::CreateFailed, GetLastError(), 0};
    return Finish(started, request.wait);
  }
  const platform::UserLogon& logon = *request.logon;
  HANDLE rawToken = nullptr;
  // An interactive logon; its token is owned from here on and closed on every return.
  if (!LogonUserA(logon.user.c_str(), logon.domain.c_str(), logon.password.c_str(), LOGON32_LOGON_INTERACTIVE,
                  LOGON32_PROVIDER_DEFAULT, &rawToken))
    return {Step::LogonFailed, GetLastError(), 0};
  UniqueHandle token(rawToken);
  HWINSTA station = GetProcessWindowStation();
  // Each failed step reports its own Step with the system's error code.
  if (!OpenToEverybody(station)) return {Step::WindowStationFailed, GetLastError(), 0};
  HDESK desktop = GetThreadDesktop(GetCurrentThreadId());
  if (!OpenToEverybody(desktop)) return {Step::DesktopFailed, GetLastError(), 0};
  // E.g. "WinSta0\Default", the fallbacks when a name cannot be read.
  std::string desktopName = ObjectName(station, "WinSta0") + "\\" + ObjectName(desktop, "Default");
  std::string title = logon.domain + logon.user;
  startup.lpDesktop = desktopName.data();
  startup.lpTitle = title.data();
  if (!CreateProcessAsUserA(token.Get(), nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                            CREATE_NEW_CONSOLE | CREATE_NEW_PROCESS_GROUP, environmentBlock, nullptr, &startup,
                            &started))
    return {Step::CreateFailed, GetLastError(), 0};
  return Finish(started, request.wait);
}

std::vector<platform::TopLevelWindow> Win32Processes::TopLevelWindows() {
  std::vector<platform::TopLevelWindow> windows;
  // Walks the desktop's children in z-order from the top.
  for (HWND window = GetWindow(GetDesktopWindow(), GW_CHILD); window; window = GetWindow(window, GW_HWNDNEXT)) {
    char className[261] = {};
    char title[261] = {};
    // Buffers one longer than the limit stay terminated; longer names and titles are cut to 260
    // characters.
    GetClassNameA(window, className, 260);
    GetWindowTextA(window, title, 260);
    windows.push_back({reinterpret_cast<platform::WindowHandle>(window), className, title});
  }
  return windows;
}

void Win32Processes::RequestClose(platform::WindowHandle window) {
  const HWND handle = reinterpret_cast<HWND>(window);
  // WM_CANCELMODE goes first to end any menu or mouse capture, then WM_CLOSE; both are posted, so
  // the caller does not wait.
  PostMessageA(handle, WM_CANCELMODE, 0, 0);
  PostMessageA(handle, WM_CLOSE, 0, 0);
}

std::string Win32Processes::CurrentFolder() {
  char folder[MAX_PATH * 2] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
  // Empty when the folder cannot be read or is longer than the buffer.
  return length > 0 && length < sizeof folder ? std::string(folder) : std::string();
}

bool Win32Processes::SetCurrentFolder(const std::string& folder) { return SetCurrentDirectoryA(folder.c_str()) != FALSE; }

bool Win32Processes::RegisterLibrary(const std::string& library, bool registering) {
  RegistrationScope scope(library);
  UniqueModule module(LoadLibraryA(library.c_str()));
  using Entry = HRESULT(STDAPICALLTYPE*)();
  // The registering flag picks the export; a library without it fails.
  const Entry entry = FindFunction<Entry>(module.Get(), registering ? "DllRegisterServer" : "DllUnregisterServer");
  if (!entry) return false;
  HRESULT result = E_FAIL;
  // A library that faults in its registration fails it, and takes the setup with it no more.
  const bool returned = CallGuarded([&] { result = entry(); });
  // Only S_OK counts; S_FALSE and other success codes fail.
  return returned && result == S_OK;
}

bool Win32Processes::RegisterTypeLibrary(const std::string& file, bool registering) {
  // A missing file fails before OLE is initialised or the folder changed.
  if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
  RegistrationScope scope(file);
  const std::wstring path = WideFromAnsi(file);
  ITypeLib* raw = nullptr;
  if (FAILED(LoadTypeLib(path.c_str(), &raw)) || !raw) return false;
  // Released on every return path; declared before the attribute guard, so the attributes are
  // released first.
  struct Release {
    ITypeLib* library;
    ~Release() { library->Release(); }
  } release{raw};
  TLIBATTR* attributes = nullptr;
  if (FAILED(raw->GetLibAttr(&attributes)) || !attributes) return false;
  struct ReleaseAttributes {
    ITypeLib* library;
    TLIBATTR* attributes;
    ~ReleaseAttributes() { library->ReleaseTLibAttr(attributes); }
  } releaseAttributes{raw, attributes};
  if (registering) {
    BSTR helpFile = nullptr;
    std::wstring helpFolder;
    if (SUCCEEDED(raw->GetDocumentation(MEMBERID_NIL, nullptr, nullptr, nullptr, &helpFile)) && helpFile) {
      helpFolder = helpFile;
      SysFreeString(helpFile);
      // The help folder keeps its trailing separator; e.g. "C:\App\help.hlp" gives "C:\App\", and
      // a bare file name gives none.
      const std::size_t cut = helpFolder.find_last_of(L"\\/");
      helpFolder = cut == std::wstring::npos ? std::wstring() : helpFolder.substr(0, cut + 1);
    }
    // A writable copy, since RegisterTypeLib takes the path through a non-const pointer.
    std::wstring mutablePath = path;
    return SUCCEEDED(RegisterTypeLib(raw, mutablePath.data(), helpFolder.empty() ? nullptr : helpFolder.data()));
  }
  using Unregister = HRESULT(WINAPI*)(REFGUID, WORD, WORD, LCID, SYSKIND);
  // UnRegisterTypeLib is looked up at run time; without it unregistering fails.
  const UniqueModule oleaut(LoadSystemLibrary("oleaut32.dll"));
  const Unregister unregister = FindFunction<Unregister>(oleaut.Get(), "UnRegisterTypeLib");
  if (!unregister) return false;
  return SUCCEEDED(unregister(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum, attributes->lcid,
                              attributes->syskind));
}

// Does not wait: true means the program started, not that it registered; both handles are closed
// at return while the program runs on.
bool Win32Processes::StartProgramRegistration(const std::string& program, bool registering) {
  RegistrationScope scope(program);
  // The program's own path is the first word of the command line, followed by the switch.
  std::string commandLine = program + (registering ? " /regserver" : " /unregserver");
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &started))
    return false;
  UniqueHandle process(started.hProcess);
  UniqueHandle thread(started.hThread);
  return true;
}

}  // namespace zev::win32
