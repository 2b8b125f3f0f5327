/*
 * Answers system queries for the simulated machine. Versions, memory, screen, computer and domain
 * names, groups and IIS's user come from the OS profile. File versions, translations, environment,
 * disks, services and messages come from the public maps, which the constructor fills and tests
 * may change. Path and service lookups fold to upper case, so they ignore ASCII case. Disk space
 * and temporary files go through the simulated file system, so they depend on which folders exist
 * there.
 */
#include "setup/platform/sim/sim_system_facts.h"

#include <algorithm>
#include <cstdio>

#include "setup/platform/text_util.h"

namespace zev::sim {
namespace {

// Packs 1252 into the upper 16 bits and 1033 into the lower ones. LanguageName masks with 0xFFFF,
// so this value names English (United States).
constexpr std::uint32_t kUsEnglishWestern = 1252u * 65536u + 1033u;

}  // namespace

SimSystemFacts::SimSystemFacts(SimSystemInfo& system, SimMachineInfo& machine, SimFileSystem& files)
    : system_(system), files_(files) {
  const std::string systemFolder = machine.SystemFolder();
  // Stored upper-cased because every lookup upper-cases the asked path, so a path in any ASCII
  // case matches.
  fileVersions[ToUpperAscii(systemFolder + "\\shdocvw.dll")] = system.Profile().internetExplorer;
  translations[ToUpperAscii(systemFolder + "\\winver.exe")] = kUsEnglishWestern;
  environment = {"ALLUSERSPROFILE=C:\\Documents and Settings\\All Users",
                 "COMPUTERNAME=" + system.Profile().computerName,
                 "OS=Windows_NT",
                 "PATH=" + systemFolder + ";" + machine.WindowsFolder(),
                 "SystemRoot=" + machine.WindowsFolder(),
                 "TEMP=" + system.Profile().tempFolder,
                 "USERNAME=" + system.Profile().userName};
  // C is the only drive with space; DiskSpaceOf gives nullopt for any other letter.
  disks['C'] = {.freeToCaller = 12'884'901'888ull, .total = 40'007'729'152ull};
}

platform::VersionFacts SimSystemFacts::Version() {
  const OsProfile& profile = system_.Profile();
  return {profile.version, profile.servicePack, profile.productType};
}

std::string SimSystemFacts::UserDomain() {
  // A non-NT profile has no user domain and answers an empty string.
  return system_.Profile().version.ntFamily ? system_.Profile().domain : std::string();
}

bool SimSystemFacts::TokenHasGroup(int relativeId) {
  const std::vector<int>& groups = system_.Profile().groups;
  return std::find(groups.begin(), groups.end(), relativeId) != groups.end();
}

std::string SimSystemFacts::IisAnonymousUserName() {
  // With the default profile this gives IUSR_STUDIO-PC; without IIS it gives an empty string.
  return system_.Profile().iis ? "IUSR_" + system_.Profile().computerName : std::string();
}

std::optional<platform::FileVersion> SimSystemFacts::FileVersionOf(const std::string& path) {
  auto found = fileVersions.find(ToUpperAscii(path));
  if (found == fileVersions.end()) return std::nullopt;
  return found->second;
}

std::optional<std::uint32_t> SimSystemFacts::FirstTranslation(const std::string& path) {
  auto found = translations.find(ToUpperAscii(path));
  if (found == translations.end()) return std::nullopt;
  return found->second;
}

std::string SimSystemFacts::LanguageName(std::uint32_t languageId) {
  // Only the low 16 bits choose the name, so a value with a code page above them still matches.
  // Unknown identifiers give an empty name.
  switch (languageId & 0xFFFF) {
    case 1031: return "German (Germany)";
    case 1033: return "English (United States)";
    case 2057: return "English (United Kingdom)";
    case 3079: return "German (Austria)";
    default: return {};
  }
}

// Replaces each %NAME% with its value from environment, matching names ignoring case. Text after
// the last unpaired percent sign is copied as it is. With PATH defined and X not, %X%PATH% gives
// %X followed by PATH's value. An empty name never matches, so %% stays %%.
std::string SimSystemFacts::ExpandEnvironment(const std::string& text) {
  std::string result;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('%', at);
    const std::size_t close = open == std::string::npos ? open : text.find('%', open + 1);
    if (close == std::string::npos) break;
    result.append(text, at, open - at);
    const std::string name = text.substr(open + 1, close - open - 1);
    auto entry = std::find_if(environment.begin(), environment.end(), [&](const std::string& e) {
      return !name.empty() && EqualsIgnoreCase(e.substr(0, e.find('=')), name);
    });
    if (entry == environment.end()) {
      // An undefined name stays with its opening sign; its closing one may start the next.
      result += '%' + name;
      at = close;
    } else {
      result += entry->substr(entry->find('=') + 1);
      at = close + 1;
    }
  }
  result.append(text, at);
  return result;
}

std::optional<platform::DiskSpace> SimSystemFacts::DiskSpaceOf(const std::string& folder) {
  // Needs a drive letter and colon, and the folder must exist on the simulated disk.
  if (folder.size() < 2 || folder[1] != ':' || !files_.FolderExists(folder)) return std::nullopt;
  auto found = disks.find(static_cast<char>(ToUpperAscii(folder.substr(0, 1))[0]));
  if (found == disks.end()) return std::nullopt;
  return found->second;
}

std::string SimSystemFacts::CreateTempFile(const std::string& folder, const std::string& prefix) {
  if (!files_.FolderExists(folder)) return {};
  std::string base = folder;
  if (!base.ends_with('\\')) base += '\\';
  // Tries at most 65536 names, one for each four-hex-digit number. The counter carries over
  // between calls, so the first call with prefix setup in C:\Temp tries C:\Temp\set1A2B.tmp and
  // the next call starts after it.
  for (int attempt = 0; attempt < 0x10000; ++attempt) {
    char name[16];
    std::snprintf(name, sizeof name, "%X.tmp", nextTempNumber_++ & 0xFFFF);
    const std::string path = base + prefix.substr(0, 3) + name;
    if (files_.FileExists(path) || files_.FolderExists(path)) continue;
    // Creates the file empty. If that fails, it gives up with an empty path instead of trying
    // another name.
    if (!files_.AppendToFile(path, "", 0, true)) return {};
    return path;
  }
  return {};
}

std::optional<int> SimSystemFacts::ServiceState(const std::string& service, const std::string& computer) {
  // An empty computer name, or the profile's own name in any case, reaches local services; any
  // other computer gives nullopt.
  if (!computer.empty() && !EqualsIgnoreCase(computer, system_.Profile().computerName)) return std::nullopt;
  auto found = services.find(ToUpperAscii(service));
  if (found == services.end()) return std::nullopt;
  return found->second;
}

std::string SimSystemFacts::SystemMessage(int code) {
  auto found = systemMessages.find(code);
  // Codes not in the map give an empty text.
  return found == systemMessages.end() ? std::string() : found->second;
}

}  // namespace zev::sim
