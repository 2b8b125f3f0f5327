/*
 * Tests how a file or folder is queued for deletion at the next restart. WithDeletionEntry is a
 * pure edit of WININIT.INI text. DeleteAtRestart chooses between the system's restart list on the
 * NT family and that INI file on Windows 9x. It runs against simulated machines whose drives live
 * in a temporary host folder.
 */
#include "setup/install/restart_deletion.h"

#include <gtest/gtest.h>

#include "setup/platform/sim/sim_machine.h"
#include "setup/platform/sim/sim_os_profiles.h"
#include "support/temp_folder.h"

namespace zev::install {
namespace {

TEST(RestartDeletionTest, TheEntryEndsTheRenameSection) {
  struct Case {
    const char* what;
    const char* before;
    const char* after;
  } cases[] = {
      {"no file yet", "", "[Rename]\r\nNUL=C:\\X\r\n"},
      {"after the entries there are", "[Rename]\r\nNUL=C:\\A\r\n", "[Rename]\r\nNUL=C:\\A\r\nNUL=C:\\X\r\n"},
      {"before the blank lines and the next section",
       "[rename]\nNUL=C:\\A\n\n[Other]\nkey=value",
       "[rename]\r\nNUL=C:\\A\r\nNUL=C:\\X\r\n\r\n[Other]\r\nkey=value\r\n"},
      {"in an empty section", " [Rename] \r\n[Other]\r\n", " [Rename] \r\nNUL=C:\\X\r\n[Other]\r\n"},
      {"in the section found after others", "[Other]\r\nNUL=C:\\B\r\n[Rename]\r\n",
       "[Other]\r\nNUL=C:\\B\r\n[Rename]\r\nNUL=C:\\X\r\n"},
      {"in a section of its own at the end", "[Other]\r\nkey=value", "[Other]\r\nkey=value\r\n[Rename]\r\nNUL=C:\\X\r\n"},
  };
  // The entry is NUL= plus the path, added as the last line of the [Rename] section, which is
  // found regardless of case and surrounding blanks. Blank lines before the next section stay
  // after the new line, and every line ends in CR LF. A missing section is appended at the end.
  for (const Case& c : cases) EXPECT_EQ(WithDeletionEntry(c.before, "C:\\X"), c.after) << c.what;
}

class RestartDeletionMachineTest : public ::testing::Test {
 protected:
  // Held by the fixture so the host folder outlasts the machine each test builds on it.
  testing::TempFolder host;
};

TEST_F(RestartDeletionMachineTest, TheNtFamilyTakesThePathItself) {
  sim::SimMachine machine(host.path(), sim::profiles::WindowsXpSp2Administrator());
  machine.files.WriteText(R"(C:\Program Files\Cache\setup.exe)", "program");
  EXPECT_TRUE(DeleteAtRestart(machine.platform, R"(C:\Program Files\Cache\setup.exe)"));
  // On the NT family the long path goes into the system's list unchanged, and WININIT.INI is never
  // created.
  EXPECT_EQ(machine.files.DeletionsAtRestart(), std::vector<std::string>{R"(C:\Program Files\Cache\setup.exe)"});
  EXPECT_FALSE(machine.files.FileExists(R"(C:\WINDOWS\WININIT.INI)"));
}

TEST_F(RestartDeletionMachineTest, WindowsNineXGetsShortPathsInWininit) {
  sim::SimMachine machine(host.path(), sim::profiles::Windows98());
  machine.files.WriteText(R"(C:\Program Files\Cache Folder\setup.exe)", "program");
  machine.files.WriteText(R"(C:\WINDOWS\WININIT.INI)", "[Other]\r\nkey=value\r\n");
  // Windows 98 gets each path's short form, appended after the existing section of WININIT.INI. A
  // path with no short form, such as a missing file, is refused and leaves no line.
  EXPECT_TRUE(DeleteAtRestart(machine.platform, R"(C:\Program Files\Cache Folder\setup.exe)"));
  EXPECT_TRUE(DeleteAtRestart(machine.platform, R"(C:\Program Files\Cache Folder)"));
  EXPECT_FALSE(DeleteAtRestart(machine.platform, R"(C:\Program Files\Missing.exe)")) << "no short path";
  EXPECT_EQ(machine.files.ReadText(R"(C:\WINDOWS\WININIT.INI)"),
            "[Other]\r\nkey=value\r\n[Rename]\r\nNUL=C:\\PROGRA~1\\CACHEF~1\\setup.exe\r\n"
            "NUL=C:\\PROGRA~1\\CACHEF~1\r\n");
  // The system's restart list stays empty on Windows 98.
  EXPECT_TRUE(machine.files.DeletionsAtRestart().empty());
}

TEST_F(RestartDeletionMachineTest, WithoutAWindowsFolderNothingIsWritten) {
  sim::SimMachine machine(host.path(), sim::profiles::Windows98());
  machine.files.WriteText(R"(C:\Cache\setup.exe)", "program");
  EXPECT_FALSE(DeleteAtRestart(machine.platform, R"(C:\Cache\setup.exe)")) << "C:\\WINDOWS is not on the disk";
  // The failed attempt leaves no WININIT.INI behind.
  EXPECT_FALSE(machine.files.FileExists(R"(C:\WINDOWS\WININIT.INI)"));
}

}  // namespace
}  // namespace zev::install
