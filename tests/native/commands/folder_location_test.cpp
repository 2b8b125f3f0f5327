/*
 * Tests the Get Folder Location command on simulated Windows machines. Each test builds a
 * CommandHarness from an OS profile and may change its registry or machine facts. It then runs a
 * script that asks for one folder index twice, once for the user and once for all users. Folder
 * builds one request. Folders appends the two requests after any commands passed in, so
 * mode-setting commands run first, and reads back USER and ALL. Expected paths end in a backslash,
 * and an empty string means the machine has no such folder or the index is outside the table.
 */
#include <gtest/gtest.h>

#include <string>

#include "command_harness.h"

namespace zev {
namespace {

using testing::CommandHarness;
using testing::ScriptCommand;
using testing::Set64;
namespace profiles = sim::profiles;
using platform::RegistryRoot;
using platform::RegistryValue;
// The user's folder and the all-users one.
using FolderPair = std::pair<std::string, std::string>;

// Builds a single request carrying the variable name, the index as decimal text and the all-users
// flag as the TRUE/FALSE text a script carries.
ScriptCommand Folder(const std::string& variable, int index, bool allUsers) {
  return {"Get Folder Location", {variable, std::to_string(index), allUsers ? "TRUE" : "FALSE"}};
}

// before is taken by value, so the two requests are appended without touching the caller's list.
// Everything runs in one Run call, so a command in before, such as a 64-bit mode switch, is in
// effect for both requests.
FolderPair Folders(CommandHarness& h, int index, std::vector<ScriptCommand> before = {}) {
  before.push_back(Folder("USER", index, false));
  before.push_back(Folder("ALL", index, true));
  h.Run(before);
  return {h.Value("USER"), h.Value("ALL")};
}

// The rows show which indexes have a separate all-users folder (2 and 11 to 17) and which return
// the same path for both flags. For example, 21 gives the user's Recent folder even with allUsers
// TRUE, 19 gives the Documents and Settings root for all users, and 20 gives Common Files.
TEST(GetFolderLocationTest, EachFolderForTheUserAndForAllUsers) {
  const std::string home = R"(C:\Documents and Settings\User\)";
  const std::string all = R"(C:\Documents and Settings\All Users\)";
  struct Case {
    int index;
    std::string user;
    std::string allUsers;
  } cases[] = {
      // The simulated shell has no Internet cache.
      {0, "", ""},
      {2, home + R"(My Documents\)", all + R"(Documents\)"},
      {3, home + R"(Favorites\)", ""},
      {9, R"(C:\)", R"(C:\)"},
      {10, R"(D:\)", R"(D:\)"},
      {11, home + R"(Start Menu\Programs\Administrative Tools\)", all + R"(Start Menu\Programs\Administrative Tools\)"},
      {12, home + R"(Start Menu\)", all + R"(Start Menu\)"},
      {13, home + R"(Start Menu\Programs\Startup\)", all + R"(Start Menu\Programs\Startup\)"},
      {14, home + R"(Start Menu\Programs\)", all + R"(Start Menu\Programs\)"},
      {15, home + R"(Application Data\)", all + R"(Application Data\)"},
      {17, home + R"(Desktop\)", all + R"(Desktop\)"},
      {18, R"(C:\WINDOWS\Fonts\)", R"(C:\WINDOWS\Fonts\)"},
      {19, home, R"(C:\Documents and Settings\)"},
      {20, R"(C:\Program Files\)", R"(C:\Program Files\Common Files\)"},
      {21, home + R"(Recent\)", home + R"(Recent\)"},
      {22, home + R"(SendTo\)", home + R"(SendTo\)"},
      {23, R"(C:\WINDOWS\system32\)", R"(C:\WINDOWS\system32\)"},
      {24, home + R"(Templates\)", home + R"(Templates\)"},
      {25, R"(C:\WINDOWS\)", R"(C:\WINDOWS\)"},
      // The application data folder and the rest of the path are joined by a backslash.
      {26, home + R"(Application Data\Microsoft\Internet Explorer\Quick Launch\)",
       home + R"(Application Data\Microsoft\Internet Explorer\Quick Launch\)"},
      // No IIS.
      {27, "", ""},
      // Outside the table.
      {-1, "", ""},
      {28, "", ""},
  };
  for (const Case& c : cases) {
    // A new harness per index keeps the variables of one case out of the next.
    CommandHarness h(profiles::WindowsXpSp2Administrator());
    EXPECT_EQ(Folders(h, c.index), FolderPair(c.user, c.allUsers)) << c.index;
  }
}

TEST(GetFolderLocationTest, FoldersFollowTheLayoutOfEachWindows) {
  struct Case {
    const char* name;
    sim::OsProfile profile;
    int index;
    const char* user;
    const char* allUsers;
  } cases[] = {
      {"98", profiles::Windows98(), 17, R"(C:\WINDOWS\Desktop\)", R"(C:\WINDOWS\Desktop\)"},
      {"98", profiles::Windows98(), 23, R"(C:\WINDOWS\SYSTEM\)", R"(C:\WINDOWS\SYSTEM\)"},
      {"2000", profiles::Windows2000(), 25, R"(C:\WINNT\)", R"(C:\WINNT\)"},
      {"2003", profiles::WindowsServer2003(), 27, R"(C:\Inetpub\wwwroot\)", R"(C:\Inetpub\wwwroot\)"},
      {"Vista", profiles::WindowsVista(), 12, R"(C:\Users\User\AppData\Roaming\Microsoft\Windows\Start Menu\)",
       R"(C:\ProgramData\Microsoft\Windows\Start Menu\)"},
      {"Vista", profiles::WindowsVista(), 26,
       R"(C:\Users\User\AppData\Roaming\Microsoft\Internet Explorer\Quick Launch\)",
       R"(C:\Users\User\AppData\Roaming\Microsoft\Internet Explorer\Quick Launch\)"},
  };
  // Not const because each profile is moved into its harness; each row is visited once, so a
  // moved-from profile is never read again.
  for (Case& c : cases) {
    CommandHarness h(std::move(c.profile));
    EXPECT_EQ(Folders(h, c.index), FolderPair(c.user, c.allUsers)) << c.name << " " << c.index;
  }
}

// On the 64-bit Windows 7 profile, the Set64 command placed before the requests picks the view.
// With only the first flag TRUE, the 32-bit folders are used (Program Files (x86), SysWOW64). With
// only the third TRUE, the native folders are used.
TEST(GetFolderLocationTest, OnSixtyFourBitWindowsTheTargetPlatformPicksTheFolders) {
  struct Case {
    int index;
    ScriptCommand mode;
    const char* user;
    const char* allUsers;
  } cases[] = {
      {20, Set64(true, false, false), R"(C:\Program Files (x86)\)", R"(C:\Program Files (x86)\Common Files\)"},
      {20, Set64(false, false, true), R"(C:\Program Files\)", R"(C:\Program Files\Common Files\)"},
      {23, Set64(true, false, false), R"(C:\Windows\SysWOW64\)", R"(C:\Windows\SysWOW64\)"},
      // Redirection is off for a 64-bit target: system32 is the 64-bit folder.
      {23, Set64(false, false, true), R"(C:\Windows\system32\)", R"(C:\Windows\system32\)"},
  };
  for (const Case& c : cases) {
    CommandHarness h(profiles::Windows7x64());
    EXPECT_EQ(Folders(h, c.index, {c.mode}), FolderPair(c.user, c.allUsers))
        << c.index << " " << c.mode.parameters[0];
  }
}

// With PathWWWRoot removed, the web root for index 27 comes from the W3SVC Virtual Roots values.
// The "/" value is used when its path part is non-empty; otherwise "/," is used. Only the text
// before the first comma counts, and a trailing backslash is added when absent, so "E:\other\,,1"
// and "E:\other,,1" both give E:\other\. A "/" whose path is empty, with no "/,", gives an empty
// folder.
TEST(GetFolderLocationTest, WebRootFallsBackToTheVirtualRootsOfOldIis) {
  const std::string virtualRoots = R"(SYSTEM\CurrentControlSet\Services\W3SVC\Parameters\Virtual Roots)";
  struct Case {
    const char* root;
    const char* slashComma;
    const char* expected;
  } cases[] = {
      {R"(D:\www,,201)", R"(E:\other,,1)", R"(D:\www\)"},
      {"", R"(E:\other,,1)", R"(E:\other\)"},
      {nullptr, R"(E:\other\,,1)", R"(E:\other\)"},
      {",,201", nullptr, ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    CommandHarness h(profiles::WindowsServer2003());
    // Removed so the lookup has to use the Virtual Roots values.
    h.machine.registry.DeleteValue({RegistryRoot::LocalMachine, R"(SOFTWARE\Microsoft\InetStp)"}, "PathWWWRoot");
    // A null pointer in a row means the value is never written, which differs from writing an
    // empty string as in the second row.
    if (c.root) h.machine.registry.WriteValue({RegistryRoot::LocalMachine, virtualRoots}, "/", RegistryValue::String(c.root));
    if (c.slashComma)
      h.machine.registry.WriteValue({RegistryRoot::LocalMachine, virtualRoots}, "/,", RegistryValue::String(c.slashComma));
    EXPECT_EQ(Folders(h, 27).first, c.expected) << (c.root ? c.root : "no /");
  }
}

// One harness serves all three indexes, and each run overwrites USER and ALL. Each removal
// (AppData, BootDir, the CD-ROM drive fact) leaves its folder empty for both flags, giving a pair
// of empty strings.
TEST(GetFolderLocationTest, MissingRegistryValuesGiveEmptyFolders) {
  CommandHarness h(profiles::WindowsXpSp2Administrator());
  h.machine.registry.DeleteValue({RegistryRoot::CurrentUser, R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders)"},
                                 "AppData");
  h.machine.registry.DeleteValue({RegistryRoot::LocalMachine, R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Setup)"}, "BootDir");
  h.machine.facts.cdRomDrive.clear();
  for (int index : {9, 10, 26}) EXPECT_EQ(Folders(h, index), FolderPair()) << index;
}

}  // namespace
}  // namespace zev
