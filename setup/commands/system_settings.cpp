/*
 * Answers "Get System Settings" by setting index. A static table pairs each index with an Answer
 * closure built by small factories (Flag, Number, MemoryAtLeast and the others), and each closure
 * reads SystemSources only when it is called, so every lookup queries the system afresh.
 * SystemSetting finds the row by its index and runs its answer. Yes/no tests become text through
 * BoolText, counts through std::to_string, and names are returned as read.
 */
#include "setup/commands/system_settings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <vector>

#include "setup/commands/os_level.h"
#include "setup/engine/variables.h"

namespace zev {
namespace {

using platform::FileVersion;
using Answer = std::function<std::string(SystemSources&)>;
using Test = std::function<bool(SystemSources&)>;

// One row per setting index.
struct SettingRow {
  // The value SystemSetting matches on. The lookup does not depend on the rows' order.
  int index;
  // Runs on every request. Nothing is cached between calls.
  Answer answer;
};

// Read under the local machine root by RegistryNumber, through the command's registry view.
const std::string kInetStp = "SOFTWARE\\Microsoft\\InetStp";

// Wraps a yes/no test so that the table can hold it next to rows that give text.
Answer Flag(Test test) {
  return [test = std::move(test)](SystemSources& s) { return BoolText(test(s)); };
}

// The decimal text of the number, with a minus sign when it is negative.
Answer Number(std::function<long long(SystemSources&)> number) {
  return [number = std::move(number)](SystemSources& s) { return std::to_string(number(s)); };
}

// Several rows branch on this: group and administrator answers, which registry key holds the
// owner, and rows 17 and 18.
bool NtFamily(SystemSources& s) { return s.facts.Version().version.ntFamily; }

// Some memory goes to the video card and the firmware: 2 MB less still counts.
Answer MemoryAtLeast(std::uint64_t megabytes) {
  return Flag([megabytes](SystemSources& s) {
    // Computed in 64 bits. For example, MemoryAtLeast(32) needs (32 - 2) * 1048576 = 31457280
    // bytes, so a machine that reports 31 MB passes.
    return (megabytes - 2) * 1048576 <= s.facts.TotalPhysicalMemory();
  });
}

// A rotated screen counts.
Answer ScreenAtLeast(int width, int height) {
  return Flag([width, height](SystemSources& s) {
    const platform::ScreenFacts screen = s.facts.Screen();
    // With both orientations checked, an 800x600 requirement is met by a 600x800 screen.
    return (screen.width >= width && screen.height >= height) ||
           (screen.height >= width && screen.width >= height);
  });
}

Answer BitsPerPixelAtLeast(int bits) {
  return Flag([bits](SystemSources& s) { return s.facts.Screen().bitsPerPixel >= bits; });
}

Answer WindowsAtLeast(int major, int minor) {
  return Flag([major, minor](SystemSources& s) {
    // The platform version is turned into the setup's version form first, and only major and minor
    // are compared.
    return VersionAtLeast(SetupVersion(s.facts.Version().version), major, minor);
  });
}

Answer ServicePackAtLeast(int number) {
  return Flag([number](SystemSources& s) { return ServicePackNumber(s.facts.Version().servicePack) >= number; });
}

// Internet Explorer's version is shdocvw.dll's.
Answer InternetExplorerAtLeast(FileVersion least) {
  return Flag([least](SystemSources& s) {
    auto installed = s.facts.FileVersionOf(s.machine.SystemFolder() + "\\shdocvw.dll");
    // A missing shdocvw.dll or a file without a version gives FALSE. Otherwise the whole four-part
    // file version is compared.
    return installed && *installed >= least;
  });
}

Answer IisAtLeast(int major, int minor) {
  return Flag([major, minor](SystemSources& s) {
    auto installedMajor = s.RegistryNumber(kInetStp, "MajorVersion");
    auto installedMinor = s.RegistryNumber(kInetStp, "MinorVersion");
    // Either value missing, or not a DWORD, means FALSE.
    if (!installedMajor || !installedMinor) return false;
    // Major and minor are folded into one number. For example, an installed 5.1 gives 51, which
    // passes IisAtLeast(5, 0) at 50 but fails IisAtLeast(6, 0) at 60. The 64-bit cast keeps a
    // large stored DWORD times 10 from wrapping.
    return std::uint64_t{*installedMajor} * 10 + *installedMinor >= std::uint64_t(major * 10 + minor);
  });
}

Answer Registered(const std::string& name) {
  return [name](SystemSources& s) {
    // The owner and organization values sit under a different key on the NT family. A missing
    // value gives empty text.
    const char* key = NtFamily(s) ? "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"
                                  : "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    return s.RegistryText(platform::RegistryRoot::LocalMachine, key, name);
  };
}

// Dotted decimal numbers, missing or unreadable parts 0.
std::array<std::uint32_t, 4> DottedVersion(std::string_view text) {
  std::array<std::uint32_t, 4> parts{};
  // Each pass takes the text up to the next dot. After the fourth part the loop ends, so any
  // further parts are ignored.
  for (std::uint32_t& part : parts) {
    const std::size_t dot = text.find('.');
    const std::string_view piece = text.substr(0, dot);
    // An empty or non-numeric piece parses to 0. Digits followed by other characters keep their
    // leading number.
    if (std::from_chars(piece.data(), piece.data() + piece.size(), part).ec != std::errc()) part = 0;
    // The last piece has been read, and the remaining parts stay 0. For example, "7.0" gives {7,
    // 0, 0, 0}.
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  return parts;
}

bool InternetExplorer7(SystemSources& s) {
  const std::string version =
      s.RegistryText(platform::RegistryRoot::LocalMachine, "SOFTWARE\\Microsoft\\Internet Explorer", "Version");
  // std::array compares part by part from the left. "7.0.5730.13" passes, while "7.0" ({7, 0, 0,
  // 0}) does not.
  return DottedVersion(version) >= std::array<std::uint32_t, 4>{7, 0, 5730, 11};
}

bool Administrator(SystemSources& s) {
  // Windows 9x has no rights to lack.
  return !NtFamily(s) || s.facts.TokenHasGroup(platform::group::kAdministrators);
}

std::string GroupName(SystemSources& s) {
  // Outside the NT family this is always ADMIN, which matches Administrator returning true there.
  if (!NtFamily(s)) return "ADMIN";
  namespace group = platform::group;
  static constexpr std::pair<int, const char*> kGroups[] = {
      {group::kAdministrators, "ADMIN"}, {group::kPowerUsers, "POWER"}, {group::kUsers, "USER"}, {group::kGuests, "GUEST"}};
  // The groups are tried from the most rights to the least, and the first match wins. A token in
  // both the administrators and the users group therefore gives ADMIN. A token in none of them
  // gives ERROR.
  for (const auto& [relativeId, name] : kGroups)
    if (s.facts.TokenHasGroup(relativeId)) return name;
  return "ERROR";
}

std::optional<std::uint32_t> SystemLanguage(SystemSources& s) {
  // The first translation entry of winver.exe's version resource. Nothing is returned when the
  // file or the entry is missing.
  return s.facts.FirstTranslation(s.machine.SystemFolder() + "\\winver.exe");
}

std::string ArchitectureName(SystemSources& s) {
  switch (s.facts.NativeArchitecture()) {
    case platform::Architecture::X86: return "X86";
    case platform::Architecture::Ia64: return "IA64";
    case platform::Architecture::Amd64: return "AMD64";
    case platform::Architecture::Unknown: break;
  }
  // Reached for Unknown and for any value the switch does not list.
  return "UNKNOWN";
}

const std::vector<SettingRow>& Settings() {
  // Built once, on the first call, and shared by all later lookups.
  static const std::vector<SettingRow> rows = {
      {0, Flag(Administrator)},
      {1, MemoryAtLeast(32)},
      {2, MemoryAtLeast(64)},
      {3, MemoryAtLeast(128)},
      {4, MemoryAtLeast(256)},
      {5, MemoryAtLeast(512)},
      {6, MemoryAtLeast(1024)},
      {7, MemoryAtLeast(2048)},
      {8, ScreenAtLeast(800, 600)},
      {9, ScreenAtLeast(1024, 768)},
      {10, ScreenAtLeast(1280, 1024)},
      {11, ScreenAtLeast(1600, 1200)},
      {12, ScreenAtLeast(1920, 1440)},
      {13, BitsPerPixelAtLeast(8)},
      {14, BitsPerPixelAtLeast(16)},
      {15, BitsPerPixelAtLeast(24)},
      {16, BitsPerPixelAtLeast(32)},
      {17, Flag([](SystemSources& s) { return !NtFamily(s); })},
      {18, Flag(NtFamily)},
      {19, WindowsAtLeast(4, 0)},
      {20, WindowsAtLeast(4, 10)},
      {21, WindowsAtLeast(4, 11)},
      {22, WindowsAtLeast(4, 90)},
      {23, WindowsAtLeast(4, 0)},
      {24, WindowsAtLeast(5, 0)},
      {25, WindowsAtLeast(5, 1)},
      {26, WindowsAtLeast(5, 2)},
      {27, ServicePackAtLeast(1)},
      {28, ServicePackAtLeast(2)},
      {29, ServicePackAtLeast(3)},
      {30, ServicePackAtLeast(4)},
      {31, ServicePackAtLeast(5)},
      {32, ServicePackAtLeast(6)},
      {33, [](SystemSources& s) {
         auto language = SystemLanguage(s);
         // The whole translation value as decimal text, or empty text when there is none.
         return language ? std::to_string(*language) : std::string();
       }},
      {34, [](SystemSources& s) {
         auto language = SystemLanguage(s);
         // Only the low 16 bits of the translation value go to LanguageName.
         return language ? s.facts.LanguageName(*language & 0xFFFF) : std::string();
       }},
      {35, Registered("RegisteredOwner")},
      {36, Registered("RegisteredOrganization")},
      {37, InternetExplorerAtLeast({6, 0, 2800, 1106})},
      {38, InternetExplorerAtLeast({6, 0, 2600, 0})},
      {39, InternetExplorerAtLeast({5, 5, 4807, 2300})},
      {40, InternetExplorerAtLeast({5, 5, 4522, 1800})},
      {41, InternetExplorerAtLeast({5, 5, 4134, 100})},
      {42, InternetExplorerAtLeast({5, 0, 3502, 5400})},
      {43, InternetExplorerAtLeast({5, 0, 3314, 2100})},
      {44, InternetExplorerAtLeast({5, 0, 2919, 6307})},
      {45, InternetExplorerAtLeast({5, 0, 2014, 213})},
      {46, InternetExplorerAtLeast({4, 72, 3612, 1707})},
      {47, InternetExplorerAtLeast({4, 72, 3110, 3})},
      {48, InternetExplorerAtLeast({4, 72, 2106, 7})},
      {49, InternetExplorerAtLeast({4, 71, 1712, 5})},
      {50, InternetExplorerAtLeast({4, 70, 1300, 0})},
      {51, InternetExplorerAtLeast({4, 70, 1215, 0})},
      {52, InternetExplorerAtLeast({4, 70, 1155, 0})},
      {53, IisAtLeast(6, 0)},
      {54, IisAtLeast(5, 1)},
      {55, IisAtLeast(5, 0)},
      {56, IisAtLeast(4, 0)},
      {57, IisAtLeast(3, 0)},
      {58, IisAtLeast(2, 0)},
      {59, [](SystemSources& s) { return s.facts.IisAnonymousUserName(); }},
      {60, [](SystemSources& s) { return s.machine.UserName(); }},
      {61, [](SystemSources& s) { return s.facts.ComputerName(); }},
      {62, [](SystemSources& s) { return s.facts.UserDomain(); }},
      {63, GroupName},
      {64, Number([](SystemSources& s) { return s.facts.Screen().pixelsPerInch; })},
      {65, Flag([](SystemSources& s) { return s.machine.IsWow64(); })},
      {66, Flag([](SystemSources& s) { return s.facts.IsTabletPc(); })},
      {67, Flag([](SystemSources& s) { return s.facts.IsMediaCenter(); })},
      {68, Flag([](SystemSources& s) {
         auto productType = s.facts.Version().productType;
         // An unknown product type gives FALSE.
         return productType && *productType != 1;  // VER_NT_WORKSTATION
       })},
      {69, WindowsAtLeast(6, 0)},
      {70, Flag([](SystemSources& s) { return s.facts.InsideVmware(); })},
      {71, Flag([](SystemSources& s) { return s.facts.InsideVirtualPc(); })},
      {72, Flag(InternetExplorer7)},
      {73, IisAtLeast(7, 0)},
      {74, Flag([](SystemSources& s) { return !s.facts.InsideVmware() && !s.facts.InsideVirtualPc(); })},
      {75, ArchitectureName},
  };
  return rows;
}

}  // namespace

std::string SystemSetting(SystemSources& sources, int index) {
  const std::vector<SettingRow>& rows = Settings();
  // The first row that carries the requested index.
  auto row = std::find_if(rows.begin(), rows.end(), [index](const SettingRow& r) { return r.index == index; });
  return row == rows.end() ? std::string() : row->answer(sources);
}

}  // namespace zev
