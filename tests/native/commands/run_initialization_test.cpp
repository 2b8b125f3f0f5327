// Scenario tests of the start and end of a run on simulated machines: first installation,
// maintenance, upgrade, the engine cache and the state file it keeps. Whole variable states are
// compared: each scenario names what differs from a first run on the same machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>

#include "command_harness.h"
#include "setup/platform/error.h"
#include "setup/engine/engine_state_file.h"
#include "setup/engine/variable_dump.h"
#include "setup/platform/text_util.h"

namespace zev::testing {
namespace {

using platform::RegistryRoot;
using platform::RegistryValue;

constexpr const char* kRevision = "{66666666-7777-4888-8999-AAAAAAAAAAAA}";
constexpr const char* kProduct = "{11111111-2222-4333-8444-555555555555}";
constexpr const char* kXpCommonData = R"(C:\Documents and Settings\All Users\Application Data\)";
constexpr const char* kXpUserLocalData = R"(C:\Documents and Settings\User\Local Settings\Application Data\)";

// The dump escapes backslashes; scenario values are written plainly.
std::string Escaped(const std::string& value) {
  // Builds the escaped copy one character at a time: a backslash is doubled, and CR and LF each
  // become a backslash followed by r or n. "\r\n" thus becomes four printable characters, so every
  // value stays on one dump line, which WithChanges relies on when it splits the dump at line
  // ends.
  std::string text;
  for (char c : value) {
    if (c == '\\')
      text += "\\\\";
    else if (c == '\r')
      text += "\\r";
    else if (c == '\n')
      text += "\\n";
    else
      text += c;
  }
  return text;
}

using Changes = std::map<std::string, std::optional<std::string>>;

// A dump with some variables changed, added or (nullopt) removed, in the dump's order.
std::string WithChanges(const std::string& dump, const Changes& changes) {
  // Name/value pairs taken from the dump as they stand; the values are already escaped and are
  // left untouched unless a change names them.
  std::vector<std::pair<std::string, std::string>> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    // Splits at the first '=' only, so a value that itself holds '=' keeps it whole.
    auto equals = line.find('=');
    lines.emplace_back(line.substr(0, equals), line.substr(equals + 1));
  }
  // Changes are applied in the map's order, but names are matched ignoring case, so a change
  // spelled "AllUsers" replaces the dump's ALLUSERS line instead of adding a second one.
  for (const auto& change : changes) {
    const std::string& name = change.first;
    const std::optional<std::string>& value = change.second;
    auto found = std::find_if(lines.begin(), lines.end(),
                              [&name](const auto& line) { return EqualsIgnoreCase(line.first, name); });
    // nullopt removes the line; removing a name the dump lacks does nothing.
    if (!value) {
      if (found != lines.end()) lines.erase(found);
    } else if (found != lines.end()) {
      // Scenario values are plain text, so they are escaped here to compare equal with the dump's
      // own escaped values.
      found->second = Escaped(*value);
    } else {
      // New names are appended at the end for now; the sort below moves them to their place.
      lines.emplace_back(name, Escaped(*value));
    }
  }
  // Sorts by upper-cased name so added lines land where the dump puts them. For example,
  // "VORNLOGO" comes before "VORN_thCancelled" because 'L' (0x4C) is below '_' (0x5F); the
  // expected list in the first test keeps that order. The stable sort keeps names that differ only
  // in case in their prior order.
  std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
    return ToUpperAscii(a.first) < ToUpperAscii(b.first);
  });
  // Every line, the last one included, ends in "\n"; an empty dump with no changes gives "".
  std::string text;
  for (const auto& [name, value] : lines) text += name + "=" + value + "\n";
  return text;
}

// The whole variable store as one escaped, sorted text, the form every scenario compares.
std::string Dump(CommandHarness& h) { return DumpVariables(h.context.store); }

// A first run of the same script on a fresh machine of the same kind.
std::string FirstRunDump(const sim::OsProfile& profile, const std::vector<ScriptCommand>& commands,
                         const ScriptHeader& header = TestHeader()) {
  // A harness of its own, with no installed product and no state file, so its dump is the plain
  // first-run baseline a scenario's changes are measured against.
  CommandHarness fresh(profile);
  fresh.Run(commands, header);
  return Dump(fresh);
}

// The state a previous installation left: three components, with Tools hidden and not selected.
// Sizes are name/size pairs. The tests expect an installed size of 1250, which is
// VORN-PREDEF-COMPONENT 1000 plus Drivers 250; the unselected Tools 40 is not counted.
EngineState InstalledState() {
  EngineState state;
  state.componentNames = {"VORN-PREDEF-COMPONENT", "Drivers", "Tools"};
  state.componentStates = {"TRUE", "TRUE", "FALSE"};
  state.hidden = {"Tools"};
  state.componentSizes = {"VORN-PREDEF-COMPONENT", "1000", "Drivers", "250", "Tools", "40"};
  state.targetDir = R"(D:\Audio\TX880\)";
  state.allUsers = "TRUE";
  state.startMenu = "TX880 Tools";
  state.dataDir = R"(C:\Setup\data\)";
  // The value keeps the literal $NEWLINE$ text; the restoring tests expect it back unchanged.
  state.variables = {{"DRIVERMODE", "ASIO$NEWLINE$WDM"}};
  // Read back as the session's target platform ("x64" in the second-run test).
  state.wow64Setting = "x64";
  return state;
}

void Install(CommandHarness& h, const std::string& packageCode) {
  // Registers kProduct on the simulated installer with the given package code. In these scenarios,
  // a code equal to kRevision, compared ignoring case, makes a maintenance run, and any other code
  // makes an upgrade.
  sim::SimInstaller::Product product;
  product.properties["PackageCode"] = packageCode;
  h.machine.installer.AddProduct(kProduct, product);
}

void WriteState(CommandHarness& h, const std::string& path, const EngineState& state) {
  // Creates the folder chain first so the write lands in an existing folder. The text comes from
  // FormatEngineState, the same formatter the saving tests compare against.
  h.machine.files.CreateFolders(FolderOf(path));
  h.machine.files.WriteText(path, FormatEngineState(state));
}

// Records ENGINECACHE and UNINSTALLLINK as a command sees them.
struct CacheProbe {
  // One entry per probe call, formed as "ENGINECACHE|UNINSTALLLINK".
  std::vector<std::string> seen;
  void Attach(CommandHarness& h) {
    // Script commands named "Cache Probe" run this lambda. It captures this, so the probe must
    // outlive the run.
    h.AddProbe("Cache Probe", [this](Command& c) {
      seen.push_back(c.Vars().GetVariable("ENGINECACHE") + "|" + c.Vars().GetVariable("UNINSTALLLINK"));
    });
  }
};

// The per-machine state file on XP: the common data folder, then the revision's folder, then
// setup.dat.
const std::string kStatePath = std::string(kXpCommonData) + kRevision + R"(\setup.dat)";

TEST(RunInitializationTest, FirstRunOnXpAsAdministrator) {
  CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
  // Fixed clock texts so DATE and TIME in the expected dump are known in advance.
  h.machine.system.dateText = "11.12.2026";
  h.machine.system.timeText = "14:10:57";
  h.Run({SetVar("A", "1")});
  const std::string cache = std::string(kXpCommonData) + kRevision + "\\";
  // Applying the changes to an empty dump builds the full expected dump from the list alone,
  // sorted the way the dump is.
  const std::string expected = WithChanges(
      "", {{"A", "1"},
           {"ABORT", "FALSE"},
           {"ADVERTISE", "FALSE"},
           {"ALLUSERS", "TRUE"},
           {"CMDLINE", ""},
           {"COMPANY", "Corvane"},
           {"COMPLETE", "TRUE"},
           {"COPYWEBLOCK", ""},
           {"DATADIR", R"(C:\Setup\data\)"},
           {"DATE", "11.12.2026"},
           {"ENGINECACHE", cache},
           {"EXEDIR", R"(C:\Setup\)"},
           {"EXEFILE", R"(C:\Setup\setup.exe)"},
           {"GPOPATH", ""},
           {"LANGUAGE", ""},
           {"LASTERROR", ""},
           {"LICENSE", "FALSE"},
           {"LOGGED", ""},
           {"MAINTENANCE", "FALSE"},
           {"MINIMUM", "FALSE"},
           {"MODIFY", "TRUE"},
           {"MSIFILE", R"(C:\Temp\zev1\setup.msi)"},
           {"NEEDSUPGRADE", "FALSE"},
           {"NEWINSTANCE", "FALSE"},
           {"NEWLINE", "\r\n"},
           {"PERSONALIZED", "FALSE"},
           {"PRODUCTCODE", kProduct},
           {"PROGRESS", "0"},
           {"PROGRESSMODE", ""},
           {"PROGRESSTEXT", ""},
           {"REBOOTCOMPUTER", "FALSE"},
           {"REBOOTNOW", "OK"},
           {"REMOVE", "FALSE"},
           {"REPAIR", "FALSE"},
           {"REVISIONCODE", kRevision},
           {"ROOTDIR", R"(C:\Setup\)"},
           {"RUNAPP", "TRUE"},
           {"SELECTED", "0"},
           {"SFXFILE", ""},
           {"SFXPATH", ""},
           {"SILENT", "FALSE"},
           {"STARTMENU", "TX880 Test"},
           {"SUPPORTDIR", R"(C:\Temp\zev1\)"},
           {"TARGETDIR", R"(C:\Program Files\TX880 Test\)"},
           {"TEMPDIR", R"(C:\Temp\)"},
           {"TIME", "14:10:57"},
           {"TITLE", "TX880 Test"},
           {"UNINSTALLLINK", cache + "setup.exe"},
           {"USERCOMPANY", "Corvane Audio"},
           {"USERNAME", "Ada Brandt"},
           {"VERSION", "1.0"},
           {"VORNLOGO", ""},
           {"VORN_COMPRESS_INSTALLER_CACHE", "TRUE"},
           {"VORN_DISABLE_ROLLBACK", "FALSE"},
           {"VORN_DISABLE_VISTA_RESTART_MANAGER", "FALSE"},
           {"VORN_thCancelled", "FALSE"},
           {"VORN_thFinished", "FALSE"},
           {"VORN_thMax", "100"},
           {"VORN_thMin", "0"},
           {"VORN_thProgress", "0"},
           {"VORN_thProgressText", ""},
           {"WINDOWHANDLE", "0"},
           {"WIZARD", "NEXT"}});
  EXPECT_EQ(Dump(h), expected);
  // Without a state file, only the predefined component is known.
  EXPECT_EQ(h.context.session.components.Names(), std::vector<std::string>{"VORN-PREDEF-COMPONENT"});
  EXPECT_FALSE(h.machine.files.FileExists(kStatePath)) << "no installation, no state file";
}

TEST(RunInitializationTest, SecondRunRestoresTheInstalledState) {
  const std::vector<ScriptCommand> script = {SetVar("A", "1")};
  CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
  Install(h, "{66666666-7777-4888-8999-aaaaaaaaaaaa}");  // package codes compare ignoring case
  // The state file sits in the per-machine cache folder of this revision, which is where the run
  // looks for it.
  WriteState(h, kStatePath, InstalledState());
  h.Run(script);

  // Apart from the maintenance flags, the restored TARGETDIR and STARTMENU replace the defaults,
  // and the saved DRIVERMODE is added as a new variable.
  EXPECT_EQ(Dump(h), WithChanges(FirstRunDump(sim::profiles::WindowsXpSp2Administrator(), script),
                                 {{"MAINTENANCE", "TRUE"},
                                  {"NEWINSTANCE", "TRUE"},  // the original setup, no instance file
                                  {"TARGETDIR", R"(D:\Audio\TX880\)"},
                                  {"STARTMENU", "TX880 Tools"},
                                  {"DRIVERMODE", "ASIO$NEWLINE$WDM"}}));
  const EngineSession& session = h.context.session;
  // Component states and the hidden list come back as saved, and the installed size counts the
  // selected components only.
  EXPECT_EQ(session.components.States(), (std::vector<std::string>{"TRUE", "TRUE", "FALSE"}));
  EXPECT_EQ(session.components.HiddenList(), std::vector<std::string>{"Tools"});
  EXPECT_EQ(session.components.InstalledSize(), 1250);
  EXPECT_EQ(session.mode.TargetPlatform(), "x64");
  // DRIVERMODE is the only variable read from the file, and it is marked persistent again so a
  // later save writes it back.
  EXPECT_EQ(session.persistentVariables, std::vector<std::string>{"DRIVERMODE"});
}

TEST(RunInitializationTest, AMaintenanceRunWithoutItsCacheTargetsTheDefaultFolder) {
  const std::vector<ScriptCommand> script = {SetVar("A", "1")};
  CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
  Install(h, kRevision);
  // Maintenance is detected from the installer record alone; without a state file, TARGETDIR and
  // STARTMENU keep their first-run defaults.
  h.Run(script);
  EXPECT_EQ(Dump(h), WithChanges(FirstRunDump(sim::profiles::WindowsXpSp2Administrator(), script),
                                 {{"MAINTENANCE", "TRUE"}, {"NEWINSTANCE", "TRUE"}}));
}

TEST(RunInitializationTest, UpgradeAndInstanceFile) {
  const std::vector<ScriptCommand> script = {SetVar("A", "1")};
  // Computed once and shared by both blocks, since each block only names its differences.
  const std::string baseline = FirstRunDump(sim::profiles::WindowsXpSp2Administrator(), script);
  {
    CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
    Install(h, "{00000000-0000-4000-8000-000000000001}");
    // A state file under the older revision's folder exists but is not read: TARGETDIR and
    // DRIVERMODE stay at first-run values.
    WriteState(h, std::string(kXpCommonData) + "{00000000-0000-4000-8000-000000000001}\\setup.dat",
               InstalledState());
    h.Run(script);
    EXPECT_EQ(Dump(h), WithChanges(baseline, {{"NEEDSUPGRADE", "TRUE"}, {"NEWINSTANCE", "TRUE"}}))
        << "the older revision's state is not this package's";
  }
  {
    // A cached copy carries its codes and title beside itself and is no new instance.
    CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
    Install(h, "{00000000-0000-4000-8000-000000000001}");
    // instance.dat in EXEDIR (C:\Setup\) holds three lines: product code, revision code and title.
    // The installed product is still kProduct, so this product code finds nothing installed: no
    // upgrade, and NEWINSTANCE stays FALSE.
    h.machine.files.WriteText(R"(C:\Setup\instance.dat)",
                              "{AAAAAAAA-0000-4000-8000-000000000002}\r\n{BBBBBBBB-0000-4000-8000-000000000003}\r\nTX880 Second\r\n");
    h.Run(script);
    // The cache folder follows the revision code read from instance.dat, not kRevision.
    const std::string cache = std::string(kXpCommonData) + "{BBBBBBBB-0000-4000-8000-000000000003}\\";
    // STARTMENU and the default TARGETDIR are built from the new title.
    EXPECT_EQ(Dump(h), WithChanges(baseline, {{"PRODUCTCODE", "{AAAAAAAA-0000-4000-8000-000000000002}"},
                                              {"REVISIONCODE", "{BBBBBBBB-0000-4000-8000-000000000003}"},
                                              {"TITLE", "TX880 Second"},
                                              {"STARTMENU", "TX880 Second"},
                                              {"TARGETDIR", R"(C:\Program Files\TX880 Second\)"},
                                              {"ENGINECACHE", cache},
                                              {"UNINSTALLLINK", cache + "setup.exe"}}))
        << "another product code: nothing installed";
  }
}

TEST(RunInitializationTest, LimitedUserOnXpKeepsItsCacheInTheLocalApplicationData) {
  const std::vector<ScriptCommand> script = {SetVar("A", "1")};
  const std::string cache = std::string(kXpUserLocalData) + kRevision + "\\";
  CommandHarness h(sim::profiles::WindowsXpSp2LimitedUser());
  // A limited user gets ALLUSERS FALSE, a target under the user profile and a cache under the
  // local application data.
  h.Run(script);
  EXPECT_EQ(Dump(h), WithChanges(FirstRunDump(sim::profiles::WindowsXpSp2Administrator(), script),
                                 {{"ALLUSERS", "FALSE"},
                                  {"TARGETDIR", R"(C:\Documents and Settings\User\TX880 Test\)"},
                                  {"ENGINECACHE", cache},
                                  {"UNINSTALLLINK", cache + "setup.exe"}}));
}

TEST(RunInitializationTest, ChangingAllUsersMovesTheCacheBeforeTheNextCommand) {
  CommandHarness h(sim::profiles::WindowsXpSp2LimitedUser());
  CacheProbe probe;
  probe.Attach(h);
  // Probes before any change, after ALLUSERS=TRUE and after ALLUSERS="0". The third reading shows
  // that "0" counts as false and moves the cache back to the per-user root.
  h.Run({{"Cache Probe", {}}, SetVar("ALLUSERS", "TRUE"), {"Cache Probe", {}}, SetVar("ALLUSERS", "0"),
         {"Cache Probe", {}}});
  const std::string user = std::string(kXpUserLocalData) + kRevision + "\\";
  const std::string machine = std::string(kXpCommonData) + kRevision + "\\";
  EXPECT_EQ(probe.seen, (std::vector<std::string>{user + "|" + user + "setup.exe",
                                                  machine + "|" + machine + "setup.exe",
                                                  user + "|" + user + "setup.exe"}));
}

// Cache roots, data folder and owner key on the other systems.
TEST(RunInitializationTest, OtherSystems) {
  // One system per case, with its media mode and the differences from the XP administrator
  // baseline.
  struct Case {
    const char* label;
    sim::OsProfile profile;
    std::string mediaMode;
    Changes expected;  // against the first run on XP as administrator
  };
  const std::string vistaCache = std::string(R"(C:\ProgramData\)") + kRevision + "\\";
  const std::string win98Cache = std::string(R"(C:\Program Files\Common Files\)") + kRevision + "\\";
  // On Windows 7 x64 the cache root is the same ProgramData folder as on Vista; only TARGETDIR
  // moves to the 32-bit program files folder.
  const std::string x64Cache = vistaCache;
  const Case cases[] = {
      {"Vista", sim::profiles::WindowsVista(), "1",
       {{"ENGINECACHE", vistaCache}, {"UNINSTALLLINK", vistaCache + "setup.exe"}}},
      {"Windows 7 x64: the 32-bit program files folder", sim::profiles::Windows7x64(), "1",
       {{"ENGINECACHE", x64Cache},
        {"UNINSTALLLINK", x64Cache + "setup.exe"},
        {"TARGETDIR", R"(C:\Program Files (x86)\TX880 Test\)"}}},
      {"Windows 98: common files, nobody is an administrator", sim::profiles::Windows98(), "1",
       {{"ALLUSERS", "FALSE"}, {"ENGINECACHE", win98Cache}, {"UNINSTALLLINK", win98Cache + "setup.exe"}}},
      {"media mode 2 keeps the data in the cache", sim::profiles::WindowsXpSp2Administrator(), "2",
       {{"DATADIR", std::string(kXpCommonData) + kRevision + "\\"}}},
  };
  const std::vector<ScriptCommand> script = {SetVar("A", "1")};
  // One baseline for all cases, so each case's expected map names only what its system changes.
  const std::string baseline = FirstRunDump(sim::profiles::WindowsXpSp2Administrator(), script);
  for (const Case& c : cases) {
    CommandHarness h(c.profile);
    ScriptHeader header = TestHeader();
    // Media mode is a header setting, so each case runs with its own copy of the test header.
    header.mediaMode = c.mediaMode;
    h.Run(script, header);
    EXPECT_EQ(Dump(h), WithChanges(baseline, c.expected)) << c.label;
  }
}

TEST(RunInitializationTest, MediaModeThreeFollowsTheUninstallRegistration) {
  CommandHarness h(sim::profiles::WindowsXpSp2LimitedUser());
  const std::string uninstall = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\TX880 Test)";
  // The per-user and per-machine uninstall strings point at different folders. The quoted
  // executable path decides the cache folder, and the arguments after the closing quote are not
  // part of it.
  h.machine.registry.WriteValue({RegistryRoot::CurrentUser, uninstall}, "UninstallString",
                                RegistryValue::String(R"("C:\Users\Cache\Old Folder\setup.exe" REMOVE=TRUE MODIFY=FALSE)"));
  h.machine.registry.WriteValue({RegistryRoot::LocalMachine, uninstall}, "UninstallString",
                                RegistryValue::String(R"("C:\Machine\Cache\setup.exe" REMOVE=TRUE)"));
  // A folder with the same last name as the per-machine registered cache ("Cache") is created
  // under the common data folder; the check after the run expects it to be hidden.
  h.machine.files.CreateFolders(std::string(kXpCommonData) + "Cache");
  CacheProbe probe;
  probe.Attach(h);
  ScriptHeader header = TestHeader();
  header.mediaMode = "3";
  // The Set Variable command with these arguments is the same form the saving tests use to put a
  // variable into the state file, so the run ends with something to save.
  h.Run({{"Cache Probe", {}}, SetVar("ALLUSERS", "TRUE"), {"Cache Probe", {}},
         {"Set Variable", {"KEEP$VORN$VORN$TRUE", "1", "FALSE"}}},
        header);
  // The first probe sees the per-user registration, since the limited user starts with ALLUSERS
  // FALSE. After ALLUSERS=TRUE it sees the per-machine one.
  EXPECT_EQ(probe.seen, (std::vector<std::string>{R"(C:\Users\Cache\Old Folder\|C:\Users\Cache\Old Folder\setup.exe)",
                                                  R"(C:\Machine\Cache\|C:\Machine\Cache\setup.exe)"}));
  // The state is saved under the name of the registered folder.
  EXPECT_TRUE(h.machine.files.IsHidden(std::string(kXpCommonData) + "Cache"));
}

TEST(RunInitializationTest, ResumeEntryIsRemovedFromBothRunKeys) {
  CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
  const std::string run = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";
  // A resume entry and an unrelated entry are planted under both the current-user and the
  // local-machine Run keys.
  for (auto root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
    h.machine.registry.WriteValue({root, run}, "11111111", RegistryValue::String("setup.exe"));
    h.machine.registry.WriteValue({root, run}, "Other", RegistryValue::String("other.exe"));
  }
  h.Run({SetVar("A", "1")});
  // Only the "11111111" entries go; "Other" survives in both roots.
  for (auto root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine}) {
    EXPECT_FALSE(h.machine.registry.ReadValue({root, run}, "11111111"));
    EXPECT_TRUE(h.machine.registry.ReadValue({root, run}, "Other"));
  }
}


// This package installed, its state file in the per-machine cache.
void InstallWithState(CommandHarness& h) {
  // Install with the revision's own code, so a run is a maintenance run and finds kStatePath.
  Install(h, kRevision);
  WriteState(h, kStatePath, InstalledState());
}

// A command that tells the session what the last "Apply Changes" did.
void AttachApplyProbe(CommandHarness& h, EngineSession::Apply outcome) {
  // Captures the harness by reference, so the harness must outlive every run of the probe. Setting
  // lastApply in the middle of a script stands in for the outcome of the last "Apply Changes".
  h.AddProbe("Apply Probe", [&h, outcome](Command&) { h.context.session.lastApply = outcome; });
}

// The per-machine cache folder without a trailing backslash, as the hidden and compressed checks
// use it.
const std::string kCacheFolder = std::string(kXpCommonData) + kRevision;

TEST(EngineStateSavingTest, AfterAnInstallationTheWholeFileIsWritten) {
  CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
  AttachApplyProbe(h, EngineSession::Apply::Installed);
  // DRIVERMODE is set to ASIO before the apply and to WDM after it. The file holds WDM, so it is
  // written at the end of the run, not when the apply is reported.
  h.Run({{"Set Variable", {"DRIVERMODE$VORN$VORN$TRUE", "ASIO", "FALSE"}},
         {"Set Variable", {"NOTES$VORN$VORN$TRUE", "$NEWLINE$", "FALSE"}},
         SetVar("VORN_COMPRESS_INSTALLER_CACHE", "FALSE"),
         Set64(false, false, true),
         {"Apply Probe", {}},
         SetVar("DRIVERMODE", "WDM")});
  // Component lists each end with a "$" line, the last of them being name/size pairs with a fresh
  // size of 0. Then come the target folder, the all-users flag, the start menu and the data
  // folder, then the persistent name/value pairs, with $NEWLINE$ stored literally, and last the
  // VORN64WOW line taken from the Set64 command.
  const std::string expected =
      "VORN-PREDEF-COMPONENT\r\n$\r\nTRUE\r\n$\r\n$\r\n$\r\n$\r\nVORN-PREDEF-COMPONENT\r\n0\r\n$\r\n"
      "C:\\Program Files\\TX880 Test\\\r\nTRUE\r\nTX880 Test\r\nC:\\Setup\\data\\\r\n"
      "DRIVERMODE\r\nWDM\r\nNOTES\r\n$NEWLINE$\r\nVORN64WOW\r\nx64\r\n";
  EXPECT_EQ(h.machine.files.ReadText(kStatePath), expected);
  EXPECT_TRUE(h.machine.files.IsHidden(kCacheFolder));
  // VORN_COMPRESS_INSTALLER_CACHE was set to FALSE, so the folder is hidden but not compressed.
  EXPECT_FALSE(h.machine.files.IsCompressed(kCacheFolder));
}

TEST(EngineStateSavingTest, WithoutPersistentVariablesNothingIsWritten) {
  CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
  AttachApplyProbe(h, EngineSession::Apply::Installed);
  // An installation with no persistent variable writes no file and does not even create the cache
  // folder.
  h.Run({{"Apply Probe", {}}, SetVar("A", "1")});
  EXPECT_FALSE(h.machine.files.FileExists(kStatePath));
  EXPECT_FALSE(h.machine.files.FolderExists(kCacheFolder));
}

TEST(EngineStateSavingTest, AMaintenanceRunRewritesTheVariablesAndKeepsTheRest) {
  CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
  InstallWithState(h);
  h.Run({SetVar("DRIVERMODE", "WDM"),
         {"Set Variable", {"LATENCY$VORN$VORN$TRUE", "3", "FALSE"}},
         Set64(true, false, false),
         SetVar("TARGETDIR", R"(E:\Elsewhere\)")});
  EngineState expected = InstalledState();
  // The variable section is rewritten from the run: DRIVERMODE gets its new value and LATENCY is
  // added. Target folder and 64-bit mode changes made during the run do not reach the file.
  expected.variables = {{"DRIVERMODE", "WDM"}, {"LATENCY", "3"}};
  // Only the variables change; the 64-bit line is the old file's.
  EXPECT_EQ(h.machine.files.ReadText(kStatePath), FormatEngineState(expected));
  EXPECT_FALSE(h.machine.files.FileExists(kStatePath + ".dat")) << "the fresh copy replaced the old file";
  EXPECT_TRUE(h.machine.files.IsHidden(kCacheFolder));
  // The compress setting keeps its TRUE default here, so the folder ends up compressed.
  EXPECT_TRUE(h.machine.files.IsCompressed(kCacheFolder));
}

// Freeing the dialogs at the end of the run fails: the failure reaches start-up, and the run
// is still saved first.
class FailingDialogs : public AbsentDialogs {
 public:
  // Throws when the dialogs are freed at the end of the run, after the commands have finished.
  void FreeDialogs() override { throw Error("dialog pool damaged"); }
};

TEST(EngineStateSavingTest, TheRunIsSavedWhenTheEndOfTheRunFails) {
  CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
  InstallWithState(h);
  FailingDialogs dialogs;
  h.context.Use(dialogs);
  // The error comes out of Run, yet the check below finds the run's DRIVERMODE already in the
  // file.
  EXPECT_THROW(h.Run({SetVar("DRIVERMODE", "WDM")}), Error);
  EXPECT_NE(h.machine.files.ReadText(kStatePath).find("DRIVERMODE\r\nWDM\r\n"), std::string::npos);
}

TEST(EngineStateSavingTest, TheRunIsSavedAfterARuntimeErrorButNotAfterARemoval) {
  {
    CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
    InstallWithState(h);
    // "half" is not a valid PROGRESS value and raises the runtime error; the WDM set before it is
    // the value checked in the file.
    h.Run({SetVar("DRIVERMODE", "WDM"), SetVar("PROGRESS", "half"), SetVar("DRIVERMODE", "never")});
    ASSERT_TRUE(h.RuntimeErrorShown());
    EXPECT_NE(h.machine.files.ReadText(kStatePath).find("DRIVERMODE\r\nWDM\r\n"), std::string::npos);
  }
  {
    CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
    InstallWithState(h);
    AttachApplyProbe(h, EngineSession::Apply::Removed);
    h.Run({SetVar("DRIVERMODE", "WDM"), {"Apply Probe", {}}});
    // After a removal the old file stays byte for byte, and the folder is no longer hidden.
    EXPECT_EQ(h.machine.files.ReadText(kStatePath), FormatEngineState(InstalledState()));
    EXPECT_FALSE(h.machine.files.IsHidden(kCacheFolder));
  }
}

TEST(EngineStateSavingTest, DamagedStateFilesAreReadAsFarAsTheyGoAndNeverRewritten) {
  const std::string texts[] = {
      "",
      "garbage without any list end",
      "A\r\n$\r\nTRUE\r\n$\r\n$\r\n",  // cut inside the lists
      "$\r\n$\r\n$\r\n$\r\n$\r\n$\r\nC:\\T\\\r\n",  // cut inside the fixed lines
      std::string("$\r\n$\r\n\0\xff\r\n$", 12),
  };
  for (const std::string& text : texts) {
    CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
    Install(h, kRevision);
    h.machine.files.CreateFolders(kCacheFolder);
    h.machine.files.WriteText(kStatePath, text);
    // A persistent variable is set so that a save would happen if the file were considered valid.
    h.Run({{"Set Variable", {"KEEP$VORN$VORN$TRUE", "1", "FALSE"}}, SetVar("A", "1")});
    EXPECT_EQ(h.context.store.Get("A"), "1") << text;
    EXPECT_EQ(h.machine.files.ReadText(kStatePath), text) << "a damaged file is left as it is";
    // Nothing usable is taken from the damaged text: the platform stays at the default "Win32".
    EXPECT_EQ(h.context.session.mode.TargetPlatform(), "Win32") << text;
  }
}

TEST(EngineStateSavingTest, APerUserStateFileIsReadAndWrittenWhereItIs) {
  CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
  Install(h, kRevision);
  EngineState state = InstalledState();
  state.allUsers = "FALSE";
  const std::string userPath = std::string(kXpUserLocalData) + kRevision + R"(\setup.dat)";
  WriteState(h, userPath, state);
  // Both files exist. The per-user one is the one read, and the only one written.
  WriteState(h, kStatePath, InstalledState());
  h.Run({SetVar("DRIVERMODE", "per user")});
  EXPECT_EQ(h.context.store.Get("ALLUSERS"), "FALSE");
  EXPECT_NE(h.machine.files.ReadText(userPath).find("per user"), std::string::npos);
  // The per-machine file keeps its original text.
  EXPECT_EQ(h.machine.files.ReadText(kStatePath), FormatEngineState(InstalledState()));
}

TEST(RunInitializationTest, AnUpgradeCanTakeTheOldDataOfThePreviousInstallation) {
  const char* oldRevision = "{00000000-0000-4000-8000-000000000001}";
  const std::string oldCache = std::string(kXpCommonData) + oldRevision + "\\";
  CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
  Install(h, oldRevision);
  // The default value of this key, named after the product code, points the upgrade at the old
  // revision's cache folder.
  h.machine.registry.WriteValue({RegistryRoot::LocalMachine, std::string(R"(SOFTWARE\Tavrel\Kestrix\Ident.Cache\)") + kProduct},
                                "", RegistryValue::String(oldCache));
  h.machine.files.CreateFolders(oldCache);
  h.machine.files.WriteText(oldCache + "instance.dat", "x\r\ny\r\nz\r\n");
  // Two candidates: the one with its whole set of cached files wins.
  h.machine.files.WriteText(oldCache + "stray.dat", FormatEngineState(EngineState{}));
  for (const char* extension : {".dat", ".exe", ".res", ".msi", ".par"})
    h.machine.files.WriteText(oldCache + "setup" + extension, "");
  WriteState(h, oldCache + "setup.dat", InstalledState());
  h.machine.files.WriteText(oldCache + "setup.par", "MSINTEMP\r\n1\r\n");
  ScriptHeader header = TestHeader();
  // LOADOLDDATA is a compiler variable that lets an upgrade read the old state; without it, the
  // UpgradeAndInstanceFile test shows nothing is taken.
  header.compilerVariables = {{"LOADOLDDATA", "TRUE"}};
  h.Run({SetVar("A", "1")}, header);

  EXPECT_EQ(h.context.store.Get("NEEDSUPGRADE"), "TRUE");
  EXPECT_EQ(h.context.store.Get("TARGETDIR"), R"(D:\Audio\TX880\)");
  EXPECT_EQ(h.context.store.Get("DRIVERMODE"), "ASIO$NEWLINE$WDM");
  const ComponentTable& components = h.context.session.components;
  EXPECT_EQ(components.Names(), InstalledState().componentNames);
  // Component names and states come from the old file, but sizes are this package's, so the
  // installed size is 0.
  EXPECT_EQ(components.Sizes(), (std::vector<std::string>{"VORN-PREDEF-COMPONENT", "0"})) << "this package's sizes";
  EXPECT_EQ(components.InstalledSize(), 0);
}

TEST(RunInitializationTest, APatchRunReadsTheInstalledProductsCache) {
  CommandHarness h(sim::profiles::WindowsXpSp2Administrator());
  // A setup.msp in the support folder makes this a patch run.
  h.machine.files.WriteText(h.state.supportDir + "setup.msp", "patch");
  h.machine.registry.WriteValue({RegistryRoot::CurrentUser, R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\TX880 Test)"},
                                "UninstallString", RegistryValue::String(R"("C:\Any\{OLD}\setup.exe" REMOVE=TRUE)"));
  // The folder name from the uninstall path ({OLD}) is looked up under the common data folder, as
  // in media mode 3.
  const std::string oldState = std::string(kXpCommonData) + R"({OLD}\setup.dat)";
  WriteState(h, oldState, InstalledState());
  h.machine.files.WriteText(std::string(kXpCommonData) + R"({OLD}\setup.par)", "PROP\r\nvalue\r\n");
  h.Run({{"Set Variable", {"PATCHED$VORN$VORN$TRUE", "yes", "FALSE"}}});
  const EngineSession& session = h.context.session;
  EXPECT_EQ(session.components.InstalledSize(), 1250);
  // Each line of setup.par becomes one entry of runProperties, in file order.
  EXPECT_EQ(session.runProperties, (std::vector<std::string>{"PROP", "value"}));
  EXPECT_EQ(h.context.store.Get("DRIVERMODE"), "ASIO$NEWLINE$WDM");
  // Outside media mode 3 the run's own cache folder is the revision's; the installed one is
  // left to the patch transaction.
  EXPECT_EQ(h.machine.files.ReadText(oldState), FormatEngineState(InstalledState()));
}

// The 64-bit mode a maintenance run restores applies to the commands without "Set 64 Bit Mode";
// every run starts from "Win32" again.
TEST(RunInitializationTest, TheSavedSixtyFourBitModeSelectsTheViewAndRedirection) {
  CommandHarness h(sim::profiles::Windows7x64());
  std::vector<std::pair<unsigned, bool>> seen;
  // In the place of a command with both scopes.
  h.AddProbe("Get System Settings", [&](Command&) {
    // Each pair records the registry view flag and whether file system redirection is off, as the
    // command sees them.
    seen.emplace_back(h.context.session.mode.RegistryViewFlag(), h.machine.machine.fsRedirectionOff);
  });
  const std::string statePath = std::string(R"(C:\ProgramData\)") + kRevision + R"(\setup.dat)";
  Install(h, kRevision);
  WriteState(h, statePath, InstalledState());
  h.Run({{"Get System Settings", {}}});
  // Replaces the product with an absent one and deletes the state file, so the second run restores
  // nothing and falls back to its start-up mode.
  h.machine.installer.AddProduct(kProduct, {platform::install_state::kAbsent, {}});
  h.machine.files.RemoveFile(statePath);
  h.Run({{"Get System Settings", {}}});
  // The first run, with the saved x64 mode, sees 0x100 with redirection off. The second sees 0x200
  // with redirection on.
  EXPECT_EQ(seen, (std::vector<std::pair<unsigned, bool>>{{0x100, true}, {0x200, false}}));
}

}  // namespace
}  // namespace zev::testing
