/*
 * Tests the program-starting commands through CommandHarness against simulated processes, files,
 * windows and accounts. Scripted programs return preset exit codes. The tests read the result
 * variable and the start records the simulator keeps: command line, folder, show command,
 * environment block and user. RunAsExitCode is tested on its own for the negative code each
 * failing step maps to. Window closing, library registration by file kind, and the
 * build-run-restore cycle of a light-mode setup are checked through the machine state left behind.
 */
#include "setup/commands/program_commands.h"

#include <gtest/gtest.h>

#include "command_harness.h"
#include "support/pe_image.h"

namespace zev {
namespace {

using platform::ProcessOutcome;
using testing::CommandHarness;
using testing::SetVar;
using Step = ProcessOutcome::Step;

ScriptCommand RunProgram(const std::string& program, const std::string& hidden, const std::string& arguments,
                         const std::string& wait) {
  // The parameters are program, hidden, arguments and wait, then the variable "CODE" that receives
  // the exit code.
  return {"Run Program", {program, hidden, arguments, wait, "CODE"}};
}

TEST(RunProgramTest, ExitCodeOfWhatTheShellOpened) {
  struct Case {
    const char* file;
    const char* wait;
    const char* code;
  } cases[] = {
      {R"(C:\Tools\three.exe)", "TRUE", "3"},
      {R"(C:\Tools\server.exe)", "TRUE", "7"},
      {R"(C:\Tools\server.exe)", "FALSE", "259"},  // still running
      {R"(C:\Docs\readme.txt)", "TRUE", "0"},      // a document
      {R"(C:\Tools\missing.exe)", "TRUE", "-1"},
      {R"(C:\Tools\negative.exe)", "TRUE", "-2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " wait " + c.wait);
    CommandHarness h;
    h.machine.processes.programs[R"(C:\Tools\three.exe)"] = {3};
    h.machine.processes.programs[R"(C:\Tools\server.exe)"] = {7, true};
    // 0xFFFFFFFE read as a signed 32-bit value is -2.
    h.machine.processes.programs[R"(C:\Tools\negative.exe)"] = {0xFFFFFFFEu};
    h.machine.files.WriteText(R"(C:\Docs\readme.txt)", "text");
    h.Run({RunProgram(c.file, "FALSE", "", c.wait)});
    EXPECT_FALSE(h.RuntimeErrorShown());
    EXPECT_EQ(h.Value("CODE"), c.code);
  }
}

TEST(RunProgramTest, TheShellGetsTheExpandedRequest) {
  CommandHarness h;
  h.machine.processes.programs[R"(C:\Tools\tool.exe)"] = {0};
  // After expansion the first path holds a doubled backslash, yet the command line shows a single
  // one, and the arguments are expanded as well. A hidden value of TRUE gives show command 0,
  // FALSE gives 5. The folder is the program's folder with a trailing backslash.
  h.Run({SetVar("TOOLS", R"(C:\Tools)"), RunProgram(R"($TOOLS$\\tool.exe)", "TRUE", "/x $TOOLS$", "TRUE"),
         {"Run Program", {R"(C:\Tools\tool.exe)", "FALSE", "", "TRUE"}}});
  const auto& started = h.machine.processes.started;
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].commandLine, R"("C:\Tools\tool.exe" /x C:\Tools)");
  EXPECT_EQ(started[0].folder, R"(C:\Tools\)");
  EXPECT_EQ(started[0].showCommand, 0);
  EXPECT_EQ(started[1].showCommand, 5);
  // No variable named: nothing is created.
  EXPECT_FALSE(h.Exists(""));
}

TEST(RunProgramAsTest, ExitCodesOfEachFailingStep) {
  struct Case {
    ProcessOutcome outcome;
    bool logon;
    std::int32_t code;
  } cases[] = {
      {{Step::Started, 0, 42}, true, 42},
      {{Step::Started, 0, 0xFFFFFFFFu}, false, -1},
      {{Step::LogonFailed, 1314, 0}, true, -2},
      {{Step::LogonFailed, 1326, 0}, true, -3},
      {{Step::LogonFailed, 5, 0}, true, -4},
      {{Step::LogonFailed, 1327, 0}, true, -5},
      {{Step::WindowStationFailed, 5, 0}, true, -6},
      {{Step::DesktopFailed, 5, 0}, true, -7},
      {{Step::CreateFailed, 1314, 0}, true, -8},
      {{Step::CreateFailed, 2, 0}, true, -9},
      {{Step::CreateFailed, 193, 0}, true, -10},
      {{Step::CreateFailed, 2, 0}, false, -11},
  };
  for (const Case& c : cases) EXPECT_EQ(RunAsExitCode(c.outcome, c.logon), c.code) << c.code;
}

ScriptCommand RunAs(const std::string& folder, const std::string& show, const std::string& user,
                    const std::string& password, const std::string& environment = "") {
  // The parameters are program, folder, arguments, show mode, user, password, "CORP" (which
  // prefixes the user as CORP\installer), the result variable "CODE", a TRUE flag, and the
  // environment.
  return {"Run Program As",
          {R"(C:\Tools\tool.exe)", folder, "/quiet", show, user, password, "CORP", "CODE", "TRUE", environment}};
}

TEST(RunProgramAsTest, StartsAsTheUserInTheWorkingFolder) {
  CommandHarness h;
  h.machine.processes.programs[R"(C:\Tools\tool.exe)"] = {5};
  h.machine.processes.accounts["installer"] = "secret";
  h.machine.files.CreateFolders(R"(C:\Work)");
  // FIRST copies the first exit code (5) before the second command, which has a wrong password,
  // overwrites CODE with -3 and starts nothing.
  h.Run({RunAs(R"(C:\Work)", "2", "installer", "secret", "A=1$NEWLINE$B=two"), SetVar("FIRST", "$CODE$"),
         RunAs("", "9", "installer", "wrong")});
  EXPECT_EQ(h.Value("FIRST"), "5");
  EXPECT_EQ(h.Value("CODE"), "-3");
  const auto& started = h.machine.processes.started;
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].commandLine, R"("C:\Tools\tool.exe" /quiet)");
  EXPECT_EQ(started[0].folder, R"(C:\Work)");
  EXPECT_EQ(started[0].showCommand, 3);  // maximized
  // "A=1$NEWLINE$B=two" becomes NUL-separated entries closed by a second NUL. The length 11 is
  // given because the literal holds NULs.
  EXPECT_EQ(started[0].environmentBlock, std::string("A=1\0B=two\0\0", 11));
  EXPECT_EQ(started[0].user, R"(CORP\installer)");
  // The working folder was the process's only while the program started.
  EXPECT_EQ(h.machine.processes.CurrentFolder(), "C:\\");
}

TEST(RunProgramAsTest, ShowModesAndTheirLimits) {
  // Mode "0" gives 5, "1" gives 0, "3" gives 2, "4" gives 7; the out-of-range "5" and "-1" give 0.
  // Without an environment parameter no block is passed. Non-numeric "max" is a runtime error.
  for (const auto& [mode, show] : {std::pair{"0", 5}, std::pair{"1", 0}, std::pair{"3", 2}, std::pair{"4", 7},
                                   std::pair{"5", 0}, std::pair{"-1", 0}}) {
    CommandHarness h;
    h.machine.processes.programs[R"(C:\Tools\tool.exe)"] = {0};
    h.Run({RunAs("", mode, "", "")});
    ASSERT_EQ(h.machine.processes.started.size(), 1u) << mode;
    EXPECT_EQ(h.machine.processes.started[0].showCommand, show) << mode;
    EXPECT_EQ(h.machine.processes.started[0].environmentBlock, std::nullopt);
  }
  CommandHarness h;
  h.Run({RunAs("", "max", "", "")});
  EXPECT_TRUE(h.RuntimeErrorShown());
}

TEST(RunProgramAsTest, AnotherUserOnWindows9xStartsNothing) {
  CommandHarness h(sim::profiles::Windows98());
  h.machine.processes.programs[R"(C:\Tools\tool.exe)"] = {0};
  h.machine.processes.accounts["installer"] = "secret";
  // On Windows 98, naming a user starts nothing and gives -1, while the same command without a
  // user starts the program and gives its code 0.
  h.Run({RunAs("", "0", "installer", "secret"), SetVar("FIRST", "$CODE$"), RunAs("", "0", "", "")});
  EXPECT_EQ(h.Value("FIRST"), "-1");
  EXPECT_EQ(h.Value("CODE"), "0");
  EXPECT_EQ(h.machine.processes.started.size(), 1u);
}

TEST(TerminateProgramTest, TenPassesEachClosingTheFirstMatch) {
  struct Case {
    const char* title;
    const char* className;
    std::size_t requests;
    std::size_t left;
  } cases[] = {
      {"", "", 0, 13},            // both empty: nothing
      {"", "Notepad", 10, 3},     // ten of twelve closable windows
      {"Stubborn", "", 10, 13},   // asked ten times, never closes
      {"", "notepad", 0, 13},     // case-sensitive
      {"report", "Notepad", 1, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.title) + "/" + c.className);
    CommandHarness h;
    auto& windows = h.machine.processes.windows;
    // The Stubborn window never closes (its second field is false). Twelve Notepad windows follow,
    // and the sixth is titled "report.txt".
    windows.push_back({{1, "StubbornClass", "Stubborn window"}, false});
    for (int i = 0; i < 12; ++i)
      windows.push_back({{static_cast<platform::WindowHandle>(10 + i), "Notepad", i == 5 ? "report.txt" : "Untitled"}});
    // Ten passes each close the first match. Class "Notepad" closes 10 of the 12, leaving 3
    // windows. Title "report" matches "report.txt" once, and later passes find nothing, so 12
    // remain. Stubborn gets ten requests and stays.
    h.Run({{"Terminate Program", {c.title, c.className}}});
    EXPECT_EQ(h.machine.processes.closeRequests.size(), c.requests);
    EXPECT_EQ(windows.size(), c.left);
  }
}

TEST(RegisterLibraryTest, ByTheFilesKind) {
  struct Case {
    const char* file;
    const char* registering;
    const char* outcome;
    bool registeredAfter;
  } cases[] = {
      {R"(C:\Drv\TX880Asio.dll)", "TRUE", "TRUE", true},
      {R"(C:\Drv\plain.dll)", "TRUE", "FALSE", false},  // no registration entry
      {R"(C:\Drv\missing.dll)", "TRUE", "FALSE", false},
      {R"(C:\Drv\types.tlb)", "TRUE", "TRUE", true},  // lower case still a type library
      {R"(C:\Drv\server.exe)", "TRUE", "TRUE", false},
      {R"(C:\Drv\other.exe)", "TRUE", "FALSE", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CommandHarness h;
    auto& processes = h.machine.processes;
    for (const char* file : {R"(C:\Drv\TX880Asio.dll)", R"(C:\Drv\plain.dll)", R"(C:\Drv\types.tlb)",
                             R"(C:\Drv\server.exe)"})
      h.machine.files.WriteText(file, "MZ");
    // These paths are upper case while the files were written in mixed case, so the lookup ignores
    // case.
    processes.comServers.insert(R"(C:\DRV\TX880ASIO.DLL)");
    processes.typeLibraries.insert(R"(C:\DRV\TYPES.TLB)");
    processes.programs[R"(C:\Drv\server.exe)"] = {0};
    h.Run({{"Register Library", {c.file, c.registering, "DONE"}}});
    EXPECT_EQ(h.Value("DONE"), c.outcome);
    EXPECT_EQ(processes.registered.size(), c.registeredAfter ? 1u : 0u);
  }
  CommandHarness h;
  h.machine.files.WriteText(R"(C:\Drv\server.exe)", "MZ");
  h.machine.processes.programs[R"(C:\Drv\server.exe)"] = {0};
  // With registering set to FALSE, an .exe is started unquoted with /unregserver appended.
  h.Run({{"Register Library", {R"(C:\Drv\server.exe)", "FALSE", ""}}});
  ASSERT_EQ(h.machine.processes.started.size(), 1u);
  EXPECT_EQ(h.machine.processes.started[0].commandLine, R"(C:\Drv\server.exe /unregserver)");
}

TEST(RunLightModeSetupTest, BuildsRunsAndRestoresTheScript) {
  CommandHarness h;
  // setup.exe is the PE stub followed by the running script; the command builds the light setup
  // from that stub.
  const std::string stub = testing::PeImage({{0x200, 0x400}});
  h.machine.files.WriteText(R"(C:\Setup\setup.exe)", stub + "the running script");
  h.machine.files.WriteText(R"(C:\Setup\zev.lib)", "archive library");
  h.machine.files.WriteText(R"(C:\Light\light.zev)", "second script");
  std::string seen;
  h.machine.processes.programs[R"(C:\Light\light.zev)"] = {
      9, false, [&](const std::string&) {
        // The hook runs while the program runs, capturing light.zev and the copied zev.lib at that
        // moment.
        seen = h.machine.files.ReadText(R"(C:\Light\light.zev)") + "|" + h.machine.files.ReadText(R"(C:\Light\zev.lib)");
      }};
  h.Run({{"Run Light Mode Setup", {R"(C:\Light\light.zev)", "CODE", "/s", "TRUE"}}});
  EXPECT_EQ(h.Value("CODE"), "9");
  // During the run, light.zev held the stub followed by its own script, and zev.lib had been
  // copied beside it.
  EXPECT_EQ(seen, stub + "second script|archive library");
  // Afterwards the script is restored, the copied library is removed, and no .nox or .to file is
  // left.
  EXPECT_EQ(h.machine.files.ReadText(R"(C:\Light\light.zev)"), "second script");
  EXPECT_FALSE(h.machine.files.FileExists(R"(C:\Light\zev.lib)"));
  EXPECT_FALSE(h.machine.files.FileExists(R"(C:\Light\light.zev.nox)"));
  EXPECT_FALSE(h.machine.files.FileExists(R"(C:\Light\light.zev.to)"));
}

TEST(RunLightModeSetupTest, AFailedBuildStartsNothing) {
  CommandHarness h;
  h.machine.files.WriteText(R"(C:\Setup\setup.exe)", testing::PeImage({{0x200, 0x400}}));
  // A missing script makes the build fail: CODE becomes -1, nothing starts, and no .to file
  // remains.
  h.Run({{"Run Light Mode Setup", {R"(C:\Light\missing.zev)", "CODE", "", "TRUE"}}});
  EXPECT_EQ(h.Value("CODE"), "-1");
  EXPECT_TRUE(h.machine.processes.started.empty());
  EXPECT_FALSE(h.machine.files.FileExists(R"(C:\Light\missing.zev.to)"));
}

}  // namespace
}  // namespace zev
