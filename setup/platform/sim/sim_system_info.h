#pragma once
#include <map>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "setup/platform/system_facts.h"
#include "setup/platform/system_info.h"

namespace zev::sim {

// Thrown where the simulated process ends at once; a test catches it and reads the code.
struct ProcessEnded {
  int exitCode;
};

// The Windows version and user settings a simulated machine presents.
struct OsProfile {
  platform::OsVersion version;
  std::string tempFolder = "C:\\Documents and Settings\\User\\Local Settings\\Temp";
  int userLanguage = 1033;
  int userDefaultLanguage = 1033;
  bool canPinProcessor = true;
  bool is64Bit = false;  // a 64-bit Windows running the setup under WOW64
  bool isAdministrator = true;
  std::string userName = "User";
  // The owner and organization Windows was registered to.
  std::string registeredOwner = "Ada Brandt";
  std::string registeredOrganization = "Corvane Audio";

  // What the system facts answer (see SimSystemFacts).
  std::string servicePack = "Service Pack 2";
  std::optional<int> productType = 1;  // workstation; nothing: no extended version query
  std::uint64_t physicalMemory = 512ull * 1024 * 1024 - 8 * 1024 * 1024;  // some goes to video
  platform::ScreenFacts screen{1024, 768, 32, 96};
  std::string computerName = "STUDIO-PC";
  std::string domain = "STUDIO-PC";
  std::vector<int> groups{platform::group::kAdministrators, platform::group::kUsers};
  platform::Architecture architecture = platform::Architecture::X86;
  // The version of the system folder's shdocvw.dll, which is Internet Explorer's.
  platform::FileVersion internetExplorer{6, 0, 2900, 2180};
  // The "Version" text under Internet Explorer's registry key; from IE 7 on no longer
  // shdocvw.dll's version. Empty: no such value.
  std::string internetExplorerVersion = "6.0.2900.2180";
  // IIS's major and minor version; nothing when IIS is not installed.
  std::optional<std::pair<int, int>> iis;

  static OsProfile WindowsXp();
  static OsProfile Windows7();
  static OsProfile Windows98();
};

class SimSystemInfo : public platform::SystemInfo {
 public:
  explicit SimSystemInfo(OsProfile profile) : profile_(std::move(profile)) {}

  OsProfile& Profile() { return profile_; }
  // The program path and command line of the simulated process.
  std::string executablePath = "C:\\Setup\\setup.exe";
  std::string commandLine = "\"C:\\Setup\\setup.exe\"";
  bool pinnedToFirstProcessor = false;
  // English names the system knows beyond the engine's own table (identifier to name).
  std::map<int, std::string> englishLanguageNames{{3079, "German"}, {2057, "English"}};

  std::string ExecutablePath() override { return executablePath; }
  std::string CommandLine() override { return commandLine; }
  std::string TempFolder() override { return profile_.tempFolder; }
  platform::OsVersion Version() override { return profile_.version; }
  bool PinToFirstProcessor() override;
  int UserLanguageId(bool defaultLanguage) override;
  std::string EnglishLanguageName(int languageId) override;
  // The simulated clock, as the user's locale shows it.
  std::string dateText = "11.12.2026";
  std::string timeText = "11:25:49";
  std::string ShortDateText() override { return dateText; }
  std::string LongTimeText() override { return timeText; }
  [[noreturn]] void EndProcessNow(int exitCode) override { throw ProcessEnded{exitCode}; }
  // Counts the requests and answers restartAccepted; nothing restarts.
  bool RequestRestart() override {
    ++restartRequests;
    return restartAccepted;
  }
  int restartRequests = 0;
  bool restartAccepted = true;
  // Windows-1252, the ANSI code page of a western system.
  std::u16string AnsiToUtf16(std::string_view text) override;
  // Version 4 shaped GUIDs numbered from 1 in their first field: distinct and predictable.
  platform::Guid NewGuid() override;
  int guidsMade = 0;

 private:
  OsProfile profile_;
};

}  // namespace zev::sim
