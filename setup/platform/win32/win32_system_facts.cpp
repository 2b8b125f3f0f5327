/*
 * Answers questions about the running Windows system, each from fresh system calls: version,
 * memory, screen, computer and user identity, group membership, processor architecture, virtual
 * machine probes, file versions and translations, environment, disk space, running programs and
 * service state. Functions absent on older systems, such as GetNativeSystemInfo and
 * GetDiskFreeSpaceExA, are looked up at run time, and a fallback answer is given without them.
 * Token questions share ActingToken and TokenInformation, and both version-resource questions
 * share VersionResource. Failures come back as empty or default results, false or nullopt rather
 * than as errors.
 */
#include "setup/platform/win32/win32_system_facts.h"

#include <windows.h>
#include <tlhelp32.h>
#include <winver.h>

#include <array>
#include <memory>
#include <vector>

#include "setup/platform/win32/dynamic_function.h"
#include "setup/platform/win32/iis_anonymous_user.h"
#include "setup/platform/win32/system_error.h"
#include "setup/platform/win32/unique_handles.h"
#include "setup/platform/win32/win32_vm_probes.h"

namespace zev::win32 {
namespace {

// Already loaded in every process, so a module handle is enough for looking up functions at run
// time.
HMODULE Kernel32() { return GetModuleHandleA("kernel32.dll"); }

// The high bit of GetVersion's result is clear on the NT family and set on Windows 9x.
bool NtFamily() { return (GetVersion() & 0x80000000u) == 0; }

struct ServiceHandleDeleter {
  void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
using UniqueServiceHandle = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, ServiceHandleDeleter>;

// The token the process acts with: the thread's while it impersonates, else the process's.
UniqueHandle ActingToken() {
  HANDLE token = nullptr;
  // TRUE asks for the token with the process's own rights rather than the impersonated user's;
  // without an impersonation token the call fails and the process token is used.
  if (OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) return UniqueHandle(token);
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return UniqueHandle(token);
  return UniqueHandle();
}

// A token information block of any size; empty when the token cannot be asked.
std::vector<unsigned char> TokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
  DWORD size = 0;
  // The first call only reports the size needed; zero means the token could not be asked at all.
  GetTokenInformation(token, kind, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<unsigned char> block(size);
  if (!GetTokenInformation(token, kind, block.data(), size, &size)) return {};
  return block;
}

// The fixed-file-info and translation blocks of a file's version resource.
std::vector<unsigned char> VersionResource(const std::string& path) {
  DWORD ignored = 0;
  // Zero means the file has no version resource or cannot be read.
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return {};
  std::vector<unsigned char> block(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return {};
  return block;
}

}  // namespace

platform::VersionFacts Win32SystemFacts::Version() {
  platform::VersionFacts facts;
  OSVERSIONINFOEXA extended{};
  extended.dwOSVersionInfoSize = sizeof extended;
  OSVERSIONINFOA& basic = reinterpret_cast<OSVERSIONINFOA&>(extended);
  // Older systems reject the extended structure's size; the retry uses the basic size, and
  // productType then keeps its default.
  if (GetVersionExA(&basic)) {
    facts.productType = extended.wProductType;
  } else {
    basic = {};
    basic.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    // If both calls fail, facts comes back at its defaults.
    if (!GetVersionExA(&basic)) return facts;
  }
  facts.version.major = static_cast<int>(basic.dwMajorVersion);
  facts.version.minor = static_cast<int>(basic.dwMinorVersion);
  // Windows 9x keeps the version in the high word of the build number.
  facts.version.build = static_cast<int>(basic.dwBuildNumber & 0xFFFF);
  facts.version.ntFamily = basic.dwPlatformId == VER_PLATFORM_WIN32_NT;
  facts.servicePack = basic.szCSDVersion;
  return facts;
}

std::uint64_t Win32SystemFacts::TotalPhysicalMemory() {
  MEMORYSTATUS status{};
  status.dwLength = sizeof status;
  GlobalMemoryStatus(&status);
  return status.dwTotalPhys;
}

platform::ScreenFacts Win32SystemFacts::Screen() {
  platform::ScreenFacts screen;
  screen.width = GetSystemMetrics(SM_CXSCREEN);
  screen.height = GetSystemMetrics(SM_CYSCREEN);
  // The colour depth comes from a display device context and the pixels per inch from the
  // desktop's; a field whose context cannot be had keeps its default.
  if (HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr)) {
    screen.bitsPerPixel = GetDeviceCaps(display, BITSPIXEL);
    DeleteDC(display);
  }
  if (HDC desktop = GetDC(nullptr)) {
    screen.pixelsPerInch = GetDeviceCaps(desktop, LOGPIXELSX);
    ReleaseDC(nullptr, desktop);
  }
  return screen;
}

std::string Win32SystemFacts::ComputerName() {
  std::array<char, MAX_COMPUTERNAME_LENGTH + 1> name{};
  DWORD length = name.size();
  // An empty string on failure; otherwise exactly the length the call reports.
  if (!GetComputerNameA(name.data(), &length)) return {};
  return std::string(name.data(), length);
}

std::string Win32SystemFacts::UserDomain() {
  if (!NtFamily()) return {};
  UniqueHandle token = ActingToken();
  if (!token) return {};
  std::vector<unsigned char> block = TokenInformation(token.Get(), TokenUser);
  if (block.empty()) return {};
  // The SID of the acting user, whose account is then looked up on the local system.
  PSID user = reinterpret_cast<TOKEN_USER*>(block.data())->User.Sid;
  std::array<char, 256> name{}, domain{};
  DWORD nameLength = name.size(), domainLength = domain.size();
  SID_NAME_USE use;
  if (!LookupAccountSidA(nullptr, user, name.data(), &nameLength, domain.data(), &domainLength, &use)) return {};
  // Only the domain part is returned; the account name is read and dropped.
  return domain.data();
}

bool Win32SystemFacts::TokenHasGroup(int relativeId) {
  if (!NtFamily()) return false;
  SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
  PSID raw = nullptr;
  // Builds the built-in domain's SID for the alias: a relativeId of r gives S-1-5-32-r.
  if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, static_cast<DWORD>(relativeId), 0,
                                0, 0, 0, 0, 0, &raw)) {
    return false;
  }
  UniqueSid wanted(raw);
  UniqueHandle token = ActingToken();
  if (!token) return false;
  std::vector<unsigned char> block = TokenInformation(token.Get(), TokenGroups);
  if (block.empty()) return false;
  const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(block.data());
  // A linear scan; true at the first matching SID.
  for (DWORD i = 0; i < groups->GroupCount; ++i)
    if (EqualSid(groups->Groups[i].Sid, wanted.Get())) return true;
  return false;
}

bool Win32SystemFacts::IsTabletPc() { return GetSystemMetrics(SM_TABLETPC) != 0; }
bool Win32SystemFacts::IsMediaCenter() { return GetSystemMetrics(SM_MEDIACENTER) != 0; }

platform::Architecture Win32SystemFacts::NativeArchitecture() {
  using GetNative = void(WINAPI*)(LPSYSTEM_INFO);
  auto getNative = FindFunction<GetNative>(Kernel32(), "GetNativeSystemInfo");
  // Without GetNativeSystemInfo the system is taken to be 32-bit x86.
  if (!getNative) return platform::Architecture::X86;
  SYSTEM_INFO info{};
  getNative(&info);
  switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_INTEL: return platform::Architecture::X86;
    case PROCESSOR_ARCHITECTURE_IA64: return platform::Architecture::Ia64;
    case PROCESSOR_ARCHITECTURE_AMD64: return platform::Architecture::Amd64;
    default: return platform::Architecture::Unknown;
  }
}

bool Win32SystemFacts::InsideVmware() { return VmwareBackdoorAnswers(); }
bool Win32SystemFacts::InsideVirtualPc() { return VirtualPcInstructionRuns(); }
std::string Win32SystemFacts::IisAnonymousUserName() { return IisAnonymousUser(); }

std::string Win32SystemFacts::FirstCdRomDrive() {
  // Letters are tried in order, so the lowest CD-ROM drive letter wins, returned as a root such as
  // D:\.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string root = std::string(1, letter) + ":\\";
    if (GetDriveTypeA(root.c_str()) == DRIVE_CDROM) return root;
  }
  return {};
}

std::optional<platform::FileVersion> Win32SystemFacts::FileVersionOf(const std::string& path) {
  std::vector<unsigned char> block = VersionResource(path);
  if (block.empty()) return std::nullopt;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  // The root block is the VS_FIXEDFILEINFO; one shorter than that structure is refused.
  if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
      length < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  // Each 32-bit half splits into two 16-bit parts: MS 0x00050001 and LS 0x00020003 give 5.1.2.3.
  return platform::FileVersion{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                               HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
}

std::optional<std::uint32_t> Win32SystemFacts::FirstTranslation(const std::string& path) {
  std::vector<unsigned char> block = VersionResource(path);
  if (block.empty()) return std::nullopt;
  DWORD* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                      &length) ||
      !translation || length < sizeof(DWORD)) {
    return std::nullopt;
  }
  // Stored as the language word, then the code page word.
  return (static_cast<std::uint32_t>(HIWORD(*translation)) << 16) | LOWORD(*translation);
}

std::string Win32SystemFacts::LanguageName(std::uint32_t languageId) {
  std::array<char, 256> name{};
  const DWORD length = VerLanguageNameA(languageId, name.data(), name.size());
  // A length filling the buffer is taken as cut off and gives an empty string.
  if (length == 0 || length >= name.size()) return {};
  return std::string(name.data(), length);
}

std::string Win32SystemFacts::ExpandEnvironment(const std::string& text) {
  std::vector<char> expanded(1024);
  for (int attempt = 0; attempt < 2; ++attempt) {
    // needed counts the terminating null; a result needing 1500 grows the 1024-character buffer to
    // 1500, and the second attempt fits.
    const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), expanded.data(), expanded.size());
    // On failure the text comes back unexpanded, as it also does after two attempts.
    if (needed == 0) return text;
    if (needed <= expanded.size()) return expanded.data();
    expanded.resize(needed);
  }
  return text;
}

std::vector<std::string> Win32SystemFacts::EnvironmentEntries() {
  std::vector<std::string> entries;
  char* block = GetEnvironmentStringsA();
  if (!block) return entries;
  // The block is a run of null-terminated strings, ended by an empty one.
  for (const char* entry = block; *entry; entry += std::char_traits<char>::length(entry) + 1) {
    // The per-drive current folders ("=C:=C:\x") are the system's, not the environment's.
    if (*entry != '=') entries.emplace_back(entry);
  }
  FreeEnvironmentStringsA(block);
  return entries;
}

std::optional<platform::DiskSpace> Win32SystemFacts::DiskSpaceOf(const std::string& folder) {
  using GetSpace = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
  auto getSpace = FindFunction<GetSpace>(Kernel32(), "GetDiskFreeSpaceExA");
  ULARGE_INTEGER freeToCaller{}, total{}, freeOnVolume{};
  // nullopt where GetDiskFreeSpaceExA does not exist. The free figure is what the caller may use,
  // which can be less than the volume's free space.
  if (!getSpace || !getSpace(folder.c_str(), &freeToCaller, &total, &freeOnVolume)) return std::nullopt;
  return platform::DiskSpace{freeToCaller.QuadPart, total.QuadPart};
}

std::string Win32SystemFacts::CreateTempFile(const std::string& folder, const std::string& prefix) {
  std::array<char, MAX_PATH> path{};
  // A unique number of 0 makes the system choose the name and create the empty file; the result is
  // an empty string on failure.
  if (GetTempFileNameA(folder.c_str(), prefix.c_str(), 0, path.data()) == 0) return {};
  return path.data();
}

std::vector<std::string> Win32SystemFacts::RunningProgramNames() {
  std::vector<std::string> names;
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return names;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  // One executable file name per process in the snapshot.
  for (BOOL more = Process32First(snapshot.Get(), &entry); more; more = Process32Next(snapshot.Get(), &entry))
    names.emplace_back(entry.szExeFile);
  return names;
}

std::optional<int> Win32SystemFacts::ServiceState(const std::string& service, const std::string& computer) {
  UniqueServiceHandle manager(
      OpenSCManagerA(computer.empty() ? nullptr : computer.c_str(), nullptr, SC_MANAGER_CONNECT));
  if (!manager) return std::nullopt;
  UniqueServiceHandle handle(OpenServiceA(manager.get(), service.c_str(), SERVICE_QUERY_STATUS));
  if (!handle) return std::nullopt;
  SERVICE_STATUS status{};
  if (!QueryServiceStatus(handle.get(), &status)) return std::nullopt;
  // The raw dwCurrentState, such as SERVICE_RUNNING; nullopt for any failure on the way.
  return static_cast<int>(status.dwCurrentState);
}

std::string Win32SystemFacts::SystemMessage(int code) {
  return SystemMessageText(static_cast<DWORD>(code));
}

}  // namespace zev::win32
