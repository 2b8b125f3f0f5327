/*
 * Answers platform::SystemInfo queries with ANSI Win32 calls: the executable's path, the command
 * line, the temp folder, the OS version, locale language ids and names, formatted date and time,
 * process exit, ANSI-to-UTF-16 text and new GUIDs. On failure most queries return an empty string,
 * a default version or zero rather than throwing; in this file only NewGuid throws.
 * SetProcessAffinityMask is looked up at run time through FindFunction, so the program still loads
 * where kernel32 lacks it.
 */
#include "setup/platform/win32/win32_system_info.h"

#include <windows.h>
#include <objbase.h>

#include <array>
#include <cstdlib>

#include "setup/platform/error.h"
#include "setup/platform/win32/ansi_text.h"
#include "setup/platform/win32/dynamic_function.h"

namespace zev::win32 {
namespace {

// GetLocaleInfoA returns 0 when it fails, including when the value does not fit the 128 bytes, and
// that gives an empty string.
std::string LocaleText(LCID locale, LCTYPE type) {
  std::array<char, 128> buffer{};
  int length = GetLocaleInfoA(locale, type, buffer.data(), static_cast<int>(buffer.size()));
  return length > 0 ? std::string(buffer.data()) : std::string();
}

}  // namespace

std::string Win32SystemInfo::ExecutablePath() {
  // Paths can exceed MAX_PATH; grow until the name fits.
  std::string path(MAX_PATH, '\0');
  for (;;) {
    // A truncated name makes GetModuleFileNameA return the full buffer size, so the buffer doubles
    // and the call repeats: 260, 520, 1040 and so on up to 33280. Once the size reaches 32768, a
    // name that still does not fit gives an empty path.
    DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
}

std::string Win32SystemInfo::CommandLine() {
  const char* commandLine = GetCommandLineA();
  return commandLine ? commandLine : "";
}

std::string Win32SystemInfo::TempFolder() {
  std::array<char, MAX_PATH + 1> buffer{};
  DWORD length = GetTempPathA(static_cast<DWORD>(buffer.size()), buffer.data());
  // GetTempPathA returns 0 on failure, or the needed size when the buffer is too small; both cases
  // give an empty string.
  if (length == 0 || length >= buffer.size()) return {};
  return std::string(buffer.data(), length);
}

platform::OsVersion Win32SystemInfo::Version() {
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof(info);
  if (!GetVersionExA(&info)) return {};
  platform::OsVersion version;
  version.major = static_cast<int>(info.dwMajorVersion);
  version.minor = static_cast<int>(info.dwMinorVersion);
  // Windows 9x keeps the version in the high word of the build number.
  version.build = static_cast<int>(info.dwBuildNumber & 0xFFFF);
  version.ntFamily = info.dwPlatformId == VER_PLATFORM_WIN32_NT;
  return version;
}

bool Win32SystemInfo::PinToFirstProcessor() {
  // Windows 9x has no SetProcessAffinityMask; binding it statically would stop the program
  // from loading there.
  using SetAffinity = BOOL(WINAPI*)(HANDLE, DWORD_PTR);
  auto setAffinity =
      FindFunction<SetAffinity>(GetModuleHandleA("kernel32.dll"), "SetProcessAffinityMask");
  // Mask 1 keeps only the first processor. The result is false when the function is absent or the
  // call fails.
  return setAffinity && setAffinity(GetCurrentProcess(), 1);
}

int Win32SystemInfo::UserLanguageId(bool defaultLanguage) {
  std::string text = LocaleText(LOCALE_USER_DEFAULT,
                                defaultLanguage ? LOCALE_IDEFAULTLANGUAGE : LOCALE_ILANGUAGE);
  char* end = nullptr;
  // The locale gives the id as hexadecimal text, so "0409" parses to 0x409, which is 1033.
  // Unparsable text, or a value outside 16 bits, gives 0.
  long id = std::strtol(text.c_str(), &end, 16);
  if (end == text.c_str() || id < 0 || id > 0xFFFF) return 0;
  return static_cast<int>(id);
}

std::string Win32SystemInfo::EnglishLanguageName(int languageId) {
  // 0 would ask for the neutral locale, which the system answers with the user's language.
  if (languageId <= 0 || languageId > 0xFFFF) return {};
  return LocaleText(MAKELCID(static_cast<WORD>(languageId), SORT_DEFAULT), LOCALE_SENGLANGUAGE);
}

std::string Win32SystemInfo::ShortDateText() {
  char buffer[128] = {};
  int length = GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, buffer,
                              static_cast<int>(sizeof buffer));
  // The returned length counts the terminating null, hence length - 1.
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length - 1)) : std::string();
}

std::string Win32SystemInfo::LongTimeText() {
  char buffer[128] = {};
  int length = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, buffer,
                              static_cast<int>(sizeof buffer));
  return length > 0 ? std::string(buffer, static_cast<std::size_t>(length - 1)) : std::string();
}

void Win32SystemInfo::EndProcessNow(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

std::u16string Win32SystemInfo::AnsiToUtf16(std::string_view text) {
  const std::wstring wide = WideFromAnsi(text);
  // Each wchar_t is copied into a char16_t. On Windows both are 16 bits, so the values are
  // unchanged.
  return std::u16string(wide.begin(), wide.end());
}

platform::Guid Win32SystemInfo::NewGuid() {
  GUID made{};
  // Two instances sharing a product code would be one product to Windows Installer.
  if (FAILED(CoCreateGuid(&made))) throw Error("Unable to create a new GUID");
  platform::Guid guid{made.Data1, made.Data2, made.Data3, {}};
  // The eight Data4 bytes are copied one by one, because the platform type keeps them in its own
  // array.
  for (std::size_t i = 0; i < guid.data4.size(); ++i) guid.data4[i] = made.Data4[i];
  return guid;
}

}  // namespace zev::win32
