/*
 * Tests Reboot and Resume, Reboot Computer and Terminate with Exit Code through CommandHarness.
 * Reboot and Resume writes a Run key value named after the first group of the braced product code,
 * in HKLM when ALLUSERS is TRUE and in HKCU otherwise. Its data starts the same setup again with
 * its arguments, and the next run deletes that value from both roots. Both reboot commands request
 * one restart and end the script whatever Windows answers. Terminate with Exit Code parses its
 * expanded text as a signed 32-bit code and stops the script.
 */
#include "setup/commands/reboot_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "command_harness.h"
#include "setup/core/command_line.h"

namespace zev {
namespace {

using platform::RegistryRoot;
using testing::CommandHarness;
using testing::ScriptCommand;
using testing::SetVar;

constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto HKCU = RegistryRoot::CurrentUser;
const std::string kRun = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";

// Returns nullopt when the value is absent, and also checks that a present value is stored as a
// string.
std::optional<std::string> RunValue(CommandHarness& h, RegistryRoot root, const std::string& name) {
  auto value = h.machine.registry.ReadValue({root, kRun}, name);
  if (!value) return std::nullopt;
  EXPECT_EQ(value->type, platform::RegistryType::String);
  return value->text;
}

// A product code whose first group names the entry.
testing::ScriptHeader Header() {
  testing::ScriptHeader header = testing::TestHeader();
  // The first group, 0A1B2C3D, becomes the value name.
  header.productCode = "{0A1B2C3D-5E6F-4A1B-8C2D-3E4F5A6B7C8D}";
  return header;
}

TEST(RebootAndResumeTest, TheEntryNamesTheProductAndStartsTheSameSetupAgain) {
  struct Case {
    const char* name;
    const char* commandLine;
    const char* allUsers;
    RegistryRoot root;
    const char* data;
  } cases[] = {
      {"NoArguments", R"("C:\Setup\setup.exe")", "FALSE", HKCU, R"(C:\Setup\setup.exe)"},
      {"Arguments", R"("C:\Setup\setup.exe" /s MODE=1)", "FALSE", HKCU, R"(C:\Setup\setup.exe /s MODE=1)"},
      {"PerMachine", R"("C:\Setup\setup.exe" MODE=1)", "TRUE", HKLM, R"(C:\Setup\setup.exe MODE=1)"},
      {"SelfExtractor", R"("C:\Setup\setup.exe" /m=C:\Downloads\TX880.exe)", "FALSE", HKCU,
       R"(c:\downloads\tx880.exe /m=C:\Downloads\TX880.exe)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandHarness h;
    h.state.SetCommandLine(ParseCommandLine(c.commandLine));
    h.state.SetSilent(false);
    h.Run({SetVar("ALLUSERS", c.allUsers), {"Reboot and Resume", {}}}, Header());
    EXPECT_EQ(RunValue(h, c.root, "0A1B2C3D"), c.data);
    // The other root must hold no entry.
    EXPECT_FALSE(RunValue(h, c.root == HKLM ? HKCU : HKLM, "0A1B2C3D"));
    EXPECT_EQ(h.machine.system.restartRequests, 1);
    EXPECT_FALSE(h.RuntimeErrorShown());
  }
}

TEST(RebootAndResumeTest, TheEntryFollowsANewInstancesProductCode) {
  CommandHarness h;
  // PRODUCTCODE set in the script overrides the header's code, so the entry is named 99AA88BB.
  h.Run({SetVar("ALLUSERS", "FALSE"), SetVar("PRODUCTCODE", "{99AA88BB-0000-4000-8000-000000000000}"),
         {"Reboot and Resume", {}}},
        Header());
  EXPECT_EQ(RunValue(h, HKCU, "99AA88BB"), R"(C:\Setup\setup.exe)");
  EXPECT_FALSE(RunValue(h, HKCU, "0A1B2C3D"));
}

TEST(RebootAndResumeTest, TheNextRunRemovesTheEntryFromBothRoots) {
  CommandHarness h;
  h.Run({SetVar("ALLUSERS", "TRUE"), {"Reboot and Resume", {}}}, Header());
  ASSERT_TRUE(RunValue(h, HKLM, "0A1B2C3D"));
  // A value is planted in HKCU by hand, so the next run must clear it from the root it did not
  // write as well.
  h.machine.registry.WriteValue({HKCU, kRun}, "0A1B2C3D", platform::RegistryValue::String("x"));
  // A second run of any script, with the same header, removes the entry.
  h.Run({SetVar("A", "1")}, Header());
  EXPECT_FALSE(RunValue(h, HKLM, "0A1B2C3D"));
  EXPECT_FALSE(RunValue(h, HKCU, "0A1B2C3D"));
}

// Without a braced code there is no name: the Run key's default value is never written.
TEST(RebootAndResumeTest, AProductCodeWithoutItsFirstGroupWritesNoEntryButStillRestarts) {
  // Empty, braced but too short, and unbraced codes all yield no first group, yet the log line
  // appears and the restart is still requested.
  for (const char* code : {"", "{0A1B}", "0A1B2C3D-5E6F"}) {
    SCOPED_TRACE(code);
    CommandHarness h;
    h.KeepLog();
    h.Run({SetVar("PRODUCTCODE", code), {"Reboot and Resume", {}}}, Header());
    auto names = h.machine.registry.ValueNames({HKCU, kRun});
    EXPECT_TRUE(!names || names->empty());
    EXPECT_EQ(h.machine.system.restartRequests, 1);
    const std::vector<std::string> log = h.LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "      The resume entry could not be written"), log.end());
  }
}

TEST(RebootComputerTest, AsksForTheRestartAndEndsTheRunWhateverWindowsAnswers) {
  struct Case {
    const char* name;
    const char* command;
    bool accepted;
    bool silent;
    const char* logLine;
  } cases[] = {
      {"Accepted", "Reboot Computer", true, false, "      Restart requested"},
      {"Refused", "Reboot Computer", false, false, "      Restart requested, refused by Windows"},
      {"Silent", "Reboot Computer", true, true, "      Restart requested"},
      {"ResumeRefused", "Reboot and Resume", false, false, "      Restart requested, refused by Windows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommandHarness h;
    // Setting restartAccepted to false means Windows refuses. Either way the After probe never
    // runs, the exit code stays 0, and no error is shown.
    h.machine.system.restartAccepted = c.accepted;
    CommandLineSettings settings;
    settings.silent = c.silent;
    h.state.SetCommandLine(settings);
    h.KeepLog();
    bool after = false;
    h.AddProbe("After", [&after](Command&) { after = true; });
    h.state.exitCode = 0;
    h.Run({SetVar("REBOOTCOMPUTER", "TRUE"), {c.command, {}}, {"After", {}}}, Header());
    EXPECT_EQ(h.machine.system.restartRequests, 1);
    EXPECT_FALSE(after);
    EXPECT_FALSE(h.RuntimeErrorShown());
    EXPECT_EQ(h.state.exitCode, 0);
    const std::vector<std::string> log = h.LogLines();
    ASSERT_GE(log.size(), 4u);
    // The last four log lines are the restart line followed by the closing script log tags.
    EXPECT_EQ((std::vector<std::string>{log.end() - 4, log.end()}),
              (std::vector<std::string>{c.logLine, "    </vorn>", "    <ExitScript>", "    </ExitScript>"}));
  }
}

TEST(TerminateWithExitCodeTest, TheExpandedTextAsASigned32BitCode) {
  struct Case {
    const char* text;
    int code;
  } cases[] = {{"3010", 3010}, {"-1", -1}, {"+7", 7}, {"2147483647", 2147483647},
               {"2147483648", 0}, {" 5", 0}, {"", 0}, {"0x10", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CommandHarness h;
    // The exit code is preset to 99, so a 0 result proves it was written.
    h.state.exitCode = 99;
    bool after = false;
    h.AddProbe("After", [&after](Command&) { after = true; });
    h.Run({SetVar("CODE", c.text), {"Terminate with Exit Code", {"$CODE$"}}, {"After", {}}});
    EXPECT_EQ(h.state.exitCode, c.code);
    EXPECT_FALSE(after);
  }
}

}  // namespace
}  // namespace zev
