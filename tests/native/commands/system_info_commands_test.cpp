#include "setup/commands/system_info_commands.h"

#include <gtest/gtest.h>

#include "command_harness.h"

namespace zev {
namespace {

using testing::CommandHarness;

// C:\d holds files, a sub-folder tree and an empty folder; the simulated disk lists names in
// NTFS order.
void MakeTree(sim::SimFileSystem& files) {
  for (const char* file : {R"(C:\d\a.txt)", R"(C:\d\b.log)", R"(C:\d\c d.txt)", R"(C:\d\noext)",
                           R"(C:\d\s\x.txt)", R"(C:\d\s\z.log)", R"(C:\d\s\t\y.txt)"})
    files.WriteText(file, "x");
  files.CreateFolders(R"(C:\d\u)");
}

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
    h.Run({testing::SetVar("HERE", R"(C:\d\)"), {"Find All Files", {c.mask, c.recurse, c.folders, "$FOUND$"}}});
    ASSERT_FALSE(h.RuntimeErrorShown());
    EXPECT_EQ(h.Value("FOUND"), c.found);
  }
}

TEST(FindAllFilesTest, ReportsOneProgressStepPerFolderAndLeavesTheTextAlone) {
  CommandHarness h;
  MakeTree(h.machine.files);
  h.Run({testing::SetVar("VORN_thProgressText", "Searching"), {"Find All Files", {R"(C:\d\*.*)", "TRUE", "FALSE", "FOUND"}}});
  EXPECT_EQ(h.Value("VORN_thProgress"), "4") << "C:\\d, s, s\\t and u";
  EXPECT_EQ(h.Value("VORN_thMax"), "100");
  EXPECT_EQ(h.Value("VORN_thProgressText"), "Searching");
}

TEST(FindAllFilesTest, TheStepsGoRoundAfterAHundredFolders) {
  CommandHarness h;
  for (int i = 0; i < 101; ++i) h.machine.files.CreateFolders(R"(C:\many\f)" + std::to_string(1000 + i));
  h.Run({{"Find All Files", {R"(C:\many\*.*)", "TRUE", "TRUE", "FOUND"}}});
  EXPECT_EQ(h.Value("VORN_thProgress"), "1") << "102 folders: 1 to 100, 0, 1";
  EXPECT_EQ(h.Value("FOUND").substr(0, 14), R"(C:\many\f1000|)");
}

}  // namespace
}  // namespace zev
