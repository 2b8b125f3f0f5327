/*
 * Tests the system-information script commands on a simulated machine. Each test builds a fresh
 * CommandHarness, seeds its files or facts, runs a short script and reads back one or more
 * variables. Find All Files is checked for result order, quoting, masks and its progress counters.
 * The second group covers the environment, file version, disk space, process, service and
 * temporary file commands, and calls ParseVersionText directly. No state carries over between
 * cases because every case gets its own harness.
 */
#include "setup/commands/system_info_commands.h"

#include <gtest/gtest.h>

#include "command_harness.h"
#include "setup/commands/file_version_text.h"

namespace zev {
namespace {

using testing::CommandHarness;

// C:\d holds files, a sub-folder tree and an empty folder; the simulated disk lists names in
// NTFS order.
void MakeTree(sim::SimFileSystem& files) {
  // Files sit at the top level, in s and in s\t, so a recursive search goes two levels deep; with
  // C:\d itself that makes four folders to visit.
  for (const char* file : {R"(C:\d\a.txt)", R"(C:\d\b.log)", R"(C:\d\c d.txt)", R"(C:\d\noext)",
                           R"(C:\d\s\x.txt)", R"(C:\d\s\z.log)", R"(C:\d\s\t\y.txt)"})
    files.WriteText(file, "x");
  // u holds no files, so it shows up only when folders are listed, which proves an empty folder is
  // still reported.
  files.CreateFolders(R"(C:\d\u)");
}

// Found paths are joined with '|', and a path containing a space is wrapped in double quotes. A
// folder's contents come before the folder and before its parent's own files, for example
// s\t\y.txt, then s\t, then s\x.txt, then s. The mask "*." matches only names without an
// extension, and a bare folder path with no mask finds nothing.
TEST(FindAllFilesTest, FoldersFollowTheirContentsAndPathsAreQuotedWhereNeeded) {
  struct Case {
    const char* mask;
    const char* recurse;
    const char* folders;
    const char* found;
  } cases[] = {
      {R"(C:\d\*.txt)", "TRUE", "TRUE",
       R"(C:\d\s\t\y.txt|C:\d\s\t|C:\d\s\x.txt|C:\d\s|C:\d\u|C:\d\a.txt|"C:\d\c d.txt")"},
      {R"(C:\d\*.txt)", "FALSE", "TRUE", R"(C:\d\a.txt|"C:\d\c d.txt")"},
      {R"(C:\d\*.log)", "TRUE", "FALSE", R"(C:\d\s\z.log|C:\d\b.log)"},
      {R"(C:\d\*.*)", "FALSE", "FALSE", R"(C:\d\a.txt|C:\d\b.log|"C:\d\c d.txt"|C:\d\noext)"},
      {R"(C:\d\?.txt)", "FALSE", "FALSE", R"(C:\d\a.txt)"},
      {R"(C:\d\*.)", "FALSE", "FALSE", R"(C:\d\noext)"},
      {R"($HERE$\*.log)", "FALSE", "FALSE", R"(C:\d\b.log)"},
      {R"(C:\missing\*.*)", "TRUE", "TRUE", ""},
      {R"(C:\d\)", "TRUE", "FALSE", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    CommandHarness h;
    MakeTree(h.machine.files);
    // The result name is written as the reference $FOUND$ and the value still lands in FOUND. HERE
    // ends in a backslash, yet "$HERE$\*.log" gives C:\d\b.log, so the doubled backslash
    // collapses.
    h.Run({testing::SetVar("HERE", R"(C:\d\)"), {"Find All Files", {c.mask, c.recurse, c.folders, "$FOUND$"}}});
    ASSERT_FALSE(h.RuntimeErrorShown());
    EXPECT_EQ(h.Value("FOUND"), c.found);
  }
}

// VORN_thProgress gets one step per folder visited, and VORN_thMax is set to 100. A progress text
// set beforehand must come through unchanged.
TEST(FindAllFilesTest, ReportsOneProgressStepPerFolderAndLeavesTheTextAlone) {
  CommandHarness h;
  MakeTree(h.machine.files);
  h.Run({testing::SetVar("VORN_thProgressText", "Searching"), {"Find All Files", {R"(C:\d\*.*)", "TRUE", "FALSE", "FOUND"}}});
  EXPECT_EQ(h.Value("VORN_thProgress"), "4") << "C:\\d, s, s\\t and u";
  EXPECT_EQ(h.Value("VORN_thMax"), "100");
  EXPECT_EQ(h.Value("VORN_thProgressText"), "Searching");
}

// 101 sub-folders plus C:\many make 102 steps. The counter runs 1 to 100, wraps to 0 on step 101
// and ends at 1. f1000 was created first and sorts first, so it heads the result.
TEST(FindAllFilesTest, TheStepsGoRoundAfterAHundredFolders) {
  CommandHarness h;
  for (int i = 0; i < 101; ++i) h.machine.files.CreateFolders(R"(C:\many\f)" + std::to_string(1000 + i));
  h.Run({{"Find All Files", {R"(C:\many\*.*)", "TRUE", "TRUE", "FOUND"}}});
  EXPECT_EQ(h.Value("VORN_thProgress"), "1") << "102 folders: 1 to 100, 0, 1";
  EXPECT_EQ(h.Value("FOUND").substr(0, 14), R"(C:\many\f1000|)");
}

}  // namespace
}  // namespace zev

namespace zev {
namespace {

using testing::CommandHarness;

// One command on a fresh simulated machine prepared by `prepare`; the named variable after it.
std::string ResultOf(const ScriptCommand& command, const std::string& variable,
                     const std::function<void(CommandHarness&)>& prepare = {}) {
  CommandHarness h;
  // Preparation runs before the script so that the facts are in place when the command reads them.
  if (prepare) prepare(h);
  h.Run({command});
  // EXPECT rather than ASSERT, so the value is still returned and the failure message names the
  // command.
  EXPECT_FALSE(h.RuntimeErrorShown()) << command.name;
  return h.Value(variable);
}

TEST(SystemFactsCommandsTest, EachCommandAnswersFromTheMachine) {
  // The keys are upper-cased while the scripts write C:\App\new.dll, so these cases pass only if
  // the path lookup ignores letter case. WIDE.DLL's third part, 65535, beats 9999 as a number even
  // though "6" sorts before "9" as text.
  const auto versions = [](CommandHarness& h) {
    h.machine.facts.fileVersions[R"(C:\APP\NEW.DLL)"] = {5, 1, 0, 1};
    h.machine.facts.fileVersions[R"(C:\APP\SAME.DLL)"] = {5, 1, 0, 0};
    h.machine.facts.fileVersions[R"(C:\APP\WIDE.DLL)"] = {2, 0, 65535, 7};
  };
  const auto services = [](CommandHarness& h) {
    // The cases expect 4 to read as RUNNING and 7 as PAUSED; 9, which the command does not name,
    // reads as NOTINSTALLED, the same as an absent service.
    h.machine.facts.services = {{"AUDIOSRV", 4}, {"SPOOLER", 7}, {"ODD", 9}};
  };
  const auto disks = [](CommandHarness& h) {
    h.machine.files.CreateFolders(R"(C:\Data)");
    h.machine.files.CreateFolders(R"(E:\Media)");
    // Only drive C gets figures. E:\Media exists but its volume has no entry, so it answers 0, as
    // a missing folder on C does.
    h.machine.facts.disks['C'] = {.freeToCaller = 5'000'000'000ull, .total = 80'000'000'000ull};
  };
  struct Case {
    const char* what;
    ScriptCommand command;
    const char* variable;
    const char* expected;
    std::function<void(CommandHarness&)> prepare;
  } cases[] = {
      {"a defined environment variable", {"Get Environment", {"OS", "$ENV$"}}, "ENV", "Windows_NT"},
      {"an undefined one comes back in percent signs", {"Get Environment", {"NO_SUCH", "ENV"}}, "ENV", "%NO_SUCH%"},
      {"Internet Explorer's library", {"Get File Version", {R"(C:\WINDOWS\system32\shdocvw.dll)", "VER"}}, "VER", "6.0.2900.2180"},
      {"a file without a version", {"Get File Version", {R"(C:\nothing.txt)", "VER"}}, "VER", "0.0.0.0"},
      {"newer than a short version text", {"Check File Version", {"NEWER", R"(C:\App\new.dll)", "FALSE", "", "5.1"}}, "NEWER", "TRUE", versions},
      {"equal is not newer", {"Check File Version", {"NEWER", R"(C:\App\same.dll)", "FALSE", "", "5.1.0.0"}}, "NEWER", "FALSE", versions},
      {"no version is never newer", {"Check File Version", {"NEWER", R"(C:\App\none.dll)", "FALSE", "", "1.0"}}, "NEWER", "FALSE", versions},
      {"against a second file", {"Check File Version", {"NEWER", R"(C:\App\new.dll)", "TRUE", R"(C:\App\same.dll)", ""}}, "NEWER", "TRUE", versions},
      {"parts compare as numbers", {"Check File Version", {"NEWER", R"(C:\App\wide.dll)", "FALSE", "", "2.0.9999"}}, "NEWER", "TRUE", versions},
      {"free bytes for the user", {"Check Disk Space", {"$SPACE$", R"(C:\Data)", "TRUE"}}, "SPACE", "5000000000", disks},
      {"the volume's size", {"Check Disk Space", {"SPACE", R"(C:\Data)", "FALSE"}}, "SPACE", "80000000000", disks},
      {"a volume that cannot be asked", {"Check Disk Space", {"SPACE", R"(E:\Media)", "TRUE"}}, "SPACE", "0", disks},
      {"a missing folder", {"Check Disk Space", {"SPACE", R"(C:\Missing)", "TRUE"}}, "SPACE", "0", disks},
      {"the setup program runs", {"Check Process", {"SETUP.EXE", "RUNS"}}, "RUNS", "TRUE"},
      {"another program does not", {"Check Process", {"notepad.exe", "RUNS"}}, "RUNS", "FALSE"},
      {"a running service", {"Check Service", {"AudioSrv", "", "STATE"}}, "STATE", "RUNNING", services},
      {"a paused one", {"Check Service", {"Spooler", "", "STATE"}}, "STATE", "PAUSED", services},
      {"an unknown state", {"Check Service", {"Odd", "", "STATE"}}, "STATE", "NOTINSTALLED", services},
      {"a missing service", {"Check Service", {"Nothing", "", "STATE"}}, "STATE", "NOTINSTALLED", services},
      {"another computer", {"Check Service", {"AudioSrv", "ELSEWHERE", "STATE"}}, "STATE", "NOTINSTALLED", services},
  };
  for (const Case& c : cases) EXPECT_EQ(ResultOf(c.command, c.variable, c.prepare), c.expected) << c.what;
}

TEST(SystemFactsCommandsTest, TheWholeEnvironmentComesOneEntryPerLine) {
  CommandHarness h;
  h.machine.facts.environment = {"A=1", "PATH=C:\\x;C:\\y"};
  h.Run({{"Get Environment", {"", "ALL"}}});
  // Entries are joined with the literal text $NEWLINE$, not with a line break.
  EXPECT_EQ(h.Value("ALL"), "A=1$NEWLINE$PATH=C:\\x;C:\\y");
}

TEST(SystemFactsCommandsTest, ATemporaryFileIsNewAndEmptyEachTime) {
  CommandHarness h;
  // The temporary folder must exist before the command can create a file in it.
  h.machine.files.CreateFolders(h.state.tempDir);
  h.Run({{"Get Temporary File", {"FIRST"}}, {"Get Temporary File", {"$SECOND$"}}});
  const std::string first = h.Value("FIRST"), second = h.Value("SECOND");
  EXPECT_TRUE(first.starts_with(R"(C:\Temp\zev)")) << first;
  EXPECT_TRUE(first.ends_with(".tmp")) << first;
  // Two calls must give different names, and both files must exist and be empty.
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) EXPECT_EQ(h.machine.files.ReadText(path), "") << path;
}

// Missing parts read as 0 and a fifth part is dropped. Reading stops at text that is not a number,
// so "7.0 beta" gives 7.0.0.0. A part too large for 32 bits is clamped to 4294967295.
TEST(SystemFactsCommandsTest, VersionTextsReadAsFourNumbers) {
  struct Case {
    const char* text;
    VersionNumbers numbers;
  } cases[] = {
      {"5.1", {5, 1, 0, 0}},
      {"2.0.0.5", {2, 0, 0, 5}},
      {"1.2.3.4.5", {1, 2, 3, 4}},
      {"7.0 beta", {7, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
      {"99999999999.1", {4294967295u, 1, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseVersionText(c.text), c.numbers) << c.text;
}

}  // namespace
}  // namespace zev
