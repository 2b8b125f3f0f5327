/*
 * Tests Startup::Run against a simulated machine. Start-up reads the script text appended to the
 * program image, then extracts the resource archive and copies the installer database into a
 * numbered support folder under temp. It shows a splash window and a preparation window, preloads
 * dialogs, and hands the script to a ScriptHost. After the run it frees the script and removes the
 * support folder, logging each step as nested tags. RecordingScript stands in for the engine and
 * takes a snapshot of the process state and the windows when RunScript is called. StartupTest's
 * constructor builds a working layout. Failure tests break one file and check the exit code, where
 * the log stops, the message box and the cleanup.
 */
#include "setup/core/text_lines.h"
#include "setup/startup/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "setup/platform/error.h"
#include "setup/platform/sim/sim_machine.h"
#include "setup/platform/text_util.h"
#include "setup/core/language_file.h"
#include "setup/startup/startup_forms.h"
#include "setup/ui/bitmap_file.h"
#include "support/pe_image.h"
#include "support/temp_folder.h"
#include "zip_writer.h"

namespace zev {
namespace {

using Lines = std::vector<std::string>;

// A resource archive of stored entries, so a test can find an entry's bytes in it.
std::string ResourceArchive(const std::vector<std::pair<std::string, std::string>>& files) {
  // Entries are stored uncompressed so their bytes appear as they are in the archive, which lets a
  // test find and alter one.
  std::vector<zevtest::TestEntry> entries;
  for (const auto& [name, data] : files)
    entries.push_back({.name = name, .data = data, .method = zevtest::Method::Stored});
  return zevtest::BuildZip(entries);
}

// The whole log of a successful run. A failing step leaves its opening tag as the last line, with
// no closing tags after it.
const Lines kGoodRunLog = {
    "<Kestrix>",
    "  <SetupSplash>",
    "    <StubSize>",
    "    </StubSize>",
    "    <StubData>",
    "    </StubData>",
    "    <GlobalLists>",
    "    </GlobalLists>",
    "    <SupportDir>",
    "    </SupportDir>",
    "    <ExtractArchive>",
    "    </ExtractArchive>",
    "    <ExtractResource>",
    "    </ExtractResource>",
    "    <ResourcePath>",
    "    </ResourcePath>",
    "    <Dialogs>",
    "    </Dialogs>",
    "  </SetupSplash>",
    "  <RunScript>",
    "  </RunScript>",
    "  <Free>",
    "  </Free>",
    "  <CachedSupportDir>",
    "  </CachedSupportDir>",
    "</Kestrix>",
};

// Lines up to and including the given one.
Lines LogUpTo(const std::string& last) {
  // Stops at the first line equal to `last`. If no line matches, the whole log is returned.
  Lines lines;
  for (const auto& line : kGoodRunLog) {
    lines.push_back(line);
    if (line == last) break;
  }
  return lines;
}

// The newest window of the form on the simulated screen.
const sim::SimWindowRecord& Window(const sim::SimMachine& machine, const char* form) {
  // Throws instead of returning null, so a missing window fails the test with its form name.
  const sim::SimWindowRecord* window = machine.windows.Find(form);
  if (!window) throw std::runtime_error(std::string("no window ") + form + " was made");
  return *window;
}

bool AllWindowsGone(const sim::SimMachine& machine) {
  // True as well when no window was ever made.
  return std::ranges::all_of(machine.windows.windows, &sim::SimWindowRecord::destroyed);
}

// Position of the first event of that text in the simulated screen's record.
std::ptrdiff_t EventAt(const sim::SimMachine& machine, const std::string& event) {
  // Only the first occurrence counts, so order checks compare when each event first happened.
  const auto& events = machine.windows.events;
  auto found = std::find(events.begin(), events.end(), event);
  if (found == events.end()) throw std::runtime_error("no event " + event);
  return found - events.begin();
}

// Records what start-up asked of the script engine and what the machine looked like then.
class RecordingScript : public ScriptHost {
 public:
  // The process is held by reference so RunScript can read the state start-up prepared at the
  // moment it is called.
  RecordingScript(sim::SimMachine& machine, SetupProcess& process) : process(process), machine_(machine) {}

  SetupProcess& process;
  std::string scriptText;
  std::vector<DialogCommand> dialogs;
  std::vector<std::pair<std::string, std::string>> loadedDialogs;
  std::string poolFolder;
  ProcessState stateAtRun;
  bool windowsClosedAtRun = false;
  bool ran = false;
  bool freed = false;
  // When not empty, RunScript throws an Error with this text in place of finishing.
  std::string failWith;
  // Written into the process state, which the tests expect Run to return as its exit code.
  int exitCode = 0;

  void ReadScriptLists(const std::string& path) override { scriptText = machine_.files.ReadText(path); }
  std::vector<DialogCommand> DialogCommands() override { return dialogs; }
  void InitDialogPool(const std::string& folder) override { poolFolder = folder; }
  void LoadDialog(const std::string& file, const std::string& key) override {
    loadedDialogs.emplace_back(file, key);
  }
  void RunScript() override {
    ProcessState& state = process.state;
    ran = true;
    // The copy is taken before the exit code is written, so stateAtRun shows only what start-up
    // set up.
    stateAtRun = state;
    windowsClosedAtRun = AllWindowsGone(machine_);
    // Throws before the exit code is set, as an engine failing mid-run would.
    if (!failWith.empty()) throw Error(failWith);
    state.exitCode = exitCode;
  }
  void FreeScriptLists() override { freed = true; }

 private:
  sim::SimMachine& machine_;
};

class StartupTest : public ::testing::Test {
 protected:
  // The log switch comes first so every test gets a log unless it changes the command line. The
  // resource archive holds one dialog form and one text file.
  StartupTest() {
    machine.system.executablePath = R"(C:\Setup\setup.exe)";
    CommandLine("/l=C:\\Logs\\setup.log");
    WriteProgram("script text\r\n$\r\n");
    machine.files.WriteText(R"(C:\Setup\setup.res)",
                            ResourceArchive({{"Welcome.dfm", "object Welcome: TForm end"},
                                                {"licence.txt", "licence"}}));
    machine.files.WriteText(R"(C:\Setup\setup.msi)", "database");
  }

  void CommandLine(const std::string& arguments) {
    machine.system.commandLine = "\"C:\\Setup\\setup.exe\" " + arguments;
  }
  // The text after the PE image is what start-up reads as the script.
  void WriteProgram(const std::string& appended) {
    machine.files.WriteText(R"(C:\Setup\setup.exe)", testing::PeImage({{0x400, 0x600}}) + appended);
  }

  int Run() {
    // A new Startup is made for each call, so a test may call Run more than once on the same
    // machine.
    Startup startup(machine.platform, process, script);
    return startup.Run();
  }

  Lines LogLines() {
    // The log is written in two-byte units, low byte first. The tests use only ASCII, so each
    // second byte must be zero and is dropped before the text is split into lines.
    std::string bytes = machine.files.ReadText(R"(C:\Logs\setup.log)");
    EXPECT_EQ(bytes.size() % 2, 0u);
    std::string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      EXPECT_EQ(bytes[i + 1], '\0') << "non-ASCII unit at " << i;
      text += bytes[i];
    }
    EXPECT_TRUE(text.empty() || text.ends_with("\r\n"));
    Lines lines = SplitLines(text);
    return lines;
  }

  // With a trailing backslash, as the process state holds folder paths.
  std::string Temp() { return WithTrailingBackslash(machine.system.Profile().tempFolder); }

  // Members are set up in declaration order, so the host folder exists before the machine uses it,
  // and the machine exists before the process and script that refer to it.
  testing::TempFolder host;
  sim::SimMachine machine{host.path()};
  SetupProcess process{machine.files, machine.system};
  RecordingScript script{machine, process};
};

TEST_F(StartupTest, GoodLayoutRunsTheScriptAndCleansUp) {
  machine.files.SetNormalAttributes(R"(C:\Setup\setup.msi)");
  // The source database is read-only on the host, and the run must still succeed.
  std::filesystem::permissions(machine.files.HostPath(R"(C:\Setup\setup.msi)"),
                               std::filesystem::perms::owner_read);
  script.exitCode = 0;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(LogLines(), kGoodRunLog);

  EXPECT_EQ(script.scriptText, "script text\r\n$\r\n");
  // The script text went through a temporary file, which must be gone afterwards.
  EXPECT_FALSE(machine.files.FileExists(Temp() + "zev.tmp"));
  EXPECT_TRUE(script.ran);
  EXPECT_TRUE(script.freed);
  EXPECT_TRUE(script.windowsClosedAtRun);

  const ProcessState& state = script.stateAtRun;
  EXPECT_EQ(state.exeDir, R"(C:\Setup\)");
  EXPECT_EQ(state.exeBaseName, "setup");
  EXPECT_EQ(state.tempDir, Temp());
  EXPECT_EQ(state.supportDir, Temp() + "zev1\\");
  EXPECT_EQ(state.dataDir, R"(C:\Setup\data\)");
  EXPECT_EQ(state.resourceArchivePath, R"(C:\Setup\setup.res)");
  // The log path from the command line is held in lower case.
  EXPECT_EQ(state.CommandLine().logPath, R"(c:\logs\setup.log)");
  EXPECT_EQ(script.poolFolder, state.supportDir);

  // The support folder was filled for the run and is gone after it.
  EXPECT_FALSE(machine.files.FolderExists(state.supportDir));
  EXPECT_TRUE(machine.files.FolderExists(Temp()));
  // The process must be pinned to the first processor.
  EXPECT_TRUE(machine.system.pinnedToFirstProcessor);
  EXPECT_TRUE(machine.windows.messageBoxes.empty());
}

TEST_F(StartupTest, SupportFolderHoldsResourcesAndWritableDatabaseDuringTheRun) {
  // Overrides RunScript to look inside the support folder while it still exists. The machine
  // pointer is set after construction because the base keeps its own reference private.
  class Inspect : public RecordingScript {
   public:
    using RecordingScript::RecordingScript;
    sim::SimMachine* machine = nullptr;
    Lines seen;
    void RunScript() override {
      ProcessState& state = process.state;
      for (const auto& entry : machine->files.ListFolder(state.supportDir)) seen.push_back(entry.name);
      std::sort(seen.begin(), seen.end());
      auto perms = std::filesystem::status(machine->files.HostPath(state.supportDir + "setup.msi")).permissions();
      // The copy must be writable even though the source database was read-only.
      EXPECT_NE(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);
    }
  } inspect(machine, process);
  inspect.machine = &machine;
  std::filesystem::permissions(machine.files.HostPath(R"(C:\Setup\setup.msi)"),
                               std::filesystem::perms::owner_read);
  Startup startup(machine.platform, process, inspect);
  EXPECT_EQ(startup.Run(), 0);
  // Sorted names: the two archive entries plus the copied database.
  EXPECT_EQ(inspect.seen, (Lines{"Welcome.dfm", "licence.txt", "setup.msi"}));
}

TEST_F(StartupTest, ScriptExitCodeIsTheProcessExitCode) {
  script.exitCode = 1603;
  EXPECT_EQ(Run(), 1603);
  // A non-zero script exit code still gives a complete log.
  EXPECT_EQ(LogLines().back(), "</Kestrix>");
}

// With no .msi and a .msp present, the patch is copied into the support folder and no database is.
TEST_F(StartupTest, PatchOnlyPackageCopiesThePatch) {
  machine.files.RemoveFile(R"(C:\Setup\setup.msi)");
  machine.files.WriteText(R"(C:\Setup\setup.msp)", "patch");
  class Inspect : public RecordingScript {
   public:
    using RecordingScript::RecordingScript;
    sim::SimMachine* machine = nullptr;
    bool patch = false, database = false;
    void RunScript() override {
      ProcessState& state = process.state;
      patch = machine->files.FileExists(state.supportDir + "setup.msp");
      database = machine->files.FileExists(state.supportDir + "setup.msi");
    }
  } inspect(machine, process);
  inspect.machine = &machine;
  Startup startup(machine.platform, process, inspect);
  EXPECT_EQ(startup.Run(), 0);
  EXPECT_TRUE(inspect.patch);
  EXPECT_FALSE(inspect.database);
}

// `damage` changes the good layout before Run. `lastLogLine` is where the log must end, and
// `supportFolderLeft` says whether the first numbered support folder is still on disk afterwards.
struct FailureCase {
  const char* name;
  std::function<void(sim::SimMachine&)> damage;
  int exitCode;
  const char* message;
  const char* lastLogLine;
  bool supportFolderLeft;
};

// Runs each test below once per FailureCase from the list further down.
class StartupFailureTest : public StartupTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartupFailureTest, EndsAtOnceWithItsCodeAndMessage) {
  const FailureCase& c = GetParam();
  c.damage(machine);

  EXPECT_EQ(Run(), c.exitCode);
  EXPECT_EQ(LogLines(), LogUpTo(c.lastLogLine));
  ASSERT_EQ(machine.windows.messageBoxes.size(), 1u);
  // The box has the wizard caption, an error icon and an OK button, and it is owned by the
  // preparation window.
  EXPECT_EQ(machine.windows.messageBoxes[0].text, c.message);
  EXPECT_EQ(machine.windows.messageBoxes[0].caption, "Kestrix Wizard");
  EXPECT_EQ(machine.windows.messageBoxes[0].owner, Window(machine, kPreparationForm).handle);
  EXPECT_EQ(machine.windows.messageBoxes[0].icon, platform::MessageIcon::Error);
  EXPECT_EQ(machine.windows.messageBoxes[0].buttons, platform::MessageButtons::Ok);
  // The box stands over the preparation window, which stays on screen while it is open.
  EXPECT_LT(EventAt(machine, "show SetupInit"), EventAt(machine, "message box Kestrix Wizard"));
  EXPECT_LT(EventAt(machine, "message box Kestrix Wizard"), EventAt(machine, "hide SetupInit"));
  EXPECT_TRUE(AllWindowsGone(machine));
  // A failure before the support folder is made leaves none behind. Later failures leave it in
  // place.
  EXPECT_EQ(machine.files.FolderExists(Temp() + "zev1"), c.supportFolderLeft);
  // A layout failure ends the run before the script is handed over.
  EXPECT_FALSE(script.ran);
}

// With /S the exit code is the same, but no window or box appears.
TEST_P(StartupFailureTest, SilentModeShowsNothing) {
  const FailureCase& c = GetParam();
  c.damage(machine);
  CommandLine("/S /l=C:\\Logs\\setup.log");
  EXPECT_EQ(Run(), c.exitCode);
  EXPECT_TRUE(machine.windows.messageBoxes.empty());
  EXPECT_TRUE(machine.windows.windows.empty());
}

// With /update no window is made, yet the message still appears, with no owner.
TEST_P(StartupFailureTest, UpdateSwitchShowsTheMessageWithoutOwner) {
  const FailureCase& c = GetParam();
  c.damage(machine);
  CommandLine("/update /l=C:\\Logs\\setup.log");
  EXPECT_EQ(Run(), c.exitCode);
  EXPECT_TRUE(machine.windows.windows.empty());
  ASSERT_EQ(machine.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(machine.windows.messageBoxes[0].owner, 0u);
}

// Each case breaks one file of the good layout: the program without appended text, the archive
// removed, the archive cut in half, one byte of a stored entry flipped, or the database removed.
// Each expects its own exit code, message and final log line.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StartupFailureTest,
    ::testing::Values(
        FailureCase{"NothingAppended",
                    [](sim::SimMachine& m) {
                      m.files.WriteText(R"(C:\Setup\setup.exe)", testing::PeImage({{0x400, 0x600}}));
                    },
                    13, "For internal use only", "    <StubSize>", false},
        FailureCase{"ResourceMissing",
                    [](sim::SimMachine& m) { m.files.RemoveFile(R"(C:\Setup\setup.res)"); }, 14,
                    "Setup resource not found", "    <ExtractArchive>", true},
        FailureCase{"ResourceDamaged",
                    [](sim::SimMachine& m) {
                      std::string zip = m.files.ReadText(R"(C:\Setup\setup.res)");
                      // Cutting the archive in half must fail as damage, not as a missing file.
                      m.files.WriteText(R"(C:\Setup\setup.res)", zip.substr(0, zip.size() / 2));
                    },
                    15, "Setup resource decompression failure", "    <ExtractArchive>", true},
        FailureCase{"ResourceEntryCorrupted",
                    [](sim::SimMachine& m) {
                      std::string zip = m.files.ReadText(R"(C:\Setup\setup.res)");
                      zip[zip.find("object Welcome")] ^= 0x20;  // the CRC no longer matches
                      m.files.WriteText(R"(C:\Setup\setup.res)", zip);
                    },
                    15, "Setup resource decompression failure", "    <ExtractArchive>", true},
        FailureCase{"DatabaseMissing",
                    [](sim::SimMachine& m) { m.files.RemoveFile(R"(C:\Setup\setup.msi)"); }, 16,
                    "Setup database not found", "    <ExtractResource>", true}),
    [](const auto& info) { return info.param.name; });

TEST_F(StartupTest, RuntimeErrorIsReportedWithoutOwnerAndCleanedUp) {
  // A failure inside RunScript gives exit code 11 and a box with no owner. The log jumps from the
  // opening RunScript tag to the cached support folder section, with no closing RunScript tag and
  // no Free section. The support folder is still removed.
  script.failWith = "Access violation at address 0040F00D";
  EXPECT_EQ(Run(), 11);
  ASSERT_EQ(machine.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(machine.windows.messageBoxes[0].text, "Runtime error in install: Access violation at address 0040F00D");
  EXPECT_EQ(machine.windows.messageBoxes[0].owner, 0u);
  Lines expected = LogUpTo("  <RunScript>");
  expected.insert(expected.end(), {"  <CachedSupportDir>", "  </CachedSupportDir>", "</Kestrix>"});
  EXPECT_EQ(LogLines(), expected);
  EXPECT_FALSE(machine.files.FolderExists(Temp() + "zev1"));
}

TEST_F(StartupTest, UnreadableProgramIsARuntimeError) {
  // The program file vanished after the loader mapped it.
  std::string image = machine.files.ReadText(R"(C:\Setup\setup.exe)");
  machine.files.WriteText(R"(C:\Setup\image.exe)", image);
  // The loader maps image.exe, but the path the program reads is missing.
  class MovedLibraries : public platform::Libraries {
   public:
    // Passes path loads through, but makes ProgramModule map the copy, so the image is loaded
    // while the path start-up reads from is gone.
    explicit MovedLibraries(sim::SimLibraries& real) : real_(real) {}
    std::unique_ptr<platform::LoadedModule> LoadFromPath(const std::string& p) override { return real_.LoadFromPath(p); }
    std::unique_ptr<platform::LoadedModule> ProgramModule() override { return real_.LoadFromPath(R"(C:\Setup\image.exe)"); }
   private:
    sim::SimLibraries& real_;
  } moved(machine.libraries);
  machine.files.RemoveFile(R"(C:\Setup\setup.exe)");
  // The same machine apart from the library loader.
  platform::Platform platform{machine.files,   machine.system,    machine.archives, moved,
                              machine.registry, machine.machine,   machine.facts,    machine.installer,
                              machine.loop,     machine.windows,   machine.processes};
  Startup startup(platform, process, script);
  // A failed read of the program file counts as a runtime error: exit code 11 and a closed log.
  EXPECT_EQ(startup.Run(), 11);
  ASSERT_EQ(machine.windows.messageBoxes.size(), 1u);
  EXPECT_TRUE(machine.windows.messageBoxes[0].text.starts_with("Runtime error in install: Cannot open file C:\\Setup\\setup.exe"))
      << machine.windows.messageBoxes[0].text;
  EXPECT_EQ(LogLines().back(), "</Kestrix>");
}

TEST_F(StartupTest, DialogsArePreloadedUnderTheirCommandIndex) {
  // Each pair is a command index and a dialog name. A dialog is loaded from "<name>.dfm" in the
  // support folder, keyed by its index in decimal.
  script.dialogs = {{0, "Welcome"}, {3, "Finish"}, {7, "Licence"}};
  EXPECT_EQ(Run(), 0);
  std::string support = Temp() + "zev1\\";
  EXPECT_EQ(script.loadedDialogs,
            (std::vector<std::pair<std::string, std::string>>{
                {support + "Welcome.dfm", "0"}, {support + "Finish.dfm", "3"}, {support + "Licence.dfm", "7"}}));
  const sim::SimWindowRecord& preparation = Window(machine, kPreparationForm);
  const ui::ControlState& progress = preparation.State(kPreparationProgress);
  EXPECT_EQ(progress.minimum, 0);
  // The bar's maximum equals the number of dialogs, here 3.
  EXPECT_EQ(progress.maximum, 3);
  EXPECT_EQ(progress.position, 3);  // starts at 1, then one step per dialog up to the end
  // Painted once when shown, at the start of the dialogs and after each of them.
  EXPECT_EQ(preparation.repaints, 1 + 1 + 3);
  EXPECT_TRUE(AllWindowsGone(machine));
}

// A complete bitmap file; a negative height stores the rows top-down.
std::string Bitmap(int width, int height) {
  // Every pixel has the same colour. For a negative height, the stored height field, at byte 22 of
  // a bitmap file, is overwritten with the negative value.
  std::string file = ui::WriteBitmapFile(
      width, std::abs(height), std::vector<std::uint32_t>(static_cast<std::size_t>(width * std::abs(height)), 0x336699));
  if (height < 0) std::memcpy(file.data() + 22, &height, sizeof(height));
  return file;
}

// The splash is centred: (1024 - 600) / 2 = 212 and (768 - 400) / 2 = 184. The 375 by 117
// preparation window goes to splash left plus half its width plus 50, and to splash top plus its
// height plus 25. It is then kept 25 from the right edge and 45 from the bottom. Example: y = 184
// + 400 + 25 = 609 is clamped to 768 - 45 - 117 = 606. With no usable bitmap it is centred.
TEST_F(StartupTest, WindowPlacement) {
  struct Case {
    platform::Size screen;
    std::optional<std::string> bitmap;
    std::optional<platform::Rect> splash;  // sized to the bitmap
    platform::Point preparationAt;
  } cases[] = {
      // Below the splash, then clamped to the bottom edge.
      {{1024, 768}, Bitmap(600, 400), platform::Rect{212, 184, 600, 400}, {562, 768 - 45 - 117}},
      {{1280, 1024}, Bitmap(600, -300), platform::Rect{340, 362, 600, 300}, {340 + 300 + 50, 362 + 300 + 25}},
      // Clamped to the right edge as well.
      {{800, 600}, Bitmap(600, 400), platform::Rect{100, 100, 600, 400}, {800 - 25 - 375, 600 - 45 - 117}},
      {{1024, 768}, std::nullopt, std::nullopt, {(1024 - 375) / 2, (768 - 117) / 2}},
      // A file that is no bitmap, or one cut short, is as good as none.
      {{1024, 768}, std::string("BM garbage"), std::nullopt, {(1024 - 375) / 2, (768 - 117) / 2}},
      {{1024, 768}, Bitmap(600, 400).substr(0, 5000), std::nullopt, {(1024 - 375) / 2, (768 - 117) / 2}},
  };
  for (const auto& c : cases) {
    // Each case gets a new machine in its own host subfolder with the same three files, so no
    // window or bitmap carries over between cases.
    sim::SimMachine fresh(host.path() / ("case" + std::to_string(&c - cases)));
    fresh.system.executablePath = machine.system.executablePath;
    fresh.system.commandLine = machine.system.commandLine;
    for (const char* file : {"setup.exe", "setup.res", "setup.msi"})
      fresh.files.WriteText(std::string(R"(C:\Setup\)") + file,
                            machine.files.ReadText(std::string(R"(C:\Setup\)") + file));
    // A bitmap file named after the program serves as the splash image.
    if (c.bitmap) fresh.files.WriteText(R"(C:\Setup\setup.bmp)", *c.bitmap);
    fresh.windows.screen = c.screen;
    SetupProcess freshProcess(fresh.files, fresh.system);
    RecordingScript none(fresh, freshProcess);
    Startup startup(fresh.platform, freshProcess, none);
    EXPECT_EQ(startup.Run(), 0);
    const std::string name = "case " + std::to_string(&c - cases);
    const sim::SimWindowRecord* splash = fresh.windows.Find(kSplashForm);
    ASSERT_EQ(splash != nullptr, c.splash.has_value()) << name;
    if (splash) {
      EXPECT_EQ(splash->State(kSplashForm).bounds, c.splash) << name;
      // The image fills the splash from its top-left corner.
      EXPECT_EQ(splash->State(kSplashImage).bounds, (platform::Rect{0, 0, c.splash->width, c.splash->height})) << name;
      EXPECT_GT(splash->repaints, 0) << name;
    }
    const sim::SimWindowRecord& preparation = Window(fresh, kPreparationForm);
    EXPECT_EQ(preparation.State(kPreparationForm).bounds->TopLeft(), c.preparationAt) << name;
    EXPECT_EQ(preparation.State(kPreparationForm).text, "Kestrix Wizard");
    EXPECT_EQ(preparation.State(kPreparationText).text,
              "Kestrix is preparing the Kestrix Wizard which will install this application. Please wait.");
    EXPECT_GT(preparation.repaints, 0) << name;
    // Shown before they are painted, and the splash before the preparation window.
    EXPECT_LT(EventAt(fresh, "show SetupInit"), EventAt(fresh, "repaint SetupInit")) << name;
    if (splash) {
      EXPECT_LT(EventAt(fresh, "show SetupSplash"), EventAt(fresh, "show SetupInit")) << name;
    }
  }
}

TEST_F(StartupTest, PreparationImageFollowsTheWindowsVersion) {
  struct Case {
    platform::OsVersion version;
    bool newStyle;
  } cases[] = {{{5, 0, 2195, true}, false}, {{5, 1, 2600, true}, true}, {{6, 0, 6002, true}, true},
               {{4, 10, 2222, false}, false}};
  for (const auto& c : cases) {
    // Run is repeated on one machine, and Window picks the newest preparation window each time.
    machine.system.Profile().version = c.version;
    EXPECT_EQ(Run(), 0);
    const sim::SimWindowRecord& preparation = Window(machine, kPreparationForm);
    EXPECT_EQ(preparation.State(kModernPicture).visible, c.newStyle) << c.version.major << "." << c.version.minor;
    EXPECT_EQ(preparation.State(kClassicPicture).visible, !c.newStyle) << c.version.major << "." << c.version.minor;
  }
}

TEST_F(StartupTest, LanguagePayloadOfTheArchiveLibraryTranslatesStartup) {
  std::string block;
  for (int n = 1; n <= 115; ++n) block += "Deutsch " + std::to_string(n) + "\r\n";
  machine.files.WriteText(R"(C:\Setup\zev.lib)", testing::PeImage({{0x400, 0x200}}) + block);
  machine.files.RemoveFile(R"(C:\Setup\setup.res)");
  EXPECT_EQ(Run(), 14);
  EXPECT_EQ(Window(machine, kPreparationForm).State(kPreparationForm).text, "Deutsch 23");
  EXPECT_EQ(machine.windows.messageBoxes.at(0).text, "Deutsch 2");
  // The language text is not left behind in temp.
  EXPECT_FALSE(machine.files.FileExists(Temp() + "lang.loc"));
}

TEST_F(StartupTest, ArchiveLibraryWithoutPayloadKeepsEnglish) {
  machine.files.WriteText(R"(C:\Setup\zev.lib)", testing::PeImage({{0x400, 0x200}}));
  machine.files.RemoveFile(R"(C:\Setup\setup.res)");
  EXPECT_EQ(Run(), 14);
  // Without appended lines, the English message stays.
  EXPECT_EQ(machine.windows.messageBoxes.at(0).text, "Setup resource not found");
  EXPECT_FALSE(machine.files.FileExists(Temp() + "lang.loc"));
}

TEST_F(StartupTest, MissingTempFolderIsCreatedAndNumberedFoldersSkipped) {
  machine.system.Profile().tempFolder = R"(C:\Fresh\Temp)";
  // A missing temp folder is created. The first number without an existing folder is used, here 2.
  // Folders that were already there are kept, and only the run's own folder is removed.
  machine.files.CreateFolders(R"(C:\Fresh\Temp\zev1)");
  machine.files.CreateFolders(R"(C:\Fresh\Temp\zev3)");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(script.stateAtRun.tempDir, R"(C:\Fresh\Temp\)");
  EXPECT_EQ(script.stateAtRun.supportDir, R"(C:\Fresh\Temp\zev2\)");
  EXPECT_TRUE(machine.files.FolderExists(R"(C:\Fresh\Temp\zev1)"));
  EXPECT_FALSE(machine.files.FolderExists(R"(C:\Fresh\Temp\zev2)"));
}

TEST_F(StartupTest, WithoutLogSwitchNoLogIsWritten) {
  // Without /l, no log and no log folder are made.
  CommandLine("");
  EXPECT_EQ(Run(), 0);
  EXPECT_FALSE(machine.files.FolderExists(R"(C:\Logs)"));
}

TEST_F(StartupTest, Windows9xLogIsAnsi) {
  // On this profile the log is single-byte text and starts directly with the first tag.
  machine.system.Profile() = sim::OsProfile::Windows98();
  EXPECT_EQ(Run(), 0);
  std::string text = machine.files.ReadText(R"(C:\Logs\setup.log)");
  EXPECT_TRUE(text.starts_with("<Kestrix>\r\n  <SetupSplash>\r\n"));
  EXPECT_TRUE(text.ends_with("</Kestrix>\r\n"));
}

}  // namespace
}  // namespace zev
