// "Apply Changes" and "Apply Patch" on the simulated machine: the package as the installer
// finds it, the command line, the hand-off file, the results the script gets, the busy retry
// on the virtual clock and the user's cancel from the progress page.
#include <gtest/gtest.h>

#include "setup/engine/engine_cache.h"
#include "setup/platform/sim/sim_package.h"
#include "ui/wizard_run.h"

namespace zev::install {
namespace {

using platform::Answer;
using ui::testing::Page;
using ui::testing::WizardRun;
using zev::testing::Set64;
using zev::testing::SetVar;

constexpr const char* kProduct = "{11111111-2222-4333-8444-555555555555}";
constexpr const char* kRevision = "{66666666-7777-4888-8999-AAAAAAAAAAAA}";
constexpr const char* kPackage = R"(C:\Temp\zev1\setup.msi)";
// Command headers. Apply Changes names package properties after them: "A" plus the header tells
// whether the command ran, and "P" plus the header plus a "_n" suffix carries its parameters.
constexpr const char* kFiles = "0A1B2C3D";
constexpr const char* kOther = "4E5F6071";
constexpr const char* kRegistry = "8293A4B5";

ScriptCommand Headed(std::string name, std::vector<std::string> parameters, std::string header) {
  ScriptCommand command{std::move(name), std::move(parameters)};
  command.header = std::move(header);
  return command;
}
ScriptCommand InstallFiles(const std::string& header) {
  return Headed("Install Files", {"licence.txt", "", "$TARGETDIR$"}, header);
}
// The parameters are the progress page, the result variable, then the install and remove flags.
// "install" gives TRUE/FALSE, "remove" gives FALSE/TRUE, and any other mode, such as "advertise",
// gives FALSE/FALSE.
ScriptCommand Apply(const std::string& mode = "install") {
  return {"Apply Changes", {"progress", "RESULT", mode == "install" ? "TRUE" : "FALSE",
                            mode == "remove" ? "TRUE" : "FALSE"}};
}

// The package has a Property table with ProductCode and ProductName, and one Component row per
// attribute string, the third column being the attributes. Its summary holds the given template
// and kRevision.
sim::SimPackage TestPackage(const std::string& templateText = "Intel;1033",
                            std::vector<std::string> attributes = {"0", "4"}) {
  sim::SimPackage package;
  package.tables["Property"] = {{"Property", "Value"}, 1, {{"ProductCode", kProduct}, {"ProductName", "TX880 Test"}}};
  sim::SimTable components{{"Component", "ComponentId", "Attributes"}, 1, {}};
  for (std::size_t i = 0; i < attributes.size(); ++i)
    components.rows.push_back({"c" + std::to_string(i), "{00000000-0000-4000-8000-00000000000" + std::to_string(i) + "}",
                               attributes[i]});
  package.tables["Component"] = components;
  package.summary[platform::summary_property::kTemplate] = templateText;
  package.summary[platform::summary_property::kRevisionNumber] = kRevision;
  return package;
}

// A run with the test package at MSIFILE and a progress page.
class ApplyRun : public WizardRun {
 public:
  // The package goes in at kPackage, and a "progress" page gets one static text with Tag 1. The
  // default profile is Windows XP; the Windows 98 test passes its own.
  explicit ApplyRun(sim::OsProfile profile = sim::OsProfile::WindowsXp()) : WizardRun(std::move(profile)) {
    h.machine.installer.AddPackage(kPackage, TestPackage());
    WritePage("progress", ui::testing::PageFile("progress", 400, 300,
                                                "  object Status: TStaticText\n"
                                                "    Left = 10\n    Top = 40\n    Width = 300\n    Height = 17\n"
                                                "    Tag = 1\n  end\n"));
  }

  sim::SimInstaller& Installer() { return h.machine.installer; }
  const sim::SimPackage& Package() { return *Installer().Package(kPackage); }
  std::string Property(const std::string& name) { return Package().Property(name); }
  // A call index past the recorded calls gives "(no call)", so a prefix check fails with readable
  // output instead of indexing out of range.
  std::string CommandLine(std::size_t call = 0) {
    return call < Installer().Calls().size() ? Installer().Calls()[call].commandLine : "(no call)";
  }
  // Queues one scripted installer answer: the messages sent during the transaction and the exit
  // code. Each installer call takes the next answer, so four busy codes and a 0 give five calls.
  void Script(int result, std::vector<std::pair<std::uint32_t, std::string>> messages = {}) {
    Installer().Script({std::move(messages), result});
  }
};

// Test bodies reach h, RunScript and the helpers directly. Tests that need another package or OS
// profile build a separate ApplyRun per case.
class ApplyChangesTest : public ::testing::Test, public ApplyRun {};

// Message kinds the scripted installer sends back during a transaction, passed through Script.
constexpr std::uint32_t kError = 0x01000000;
constexpr std::uint32_t kProgress = 0x0A000000;
constexpr std::uint32_t kActionStart = 0x08000000;

TEST_F(ApplyChangesTest, OnlyTheCommandsThatRanAreSwitchedOnAndTheirValuesReachThePackage) {
  // The If block is skipped, so the Install Files inside it never runs and its A property is
  // FALSE. The one after End ran, and its $TARGETDIR$ parameter reaches the package expanded.
  // TARGETDIR also becomes ARPINSTALLLOCATION on the command line.
  RunScript({SetVar("TARGETDIR", R"(C:\Program Files\TX880\)"), {"If", {"TARGETDIR", "0", "", "FALSE"}},
             InstallFiles(kOther), {"End", {}}, InstallFiles(kFiles), Apply()});
  EXPECT_EQ(h.Value("RESULT"), "COMPLETE");
  EXPECT_EQ(Property(std::string("A") + kOther), "FALSE");
  EXPECT_EQ(Property(std::string("A") + kFiles), "TRUE");
  EXPECT_EQ(Property(std::string("P") + kFiles + "_1"), R"(C:\Program Files\TX880\)");
  EXPECT_EQ(Property("MSINTEMP"), R"(C:\Temp\)");
  EXPECT_EQ(Property("ProductLanguage"), "") << "no language is active";
  EXPECT_EQ(CommandLine(),
            "ADDLOCAL=ALL ALLUSERS=1 ARPSYSTEMCOMPONENT=1 ARPNOREMOVE=1 ARPNOMODIFY=1 ARPNOREPAIR=1 "
            "ARPINSTALLLOCATION=\"C:\\Program Files\\TX880\\\" SRCDIR=C:\\Setup\\data\\ "
            "SOURCELIST=C:\\Setup\\data\\;C:\\Temp\\zev1\\ MEDIAPACKAGEPATH=\\Setup\\ REBOOT=R ");
  EXPECT_EQ(Installer().Calls().size(), 1u);
  EXPECT_EQ(h.Value("VORN_thFinished"), "TRUE");
  EXPECT_TRUE(h.machine.files.FolderExists(R"(C:\Setup\data\)")) << "the data folder is made for the installer";
  EXPECT_EQ(Installer().QueryProductState(kProduct), platform::install_state::kDefault);
}

TEST_F(ApplyChangesTest, ApostrophesAndLineBreaksReachThePackageAsItReadsThem) {
  RunScript({SetVar("DATA", "it's one$NEWLINE$and two"),
             Headed("Write Registry", {"0", "2", R"(Software\Corvane)", "Note", "$DATA$"}, kRegistry), Apply()});
  // $NEWLINE$ arrives as CRLF and the apostrophe as $QUOTE$, so the package sees a value without a
  // raw apostrophe.
  EXPECT_EQ(Property(std::string("P") + kRegistry + "_3"), "it$QUOTE$s one\r\nand two");
  EXPECT_EQ(Property(std::string("P") + kRegistry + "_1"), R"(Software\Corvane)");
}

TEST_F(ApplyChangesTest, TheTemplatePlatformAndTheComponentsFollowTheSixtyFourBitMode) {
  struct Case {
    const char* built;
    std::vector<std::string> attributes;
    std::vector<ScriptCommand> mode;
    const char* templateText;
    std::vector<std::string> expected;
  } cases[] = {
      {"Intel;1033", {"0", "4"}, {Set64(false, false, true)}, "x64;1033", {"256", "260"}},
      {"x64;1033,1031", {"256", "260"}, {Set64(true, false, false)}, "Intel;1033,1031", {"0", "4"}},
      {"Intel;1033", {"0"}, {Set64(false, true, false)}, "Intel64;1033", {"256"}},
      // The same platform: the components are left as they are.
      {"x64;1033", {"0"}, {Set64(false, false, true)}, "x64;1033", {"0"}},
      {"Intel;1033", {"256"}, {}, "Intel;1033", {"256"}},
  };
  for (const Case& c : cases) {
    // A fresh run per case keeps the installer's calls and the package of one case out of the
    // next. The case's package is added at the same path the fixture uses.
    ApplyRun run;
    run.h.machine.installer.AddPackage(kPackage, TestPackage(c.built, c.attributes));
    std::vector<ScriptCommand> commands = c.mode;
    commands.push_back(Apply());
    run.RunScript(commands);
    const sim::SimPackage& package = run.Package();
    EXPECT_EQ(std::get<std::string>(package.summary.at(platform::summary_property::kTemplate)), c.templateText)
        << c.built;
    std::vector<std::string> attributes;
    for (const auto& row : package.tables.at("Component").rows) attributes.push_back(row[2]);
    EXPECT_EQ(attributes, c.expected) << c.built;
    EXPECT_EQ(std::get<int>(package.summary.at(platform::summary_property::kWordCount)), 8);
  }
}

// The mode, an installed product, and the "__ad" folder under the engine cache for this revision
// decide the leading properties. An installed product turns install into REINSTALL unless the
// marker is there, in which case ADDLOCAL comes with an empty ADVERTISE.
TEST_F(ApplyChangesTest, TheModeAndTheInstalledProductChooseWhatTheInstallerIsAskedToDo) {
  struct Case {
    const char* mode;
    bool installed;
    bool advertisedMarker;
    const char* start;
  } cases[] = {
      {"install", false, false, "ADDLOCAL=ALL ALLUSERS="},
      {"install", true, false, "REINSTALL=ALL REINSTALLMODE=vomus ALLUSERS="},
      {"install", true, true, "ADDLOCAL=ALL ADVERTISE=\"\" ALLUSERS="},
      {"advertise", false, false, "ADVERTISE=ALL ALLUSERS="},
      {"advertise", true, true, "REINSTALL=ALL REINSTALLMODE=vomus ALLUSERS="},
      {"remove", true, false, "REMOVE=ALL ALLUSERS="},
  };
  for (const Case& c : cases) {
    ApplyRun run;
    if (c.installed) run.h.machine.installer.AddProduct(kProduct, {});
    if (c.advertisedMarker)
      run.h.machine.files.CreateFolders(EngineCacheLocations(run.h.machine.platform).Root(true) + kRevision +
                                        "\\__ad\\");
    // An installed product makes a maintenance run, whose sources are where it says.
    run.h.machine.files.WriteText(std::string(R"(C:\Setup\data\)") + kProduct, "");
    run.RunScript({SetVar("DATADIR", R"(C:\Setup\data\)"), Apply(c.mode)});
    EXPECT_TRUE(run.CommandLine().starts_with(c.start)) << c.mode << " " << c.installed << ": " << run.CommandLine();
    EXPECT_EQ(run.h.Value("RESULT"), "COMPLETE");
  }
}

// Code 0 gives COMPLETE. 3010 and 1641 give REBOOT and set REBOOTCOMPUTER. Any other code is
// ERROR: 1603 gets the system text, while other codes get the installer's last message, or
// "General setup failure" when there is none.
TEST_F(ApplyChangesTest, ResultsAndErrorTextsFollowTheInstallersAnswer) {
  struct Case {
    int code;
    std::string lastError;  // the installer's last error message
    bool silent;
    const char* result;
    const char* lastErrorText;
    const char* rebootComputer;
  } cases[] = {
      {0, "", false, "COMPLETE", "", "FALSE"},
      {3010, "", false, "REBOOT", "", "TRUE"},
      {1641, "", true, "REBOOT", "", "TRUE"},
      {1603, "Could not write.", false, "ERROR", "Fatal error during installation", "FALSE"},
      // No system text: the installer's message, its period dropped only when it is the only one.
      {1234, "Disk is full.", false, "ERROR", "Disk is full", "FALSE"},
      {1234, "Could not write. Check your rights.", true, "ERROR", "Could not write. Check your rights.", "FALSE"},
      {1234, "", false, "ERROR", "General setup failure", "FALSE"},
  };
  for (const Case& c : cases) {
    ApplyRun run;
    std::vector<std::pair<std::uint32_t, std::string>> messages;
    if (!c.lastError.empty()) messages.push_back({kError | 0x10, c.lastError});
    run.Script(c.code, messages);
    run.h.machine.windows.user.messageBoxAnswers = {Answer::Ok};
    run.RunScript({SetVar("TITLE", "TX880 Drivers"), SetVar("SILENT", c.silent ? "true" : "FALSE"),
                   SetVar("REBOOTCOMPUTER", "FALSE"), Apply()});
    EXPECT_EQ(run.h.Value("RESULT"), c.result) << c.code << " " << c.lastError;
    EXPECT_EQ(run.h.Value("LASTERROR"), c.lastErrorText) << c.code << " " << c.lastError;
    EXPECT_EQ(run.h.Value("REBOOTCOMPUTER"), c.rebootComputer) << c.code;
    const auto& boxes = run.h.machine.windows.messageBoxes;
    // A box appears only when the installer sent a message and the run is not silent. It always
    // shows that message, even when LASTERROR holds the system text, as in the 1603 case.
    if (c.lastError.empty() || c.silent) {
      EXPECT_TRUE(boxes.empty()) << c.code << " " << c.lastError;
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.code;
      EXPECT_EQ(boxes[0].caption, "TX880 Drivers");
      EXPECT_EQ(boxes[0].text, "Error\r\r" + c.lastError);
      EXPECT_EQ(boxes[0].icon, platform::MessageIcon::Error);
    }
  }
}

// Four busy answers (1618) and then 0 give five calls. Each retry waits 3141 ms of virtual time.
// The progress text counts up one, two, three dots and starts again at one.
TEST_F(ApplyChangesTest, AnotherInstallationIsWaitedForOnTheVirtualClock) {
  std::vector<std::pair<std::int64_t, std::string>> calls;  // clock, progress text at each call
  // The hook runs inside each installer call, so it records the clock and the progress text the
  // waiting loop left just before that attempt.
  Installer().duringTransaction = [&] {
    calls.emplace_back(h.machine.loop.Now().count(), h.context.store.Get("VORN_thProgressText"));
  };
  for (int i = 0; i < 4; ++i) Script(1618);
  Script(0);
  RunScript({Apply()});
  ASSERT_EQ(calls.size(), 5u);
  for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i].first - calls[i - 1].first, 3141) << i;
  EXPECT_EQ(calls[1].second, "Windows Installer.");
  EXPECT_EQ(calls[2].second, "Windows Installer..");
  EXPECT_EQ(calls[3].second, "Windows Installer...");
  EXPECT_EQ(calls[4].second, "Windows Installer.");
  EXPECT_EQ(h.Value("RESULT"), "COMPLETE");
}

TEST_F(ApplyChangesTest, TheUserCancelsTheWaitForAnotherInstallationFromTheProgressPage) {
  // Twenty busy answers would keep the retry going far longer; only the click posted during the
  // second call ends it.
  for (int i = 0; i < 20; ++i) Script(1618);
  h.machine.windows.user.messageBoxAnswers = {Answer::Yes};
  int call = 0;
  Installer().duringTransaction = [&] {
    if (++call == 2) h.machine.loop.Post([this] { h.machine.windows.Live("progress")->UserClick("Cancel"); });
  };
  RunScript({Page("progress", "FALSE"), Apply()});
  EXPECT_EQ(h.Value("RESULT"), "CANCEL");
  EXPECT_EQ(h.Value("LASTERROR"),
            "Another installation is already in progress. Complete that installation before proceeding with this "
            "install");
  EXPECT_LT(call, 5) << "the retry stops at the cancel";
}

TEST_F(ApplyChangesTest, TheUserCancelsTheTransactionFromTheProgressPage) {
  h.machine.windows.user.messageBoxAnswers = {Answer::Yes};
  Installer().duringTransaction = [&] {
    // The click is posted to the loop rather than made here, because this hook runs inside the
    // installer call.
    h.machine.loop.Post([this] { h.machine.windows.Live("progress")->UserClick("Cancel"); });
    // Long enough for the page's progress timer to pass the cancel on.
    h.machine.loop.WorkerSleep(std::chrono::milliseconds(1500));
  };
  Script(0, {{kActionStart, "Action 10:12:01: InstallFiles. Copying new files"},
             {kProgress, "1: 0 2: 1000 3: 0 4: 1"},
             {kProgress, "1: 2 2: 250"}});
  RunScript({Page("progress", "FALSE"), Apply()});
  EXPECT_EQ(h.Value("RESULT"), "CANCEL");
  EXPECT_EQ(Installer().QueryProductState(kProduct), platform::install_state::kUnknown) << "rolled back";
  // The progress text keeps the action description, the part after "InstallFiles. ", from before
  // the cancel.
  EXPECT_EQ(h.Value("VORN_thProgressText"), "Copying new files");
}

TEST_F(ApplyChangesTest, TheInstallersProgressReachesThePage) {
  std::vector<std::string> seen;
  // The first progress message makes the maximum 1000 and the second moves the position to 250, as
  // the checks below show.
  Script(0, {{kActionStart, "Action 10:12:01: InstallFiles. Copying new files"},
             {kProgress, "1: 0 2: 1000 3: 0 4: 1"},
             {kProgress, "1: 2 2: 250"}});
  RunScript({Page("progress", "FALSE"), Apply()});
  EXPECT_EQ(h.Value("VORN_thProgress"), "250");
  EXPECT_EQ(h.Value("VORN_thMax"), "1000");
  EXPECT_EQ(h.Value("VORN_thProgressText"), "Copying new files");
}

TEST_F(ApplyChangesTest, TheHandoffFileIsWrittenForTheInstallerAndRemovedAfterIt) {
  const std::string handoff = std::string(R"(C:\Documents and Settings\User\Local Settings\Temp\)") + kProduct;
  // Left by a run that crashed: replaced.
  h.machine.files.WriteText(handoff, "stale\r\nlines\r\n");
  std::string during;
  // The file is read during the transaction because it is deleted afterwards.
  Installer().duringTransaction = [&] { during = h.machine.files.ReadText(handoff); };
  RunScript({SetVar("ALLUSERS", "FALSE"), SetVar("MYNOTE", "$TEMPDIR$note"), InstallFiles(kFiles), Apply()});
  // Each entry is the name, the value and "$ex", each on its own CRLF line. SourceDir and
  // MEDIAPACKAGEPATH come first, followed by the switches and the script variables, whose values
  // are expanded ($TEMPDIR$ gives C:\Temp\).
  EXPECT_TRUE(during.starts_with("SourceDir\r\nC:\\Setup\\data\\\r\n$ex\r\nMEDIAPACKAGEPATH\r\n\\Setup\\\r\n$ex\r\n"))
      << during;
  EXPECT_NE(during.find(std::string("\r\nA") + kFiles + "\r\nTRUE\r\n$ex\r\n"), std::string::npos);
  EXPECT_NE(during.find("\r\nMYNOTE\r\nC:\\Temp\\note\r\n$ex\r\n"), std::string::npos);
  EXPECT_EQ(during.find("\r\nALLUSERS\r\n"), std::string::npos) << "the installer's own names stay out";
  EXPECT_EQ(during.find("stale"), std::string::npos);
  EXPECT_FALSE(h.machine.files.FileExists(handoff));
}

TEST_F(ApplyChangesTest, OnlyThisProductsTemporaryPackagesAreCleanedUp) {
  // Of the two TempPackages values, only the one named after this product's cached package goes;
  // the other product's entry stays.
  const platform::RegistryKey key{platform::RegistryRoot::LocalMachine,
                                  R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Installer\TempPackages)"};
  auto& registry = h.machine.registry;
  registry.WriteValue(key, std::string(R"(C:\WINDOWS\Installer\)") + kProduct + ".msi", platform::RegistryValue::Dword(1));
  registry.WriteValue(key, R"(C:\WINDOWS\Installer\{99999999-2222-4333-8444-555555555555}.msi)",
                      platform::RegistryValue::Dword(1));
  RunScript({Apply()});
  EXPECT_EQ(*registry.ValueNames(key),
            std::vector<std::string>{R"(C:\WINDOWS\Installer\{99999999-2222-4333-8444-555555555555}.msi)"});
}

TEST_F(ApplyChangesTest, ANewInstanceRenewsTheComponentsOnceAndTakesItsNewCodes) {
  std::vector<std::string> idsAtCall;
  Installer().duringTransaction = [&] {
    // Two components over two Apply calls give four ids: [0] and [1] from the first call, [2] and
    // [3] from the second.
    for (const auto& row : Package().tables.at("Component").rows) idsAtCall.push_back(row[1]);
  };
  RunScript({SetVar("NEWINSTANCE", "TRUE"), {"Transform Instance", {}}, Apply(), Apply()});
  ASSERT_EQ(idsAtCall.size(), 4u);
  EXPECT_NE(idsAtCall[0], "{00000000-0000-4000-8000-000000000000}");
  EXPECT_NE(idsAtCall[0], idsAtCall[1]);
  EXPECT_EQ(idsAtCall[0], idsAtCall[2]) << "renewed once per process";
  EXPECT_EQ(idsAtCall[1], idsAtCall[3]);
  // The renewed product code and revision reach both the package and the PRODUCTCODE and
  // REVISIONCODE variables.
  EXPECT_EQ(Property("ProductCode"), h.Value("PRODUCTCODE"));
  EXPECT_NE(h.Value("PRODUCTCODE"), kProduct);
  EXPECT_EQ(std::get<std::string>(Package().summary.at(platform::summary_property::kRevisionNumber)),
            h.Value("REVISIONCODE"));
}

TEST_F(ApplyChangesTest, ADamagedOrMissingPackageEndsAsAnErrorWithTheSystemsText) {
  for (bool damaged : {true, false}) {
    ApplyRun run;
    if (damaged) {
      sim::SimPackage broken;
      broken.damaged = true;
      run.h.machine.installer.AddPackage(kPackage, broken);
    } else {
      run.h.machine.installer.AddPackage(R"(C:\Elsewhere\setup.msi)", TestPackage());
      // The installer is then replaced by an empty one, so no package is found at kPackage.
      run.h.machine.installer = sim::SimInstaller{};
    }
    run.RunScript({Apply()});
    EXPECT_EQ(run.h.Value("RESULT"), "ERROR") << damaged;
    EXPECT_TRUE(run.h.Value("LASTERROR").starts_with("This installation package could not be opened")) << damaged;
    // The system's text is kept but its final period is dropped.
    EXPECT_FALSE(run.h.Value("LASTERROR").ends_with(".")) << damaged;
  }
}

TEST_F(ApplyChangesTest, AMaintenanceRunWithoutItsSourcesAsksForThem) {
  struct Case {
    bool silent;
    std::deque<std::optional<std::string>> choices;
    const char* result;
    const char* srcdir;  // in the command line; empty when no transaction ran
  } cases[] = {
      {false, {R"(E:\)", R"(F:\Original)"}, "COMPLETE", R"(SRCDIR=F:\Original\data\ )"},
      {false, {std::nullopt}, "CANCEL", ""},
      {true, {R"(F:\Original)"}, "CANCEL", ""},
  };
  for (const Case& c : cases) {
    ApplyRun run;
    run.h.machine.files.WriteText(std::string(R"(F:\Original\data\)") + kProduct, "");
    run.h.machine.windows.user.folderChoices = c.choices;
    run.RunScript({SetVar("MAINTENANCE", "TRUE"), SetVar("SILENT", c.silent ? "TRUE" : "FALSE"), Apply()});
    EXPECT_EQ(run.h.Value("RESULT"), c.result) << c.result;
    // An empty srcdir means no transaction should have run.
    if (*c.srcdir) {
      EXPECT_NE(run.CommandLine().find(c.srcdir), std::string::npos) << run.CommandLine();
      EXPECT_EQ(run.h.machine.windows.folderChooserTitles.at(0),
                "Please locate your original setup sources to continue operation");
    } else {
      EXPECT_TRUE(run.h.machine.installer.Calls().empty());
      EXPECT_EQ(run.h.Value("LASTERROR"), "Original setup sources required to complete operation, sources not found");
    }
  }
}

TEST_F(ApplyChangesTest, Windows98RemovesThroughThePackagesInstallAction) {
  ApplyRun run(sim::OsProfile::Windows98());
  run.h.machine.installer.AddProduct(kProduct, {});
  // On this profile the properties go in as pairs with installAction set, not as a command line.
  // ALLUSERS TRUE arrives as "1", and none of the ARP properties seen on XP appear.
  run.h.machine.installer.Script({{}, 0, true});
  run.RunScript({SetVar("ALLUSERS", "TRUE"), {"Apply Changes", {"", "RESULT", "FALSE", "TRUE"}}});
  ASSERT_EQ(run.h.machine.installer.Calls().size(), 1u);
  const auto& call = run.h.machine.installer.Calls()[0];
  EXPECT_TRUE(call.installAction);
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(call.properties, (Pairs{{"ALLUSERS", "1"},
                                    {"REMOVE", "ALL"},
                                    {"SRCDIR", R"(C:\Setup\data\)"},
                                    {"SOURCELIST", R"(C:\Setup\data\;C:\Temp\zev1\)"},
                                    {"MEDIAPACKAGEPATH", R"(\Setup\)"},
                                    {"REBOOT", "R"}}));
  EXPECT_EQ(run.h.Value("RESULT"), "REBOOT");
  EXPECT_EQ(run.h.machine.installer.QueryProductState(kProduct), platform::install_state::kUnknown);
}

TEST_F(ApplyChangesTest, TheSetupLogGetsTheTransactionsSectionBeforeTheInstallersLog) {
  RunScript({SetVar("LOGGED", R"(C:\Logs\setup.log)"), SetVar("TITLE", "TX880"), SetVar("VORNLOGO", "TRUE"), Apply()});
  ASSERT_EQ(Installer().Calls().size(), 1u);
  EXPECT_EQ(Installer().Calls()[0].logPath, R"(C:\Logs\setup.log)");
  std::string log;
  // NUL bytes are dropped from the file's text before it is searched.
  for (char c : h.machine.files.ReadText(R"(C:\Logs\setup.log)"))
    if (c != '\0') log += c;
  const std::size_t section = log.find("=== TX880: Applying Changes @");
  ASSERT_NE(section, std::string::npos) << log;
  // The database, GUID and directory block is searched for only from the section header on, so it
  // must come after it.
  EXPECT_NE(log.find("*** MSI Database ***\r\nC:\\Temp\\zev1\\setup.msi\r\n*** GUID ***\r\n" + std::string(kProduct) +
                         "\r\n*** Data Directory ***\r\nC:\\Setup\\data\\\r\n*** Media Directory ***\r\n\\Setup\\\r\n"
                         "*** MSI Directory ***\r\nC:\\Temp\\zev1\\\r\n\r\n",
                     section),
            std::string::npos)
      << log;
}

}  // namespace
}  // namespace zev::install

namespace zev::install {
namespace {

// The uninstall key is named after the package's ProductName, and the cache folder after the
// revision code.
TEST_F(ApplyChangesTest, AnInstallationIsKeptAndRegisteredAndARemovalTakesAllOfItAway) {
  auto& files = h.machine.files;
  auto& registry = h.machine.registry;
  files.WriteText(R"(C:\Setup\setup.exe)", "program");
  files.WriteText(R"(C:\Setup\setup.msi)", "package");
  const std::string cache = EngineCacheLocations(h.machine.platform).Root(true) + kRevision + "\\";
  const platform::RegistryKey arp{platform::RegistryRoot::LocalMachine, std::string(kUninstallKey) + "TX880 Test"};
  const platform::RegistryKey identity{platform::RegistryRoot::LocalMachine, std::string(kIdentCacheKey) + kProduct};

  // A failed transaction keeps nothing.
  Script(1603);
  RunScript({Apply()});
  EXPECT_EQ(h.Value("RESULT"), "ERROR");
  EXPECT_FALSE(files.FolderExists(cache));
  EXPECT_FALSE(registry.KeyExists(arp));

  // Only a successful transaction copies setup.exe into the cache, writes setup.par, registers an
  // uninstall command that points at the cached program, and records the cache folder under the
  // identity key.
  RunScript({InstallFiles(kFiles), Apply()});
  EXPECT_EQ(h.Value("RESULT"), "COMPLETE");
  EXPECT_EQ(files.ReadText(cache + "setup.exe"), "program");
  EXPECT_TRUE(files.FileExists(cache + "setup.par"));
  ASSERT_TRUE(registry.KeyExists(arp));
  EXPECT_EQ(registry.ReadValue(arp, "UninstallString")->text, "\"" + cache + "setup.exe\" REMOVE=TRUE MODIFY=FALSE");
  EXPECT_EQ(registry.ReadValue(identity, "")->text, cache);

  // The same key under the user's hive goes too.
  platform::RegistryKey userArp = arp;
  userArp.root = platform::RegistryRoot::CurrentUser;
  registry.CreateKey(userArp);
  // As in the mode test, the product file in the data folder lets the removal find its sources.
  // The removal then clears the cache, both hives' uninstall keys, the identity key and the
  // product.
  files.WriteText(std::string(R"(C:\Setup\data\)") + kProduct, "");
  RunScript({SetVar("DATADIR", R"(C:\Setup\data\)"), Apply("remove")});
  EXPECT_EQ(h.Value("RESULT"), "COMPLETE");
  EXPECT_FALSE(files.FolderExists(cache));
  EXPECT_FALSE(registry.KeyExists(arp));
  EXPECT_FALSE(registry.KeyExists(userArp));
  EXPECT_FALSE(registry.KeyExists(identity));
  EXPECT_EQ(Installer().QueryProductState(kProduct), platform::install_state::kUnknown);
}

}  // namespace
}  // namespace zev::install
