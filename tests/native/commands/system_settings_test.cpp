/*
 * Checks Get System Settings and Get OS or SP Level against simulated operating-system profiles.
 * kProfiles lists nine profile factories. One table test asks every listed setting index on each
 * profile and compares the answer with that profile's column. The other tests start from the XP
 * SP2 administrator profile, change one field (memory, screen, service pack, shdocvw version, IIS
 * registry values, groups, version or architecture) and read the settings that depend on it.
 * Letters packs a range of answers into a string of first letters, so "TTF" stands for TRUE, TRUE,
 * FALSE.
 */
#include "setup/commands/system_settings_commands.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "command_harness.h"

namespace zev {
namespace {

using testing::CommandHarness;
using testing::ScriptCommand;
using testing::Set64;
namespace profiles = sim::profiles;

// Short names keep the nine-column answer tables on one line each.
constexpr const char* T = "TRUE";
constexpr const char* F = "FALSE";

// The display name only labels failure messages; make builds a fresh profile for each harness.
struct NamedProfile {
  const char* name;
  sim::OsProfile (*make)();
};

// Position matters: Answers and the names and levels arrays further down are indexed by it. Adding
// or reordering a profile means changing every column in those tables.
const NamedProfile kProfiles[] = {
    {"98 SE", profiles::Windows98},
    {"2000 SP4", profiles::Windows2000},
    {"XP SP1", profiles::WindowsXpSp1},
    {"XP SP2", profiles::WindowsXpSp2Administrator},
    {"XP SP2 limited", profiles::WindowsXpSp2LimitedUser},
    {"2003", profiles::WindowsServer2003},
    {"2003 SP2", profiles::WindowsServer2003Sp2},
    {"Vista SP2", profiles::WindowsVista},
    {"7 x64", profiles::Windows7x64},
};
using Answers = std::array<const char*, std::size(kProfiles)>;

// The index is passed as text, like any other script argument.
ScriptCommand Setting(const std::string& variable, int index) {
  return {"Get System Settings", {variable, std::to_string(index)}};
}

// The first letters of the answers of settings first to last, asked in one script.
std::string Letters(CommandHarness& h, int first, int last) {
  // All settings are asked in one script on the same harness, each stored in its own S<index>
  // variable, so every answer comes from one machine state.
  std::vector<ScriptCommand> script;
  for (int index = first; index <= last; ++index) script.push_back(Setting("S" + std::to_string(index), index));
  h.Run(script);
  std::string letters;
  // substr(0, 1) of an empty answer adds nothing, so a missing answer makes the string shorter
  // rather than adding a wrong letter.
  for (int index = first; index <= last; ++index) letters += h.Value("S" + std::to_string(index)).substr(0, 1);
  return letters;
}

// Builds its own harness from the profile, so a single setting can be asked on the same profile
// alongside a Letters run without sharing variables.
std::string SettingOn(sim::OsProfile profile, int index) {
  CommandHarness h(std::move(profile));
  h.Run({Setting("R", index)});
  return h.Value("R");
}

// Each setting's answer on every profile, in the order of kProfiles.
TEST(GetSystemSettingsTest, AnswersDifferAcrossTheProfiles) {
  struct Row {
    int index;
    Answers answers;
  } rows[] = {
      // A 9x user is an administrator; the limited XP user is not.
      {0, {T, T, T, T, F, T, T, T, T}},
      {3, {F, T, T, T, T, T, T, T, T}},
      {4, {F, T, T, T, T, T, T, T, T}},
      // 504 MB left after the video memory is short of 510.
      {5, {F, F, F, F, F, F, F, T, T}},
      {6, {F, F, F, F, F, F, F, T, T}},
      {7, {F, F, F, F, F, F, F, F, T}},
      {8, {T, T, T, T, T, T, T, T, T}},
      {9, {F, T, T, T, T, T, T, T, T}},
      {10, {F, F, F, F, F, F, F, F, T}},
      {11, {F, F, F, F, F, F, F, F, F}},
      {15, {F, T, T, T, T, T, T, T, T}},
      {17, {T, F, F, F, F, F, F, F, F}},
      {18, {F, T, T, T, T, T, T, T, T}},
      {19, {T, T, T, T, T, T, T, T, T}},
      // 98 SE counts as 4.11.
      {21, {T, T, T, T, T, T, T, T, T}},
      {22, {F, T, T, T, T, T, T, T, T}},
      {23, {T, T, T, T, T, T, T, T, T}},
      {24, {F, T, T, T, T, T, T, T, T}},
      {25, {F, F, T, T, T, T, T, T, T}},
      {26, {F, F, F, F, F, T, T, T, T}},
      // " A " names no service pack.
      {27, {F, T, T, T, T, F, T, T, T}},
      {28, {F, T, F, T, T, F, T, T, F}},
      {29, {F, T, F, F, F, F, F, F, F}},
      {30, {F, T, F, F, F, F, F, F, F}},
      {31, {F, F, F, F, F, F, F, F, F}},
      {32, {F, F, F, F, F, F, F, F, F}},
      {37, {F, F, T, T, T, T, T, T, T}},
      {39, {F, F, T, T, T, T, T, T, T}},
      {44, {F, T, T, T, T, T, T, T, T}},
      {45, {T, T, T, T, T, T, T, T, T}},
      {53, {F, F, F, F, F, T, T, F, F}},
      {59, {"", "", "", "", "", "IUSR_STUDIO-SRV", "IUSR_STUDIO-SRV", "", ""}},
      {61, {"STUDIO-PC", "STUDIO-PC", "STUDIO-PC", "STUDIO-PC", "STUDIO-PC", "STUDIO-SRV", "STUDIO-SRV",
            "STUDIO-PC", "STUDIO-PC"}},
      {62, {"", "STUDIO-PC", "STUDIO-PC", "STUDIO-PC", "STUDIO-PC", "CORVANE", "CORVANE", "STUDIO-PC", "STUDIO-PC"}},
      {63, {"ADMIN", "ADMIN", "ADMIN", "ADMIN", "USER", "ADMIN", "ADMIN", "ADMIN", "ADMIN"}},
      {64, {"96", "96", "96", "96", "96", "96", "96", "96", "120"}},
      {65, {F, F, F, F, F, F, F, F, T}},
      // 9x has no extended version query: not a server.
      {68, {F, F, F, F, F, T, T, F, F}},
      {69, {F, F, F, F, F, F, F, T, T}},
      // From IE 7 on the registry's version, not shdocvw.dll's.
      {72, {F, F, F, F, F, F, F, T, T}},
      {73, {F, F, F, F, F, F, F, F, F}},
      {75, {"X86", "X86", "X86", "X86", "X86", "X86", "X86", "X86", "AMD64"}},
  };
  // Every profile gets a fresh harness but runs the same script built from the rows.
  for (std::size_t p = 0; p < std::size(kProfiles); ++p) {
    CommandHarness h(kProfiles[p].make());
    std::vector<ScriptCommand> script;
    for (const Row& row : rows) script.push_back(Setting("S" + std::to_string(row.index), row.index));
    h.Run(script);
    // ASSERT inside the loop ends the whole test, so a runtime error on one profile leaves the
    // later profiles unchecked.
    ASSERT_FALSE(h.RuntimeErrorShown()) << kProfiles[p].name;
    for (const Row& row : rows)
      EXPECT_EQ(h.Value("S" + std::to_string(row.index)), row.answers[p])
          << "setting " << row.index << " on " << kProfiles[p].name;
  }
}

// Settings 1, 3, 6 and 7 first turn TRUE at 30, 126, 1022 and 2046 MB, each 2 MB under 32, 128,
// 1024 and 2048. For example, 1022 MB less one byte gives TTTTTFF, and exactly 1022 MB gives
// TTTTTTF.
TEST(GetSystemSettingsTest, MemoryCountsTwoMegabytesShort) {
  constexpr std::uint64_t kMegabyte = 1048576;
  struct Case {
    std::uint64_t bytes;
    const char* answers;  // settings 1 to 7
  } cases[] = {
      {30 * kMegabyte - 1, "FFFFFFF"},
      {30 * kMegabyte, "TFFFFFF"},
      {126 * kMegabyte, "TTTFFFF"},
      {1022 * kMegabyte - 1, "TTTTTFF"},
      {1022 * kMegabyte, "TTTTTTF"},
      {2046 * kMegabyte, "TTTTTTT"},
      {16384 * kMegabyte, "TTTTTTT"},
  };
  for (const Case& c : cases) {
    sim::OsProfile profile = profiles::WindowsXpSp2Administrator();
    // Each case changes a fresh copy of the profile, so no case sees another case's memory size.
    profile.physicalMemory = c.bytes;
    CommandHarness h(profile);
    EXPECT_EQ(Letters(h, 1, 7), c.answers) << c.bytes;
  }
}

// Settings 8 to 12 follow the screen size, and width and height count either way round: 768x1024
// answers like 1024x768 with TT. Settings 13 to 16 follow the colour depth, turning TRUE at 8, 16,
// 24 and 32 bits respectively. 1024x767 passes only the first size, and 4 bits passes nothing.
TEST(GetSystemSettingsTest, ScreenSizesCountTurnedScreensAndColourDepthsAndDpi) {
  struct Case {
    platform::ScreenFacts screen;
    const char* answers;  // settings 8 to 16
  } cases[] = {
      {{640, 480, 4, 96}, "FFFFFFFFF"},
      {{800, 600, 8, 96}, "TFFFFTFFF"},
      {{1024, 767, 16, 96}, "TFFFFTTFF"},
      {{1024, 768, 24, 120}, "TTFFFTTTF"},
      // Portrait screens.
      {{768, 1024, 32, 96}, "TTFFFTTTT"},
      {{600, 800, 32, 96}, "TFFFFTTTT"},
      {{1024, 1280, 32, 96}, "TTTFFTTTT"},
      {{1200, 1600, 32, 144}, "TTTTFTTTT"},
      {{1920, 1440, 32, 96}, "TTTTTTTTT"},
      {{2560, 1440, 32, 96}, "TTTTTTTTT"},
      {{1920, 1200, 32, 96}, "TTTTFTTTT"},
  };
  for (const Case& c : cases) {
    sim::OsProfile profile = profiles::WindowsXpSp2Administrator();
    profile.screen = c.screen;
    CommandHarness h(profile);
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    EXPECT_EQ(Letters(h, 8, 16), c.answers);
    // Setting 64 gives the pixels per inch as a number, read on a separate harness built from the
    // same profile.
    EXPECT_EQ(SettingOn(profile, 64), std::to_string(c.screen.pixelsPerInch));
  }
}

// Settings 27 to 32 turn TRUE from service pack level 1 through 6, so level 3 gives TTTFFF and
// level 10 fills them all. The same text also drives the level reported by Get OS or SP Level.
TEST(GetSystemSettingsTest, ServicePackIsTheLargestNumberInItsText) {
  struct Case {
    const char* text;
    const char* level;
    const char* answers;  // settings 27 to 32
  } cases[] = {
      {"", "0", "FFFFFF"},
      {"Service Pack 1a", "1", "TFFFFF"},
      {"Service Pack 6a", "6", "TTTTTT"},
      {"Service Pack 10", "10", "TTTTTT"},
      // "3311" holds a 3 and a 1: the larger wins.
      {"Service Pack 3, v.3311", "3", "TTTFFF"},
      {"Service Pack 2, v.5512", "5", "TTTTTF"},
  };
  for (const Case& c : cases) {
    sim::OsProfile profile = profiles::WindowsXpSp2Administrator();
    profile.servicePack = c.text;
    CommandHarness h(profile);
    EXPECT_EQ(Letters(h, 27, 32), c.answers) << c.text;
    // Runs on the harness that Letters already used; the second script only adds the LEVEL
    // variable.
    h.Run({{"Get OS or SP Level", {"LEVEL", "FALSE"}}});
    EXPECT_EQ(h.Value("LEVEL"), c.level) << c.text;
  }
}

TEST(GetSystemSettingsTest, InternetExplorerIsShdocvwsVersionPartByPart) {
  struct Case {
    platform::FileVersion shdocvw;
    const char* answers;  // settings 37 to 52
  } cases[] = {
      {{4, 70, 1154, 9999}, "FFFFFFFFFFFFFFFF"},
      {{4, 70, 1155, 0}, "FFFFFFFFFFFFFFFT"},
      {{4, 72, 3110, 3}, "FFFFFFFFFFTTTTTT"},
      {{5, 0, 2014, 213}, "FFFFFFFFTTTTTTTT"},
      {{5, 0, 2919, 6307}, "FFFFFFFTTTTTTTTT"},
      {{5, 0, 3700, 6668}, "FFFFFTTTTTTTTTTT"},
      {{5, 50, 4134, 100}, "FFTTTTTTTTTTTTTT"},
      {{5, 50, 4807, 2300}, "FFTTTTTTTTTTTTTT"},
      {{5, 5, 4807, 2300}, "FFTTTTTTTTTTTTTT"},
      {{5, 5, 4807, 2299}, "FFFTTTTTTTTTTTTT"},
      {{6, 0, 2600, 0}, "FTTTTTTTTTTTTTTT"},
      {{6, 0, 2800, 1105}, "FTTTTTTTTTTTTTTT"},
      {{6, 0, 2800, 1106}, "TTTTTTTTTTTTTTTT"},
      {{6, 0, 65535, 0}, "TTTTTTTTTTTTTTTT"},
  };
  for (const Case& c : cases) {
    sim::OsProfile profile = profiles::WindowsXpSp2Administrator();
    profile.internetExplorer = c.shdocvw;
    CommandHarness h(profile);
    EXPECT_EQ(Letters(h, 37, 52), c.answers)
        << c.shdocvw.major << "." << c.shdocvw.minor << "." << c.shdocvw.build << "." << c.shdocvw.revision;
  }
  // With no file versions known at all, every setting from 37 to 52 answers FALSE.
  CommandHarness missing;
  missing.machine.facts.fileVersions.clear();
  EXPECT_EQ(Letters(missing, 37, 52), "FFFFFFFFFFFFFFFF");
}

// Setting 72 reads the registry text as dotted numbers, with missing parts counting as 0.
// "7.0.5730.11" passes and ".10" fails; "7" fails while "7.1" and "10" pass. Empty or non-numeric
// text fails.
TEST(GetSystemSettingsTest, InternetExplorer7IsReadFromTheRegistryAsDottedNumbers) {
  struct Case {
    const char* version;
    const char* expected;
  } cases[] = {
      {"7.0.5730.11", T},  {"7.0.5730.10", F}, {"7.0.5730", F},       {"7", F},
      {"7.1", T},          {"10", T},          {"9.10.9200.16384", T}, {"6.0.2900.2180", F},
      {"", F},             {"seven", F},
  };
  for (const Case& c : cases) {
    sim::OsProfile profile = profiles::WindowsXpSp2Administrator();
    profile.internetExplorerVersion = c.version;
    EXPECT_EQ(SettingOn(profile, 72), c.expected) << c.version;
  }
}

// The version is major*10+minor. 5.1 gives 51, and 4.12 gives 52, which lands in the same band as
// 5.1. No IIS at all makes everything FALSE; 2.0 passes only setting 58; setting 73 needs 7.0.
TEST(GetSystemSettingsTest, IisVersionIsMajorTimesTenPlusMinor) {
  const std::string inetStp = "SOFTWARE\\Microsoft\\InetStp";
  struct Case {
    std::optional<std::pair<int, int>> iis;
    const char* answers;  // settings 53 to 58, then 73
  } cases[] = {
      {std::nullopt, "FFFFFFF"}, {{{2, 0}}, "FFFFFTF"}, {{{4, 0}}, "FFFTTTF"}, {{{5, 0}}, "FFTTTTF"},
      {{{5, 1}}, "FTTTTTF"},     {{{6, 0}}, "TTTTTTF"}, {{{7, 0}}, "TTTTTTT"}, {{{7, 5}}, "TTTTTTT"},
      // Minor versions above 9 carry into the next major version.
      {{{4, 12}}, "FTTTTTF"},
  };
  for (const Case& c : cases) {
    sim::OsProfile profile = profiles::WindowsXpSp2Administrator();
    profile.iis = c.iis;
    CommandHarness h(profile);
    const std::string answers = Letters(h, 53, 58);
    // The value_or label only names the case in a failure message; an absent IIS shows as 0.
    EXPECT_EQ(answers + Letters(h, 73, 73), c.answers) << c.iis.value_or(std::pair{0, 0}).first;
  }
  // Both numbers must be there, as numbers.
  sim::OsProfile profile = profiles::WindowsServer2003();
  // Server 2003 has IIS, yet deleting MinorVersion is enough to make setting 58 FALSE.
  CommandHarness withoutMinor(profile);
  withoutMinor.machine.registry.DeleteValue({platform::RegistryRoot::LocalMachine, inetStp}, "MinorVersion");
  EXPECT_EQ(Letters(withoutMinor, 58, 58), "F");
  CommandHarness asText(profile);
  // MajorVersion stored as the string "6" instead of a number also makes setting 58 FALSE.
  asText.machine.registry.WriteValue({platform::RegistryRoot::LocalMachine, inetStp}, "MajorVersion",
                                     platform::RegistryValue::String("6"));
  EXPECT_EQ(Letters(asText, 58, 58), "F");
}

// The name follows the highest group in the order ADMIN, POWER, USER, GUEST, and no groups at all
// gives ERROR. Setting 0 is TRUE only when the Administrators group is present.
TEST(GetSystemSettingsTest, GroupsAreNamedInTheirOrderOfRights) {
  namespace group = platform::group;
  struct Case {
    std::vector<int> groups;
    const char* name;
    const char* administrator;
  } cases[] = {
      {{group::kUsers, group::kAdministrators}, "ADMIN", T},
      {{group::kUsers, group::kPowerUsers}, "POWER", F},
      {{group::kGuests, group::kUsers}, "USER", F},
      {{group::kGuests}, "GUEST", F},
      {{}, "ERROR", F},
  };
  for (const Case& c : cases) {
    sim::OsProfile profile = profiles::WindowsXpSp2Administrator();
    profile.groups = c.groups;
    CommandHarness h(profile);
    h.Run({Setting("GROUP", 63), Setting("ADMIN", 0)});
    EXPECT_EQ(h.Value("GROUP"), c.name);
    EXPECT_EQ(h.Value("ADMIN"), c.administrator) << c.name;
  }
}

TEST(GetSystemSettingsTest, LanguageOwnerUserAndEditionFacts) {
  CommandHarness h(profiles::WindowsXpSp2Administrator());
  h.machine.facts.tabletPc = true;
  h.Run({Setting("LANGUAGE", 33), Setting("LANGUAGENAME", 34), Setting("OWNER", 35), Setting("ORGANIZATION", 36),
         Setting("USER", 60), Setting("TABLET", 66), Setting("MEDIA", 67)});
  // Setting 33 puts 1252 in the upper 16 bits and 1033 in the lower: 1252*65536+1033 = 82052105.
  EXPECT_EQ(h.Value("LANGUAGE"), std::to_string(1252 * 65536 + 1033));
  EXPECT_EQ(h.Value("LANGUAGENAME"), "English (United States)");
  EXPECT_EQ(h.Value("OWNER"), "Ada Brandt");
  EXPECT_EQ(h.Value("ORGANIZATION"), "Corvane Audio");
  EXPECT_EQ(h.Value("USER"), "User");
  EXPECT_EQ(h.Value("TABLET"), T);
  EXPECT_EQ(h.Value("MEDIA"), F);

  // Windows 9x keeps the owner beside its own version; winver.exe without a version resource
  // names no language.
  CommandHarness old(profiles::Windows98());
  // Clearing the translations leaves settings 33 and 34 empty instead of failing.
  old.machine.facts.translations.clear();
  // On the 98 profile the media flag alone makes setting 67 TRUE.
  old.machine.facts.mediaCenter = true;
  old.Run({Setting("LANGUAGE", 33), Setting("LANGUAGENAME", 34), Setting("OWNER", 35), Setting("MEDIA", 67)});
  EXPECT_EQ(old.Value("LANGUAGE"), "");
  EXPECT_EQ(old.Value("LANGUAGENAME"), "");
  EXPECT_EQ(old.Value("OWNER"), "Ada Brandt");
  EXPECT_EQ(old.Value("MEDIA"), T);
}

// Settings 70 and 71 each follow their own flag, and setting 74 is TRUE only when neither flag is
// set. Setting 75 names the architecture in capitals, with UNKNOWN for an unrecognised one.
TEST(GetSystemSettingsTest, VirtualMachinesAndArchitectures) {
  struct Case {
    bool vmware;
    bool virtualPc;
    platform::Architecture architecture;
    const char* answers;  // settings 70, 71, 74
    const char* name;
  } cases[] = {
      {false, false, platform::Architecture::X86, "FFT", "X86"},
      {true, false, platform::Architecture::Amd64, "TFF", "AMD64"},
      {false, true, platform::Architecture::Ia64, "FTF", "IA64"},
      {true, true, platform::Architecture::Unknown, "TTF", "UNKNOWN"},
  };
  for (const Case& c : cases) {
    sim::OsProfile profile = profiles::WindowsXpSp2Administrator();
    profile.architecture = c.architecture;
    CommandHarness h(profile);
    h.machine.facts.vmware = c.vmware;
    h.machine.facts.virtualPc = c.virtualPc;
    h.Run({Setting("VMWARE", 70), Setting("VIRTUALPC", 71), Setting("NONE", 74), Setting("ARCHITECTURE", 75)});
    EXPECT_EQ(h.Value("VMWARE").substr(0, 1) + h.Value("VIRTUALPC").substr(0, 1) + h.Value("NONE").substr(0, 1), c.answers)
        << c.name;
    EXPECT_EQ(h.Value("ARCHITECTURE"), c.name);
  }
}

TEST(GetSystemSettingsTest, AnIndexOutsideTheTableGivesAnEmptyText) {
  // -1 and anything from 76 up fall outside the table. The variable is overwritten with empty
  // text, and no runtime error is shown.
  for (const char* index : {"-1", "76", "1000"}) {
    CommandHarness h;
    h.Run({testing::SetVar("R", "before"), {"Get System Settings", {"R", index}}});
    ASSERT_FALSE(h.RuntimeErrorShown());
    EXPECT_EQ(h.Value("R"), "") << index;
  }
}

// The 98 builds 2221 and 2222 differ only by build, and 2222 is the first named 98SE. 4.0 names 95
// or NT4 depending on the version's last field. 6.1 and 3.51 have no name and read UNKNOWN.
// Setting 21 is TRUE from 98SE up, and NT4 answers FALSE.
TEST(GetOsOrSpLevelTest, NamesEachVersionAndTellsTheSecondEditionOf98ByItsBuild) {
  struct Case {
    platform::OsVersion version;
    const char* name;
    const char* setting21;  // at least 4.11
  } cases[] = {
      {{4, 0, 950, false}, "95", F},     {{4, 10, 1998, false}, "98", F},  {{4, 10, 2221, false}, "98", F},
      {{4, 10, 2222, false}, "98SE", T}, {{4, 90, 3000, false}, "ME", T},  {{4, 0, 1381, true}, "NT4", F},
      {{5, 0, 2195, true}, "2000", T},   {{5, 1, 2600, true}, "XP", T},    {{5, 2, 3790, true}, "2003", T},
      {{6, 0, 6002, true}, "VISTA", T},  {{6, 1, 7601, true}, "UNKNOWN", T}, {{3, 51, 1057, true}, "UNKNOWN", F},
  };
  for (const Case& c : cases) {
    sim::OsProfile profile = profiles::WindowsXpSp2Administrator();
    profile.version = c.version;
    CommandHarness h(profile);
    h.Run({{"Get OS or SP Level", {"OS", "TRUE"}}, Setting("S21", 21)});
    EXPECT_EQ(h.Value("OS"), c.name) << c.version.build;
    EXPECT_EQ(h.Value("S21"), c.setting21) << c.name << " " << c.version.build;
  }
}

TEST(GetOsOrSpLevelTest, EveryProfile) {
  const std::array<const char*, std::size(kProfiles)> names = {"98SE", "2000", "XP",    "XP",     "XP",
                                                               "2003", "2003", "VISTA", "UNKNOWN"};
  // Each level follows the service pack text of the profile at the same position, and 98 SE and
  // 2003 report 0.
  const std::array<const char*, std::size(kProfiles)> levels = {"0", "4", "1", "2", "2", "0", "2", "2", "1"};
  for (std::size_t p = 0; p < std::size(kProfiles); ++p) {
    CommandHarness h(kProfiles[p].make());
    // "-1" is accepted like TRUE and asks for the OS name; lower-case "false" is accepted like
    // FALSE and asks for the service pack level.
    h.Run({{"Get OS or SP Level", {"OS", "-1"}}, {"Get OS or SP Level", {"SP", "false"}}});
    EXPECT_EQ(h.Value("OS"), names[p]) << kProfiles[p].name;
    EXPECT_EQ(h.Value("SP"), levels[p]) << kProfiles[p].name;
  }
}

}  // namespace
}  // namespace zev
