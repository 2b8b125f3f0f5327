/*
 * Exercises SimFileSystem, which keeps simulated drive paths in a host temporary folder. It covers
 * case- and slash-blind path matching, hidden and compression flags, and MoveOver and MoveFolder
 * carrying those flags and in-use marks. It also covers junctions, the deletion-at-restart list
 * with its accept hook, and 8.3 short names. Flags and marks belong to whatever lives at a path:
 * removing or moving it takes them along, and a new item at the old path starts plain. SimMachine
 * appears only where the OS profile decides whether restart deletions are accepted.
 */
#include "setup/platform/sim/sim_file_system.h"
#include "setup/platform/sim/sim_short_names.h"
#include "setup/platform/error.h"
#include "setup/platform/sim/sim_machine.h"
#include "setup/platform/sim/sim_os_profiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace zev::sim {
namespace {

namespace fs = std::filesystem;

class SimFileSystemAttributesTest : public ::testing::Test {
 protected:
  testing::TempFolder host;
  // Declared after host because it is built from host.path(), and members are initialized in
  // declaration order.
  SimFileSystem files{host.path()};
};

TEST_F(SimFileSystemAttributesTest, HiddenIsSetOnFilesAndFoldersWhateverTheSpelling) {
  files.WriteText(R"(C:\Cache\state.dat)", "state");
  // A folder created only as the parent of a written file starts without the hidden flag.
  EXPECT_FALSE(files.IsHidden(R"(C:\Cache)"));
  EXPECT_TRUE(files.SetHidden(R"(C:\Cache)"));
  EXPECT_TRUE(files.IsHidden(R"(c:\CACHE\)"));
  // Lookups ignore case, a trailing backslash, forward slashes and a .. step, even one through a
  // sub folder that was never created. So all of these name C:\Cache.
  EXPECT_TRUE(files.IsHidden("C:/cache/sub/.."));
  EXPECT_FALSE(files.IsHidden(R"(C:\Cache\state.dat)")) << "the folder's flag is its own";
  EXPECT_TRUE(files.SetHidden(R"(C:\CACHE\STATE.DAT)"));
  EXPECT_TRUE(files.IsHidden(R"(C:\Cache\state.dat)"));
  EXPECT_TRUE(files.SetHidden(R"(C:\Cache)")) << "hiding twice is fine";
  EXPECT_TRUE(files.FolderExists(R"(C:\Cache)"));
}

TEST_F(SimFileSystemAttributesTest, HiddenIsKeptWhenOtherAttributesChange) {
  files.WriteText(R"(C:\Cache\state.dat)", "state");
  ASSERT_TRUE(files.SetHidden(R"(C:\Cache\state.dat)"));
  EXPECT_TRUE(files.SetCompression(R"(C:\Cache\state.dat)", true));
  EXPECT_TRUE(files.SetCompression(R"(C:\Cache\state.dat)", false));
  // Read-only lives in the host permissions.
  fs::permissions(files.HostPath(R"(C:\Cache\state.dat)"), fs::perms::owner_write,
                  fs::perm_options::remove);
  // The hidden flag survives compression on and off, a host permission change and a write to a
  // sibling.
  EXPECT_TRUE(files.IsHidden(R"(C:\Cache\state.dat)"));
  files.WriteText(R"(C:\Cache\other.dat)", "x");
  EXPECT_TRUE(files.IsHidden(R"(C:\Cache\state.dat)"));
  // Only SetNormalAttributes clears the flag, and it succeeds even on a file the host made
  // read-only.
  EXPECT_TRUE(files.SetNormalAttributes(R"(C:\Cache\state.dat)"));
  EXPECT_FALSE(files.IsHidden(R"(C:\Cache\state.dat)"));
}

TEST_F(SimFileSystemAttributesTest, NormalAttributesClearHiddenButKeepCompression) {
  files.CreateFolders(R"(C:\Cache)");
  ASSERT_TRUE(files.SetHidden(R"(C:\Cache)"));
  ASSERT_TRUE(files.SetCompression(R"(C:\Cache)", true));
  // Normal attributes clear the hidden flag only; compression is a separate setting and stays.
  EXPECT_TRUE(files.SetNormalAttributes(R"(c:\cache)"));
  EXPECT_FALSE(files.IsHidden(R"(C:\Cache)"));
  EXPECT_TRUE(files.IsCompressed(R"(C:\Cache)"));
}

TEST_F(SimFileSystemAttributesTest, MissingPathsAreRefused) {
  // Every setter returns false for a missing file or folder, and the failed SetHidden creates no
  // folder.
  EXPECT_FALSE(files.SetHidden(R"(C:\Missing)"));
  EXPECT_FALSE(files.SetHidden(R"(C:\Missing\file.txt)"));
  EXPECT_FALSE(files.SetCompression(R"(C:\Missing)", true));
  EXPECT_FALSE(files.SetNormalAttributes(R"(C:\Missing)"));
  EXPECT_FALSE(files.IsHidden(R"(C:\Missing)"));
  EXPECT_FALSE(files.IsCompressed(R"(C:\Missing)"));
  EXPECT_FALSE(files.FolderExists(R"(C:\Missing)"));
}

TEST_F(SimFileSystemAttributesTest, CompressionSwitchesOnAndOff) {
  files.CreateFolders(R"(C:\Cache)");
  EXPECT_FALSE(files.IsCompressed(R"(C:\Cache)"));
  EXPECT_TRUE(files.SetCompression(R"(C:\Cache)", true));
  EXPECT_TRUE(files.IsCompressed(R"(C:\CACHE)"));
  // Switching compression on does not touch the hidden flag.
  EXPECT_FALSE(files.IsHidden(R"(C:\Cache)"));
  EXPECT_TRUE(files.SetCompression(R"(C:\Cache)", false));
  EXPECT_FALSE(files.IsCompressed(R"(C:\Cache)"));
}

TEST_F(SimFileSystemAttributesTest, RemovingForgetsTheAttributes) {
  files.WriteText(R"(C:\Cache\state.dat)", "state");
  ASSERT_TRUE(files.SetHidden(R"(C:\Cache\state.dat)"));
  ASSERT_TRUE(files.SetCompression(R"(C:\Cache\state.dat)", true));
  ASSERT_TRUE(files.SetHidden(R"(C:\Cache)"));
  ASSERT_TRUE(files.RemoveFile(R"(C:\CACHE\state.DAT)"));
  ASSERT_TRUE(files.RemoveFolder(R"(C:\Cache)"));
  // Writing the same path again after removal gives a file and folder with no flags left over.
  files.WriteText(R"(C:\Cache\state.dat)", "again");
  EXPECT_FALSE(files.IsHidden(R"(C:\Cache\state.dat)"));
  EXPECT_FALSE(files.IsCompressed(R"(C:\Cache\state.dat)"));
  EXPECT_FALSE(files.IsHidden(R"(C:\Cache)"));
}

TEST_F(SimFileSystemAttributesTest, MoveOverReplacesAnExistingFile) {
  files.WriteText(R"(C:\Cache\state.new)", "fresh state");
  files.WriteText(R"(C:\Cache\state.dat)", "an older and longer state");
  // Both ends match case-blindly. The fresh text replaces the whole old file and leaves no tail of
  // the longer content.
  EXPECT_TRUE(files.MoveOver(R"(C:\Cache\STATE.NEW)", R"(c:\cache\state.dat)"));
  EXPECT_EQ(files.ReadText(R"(C:\Cache\state.dat)"), "fresh state");
  EXPECT_FALSE(files.FileExists(R"(C:\Cache\state.new)"));
  // Only the renamed file is left in the folder.
  EXPECT_EQ(files.ListFolder(R"(C:\Cache)").size(), 1u);
}

TEST_F(SimFileSystemAttributesTest, MoveOverToANewNameAndAnotherFolder) {
  files.WriteText(R"(C:\A\file.txt)", "content");
  files.CreateFolders(R"(C:\B)");
  EXPECT_TRUE(files.MoveOver(R"(C:\A\file.txt)", R"(C:\B\renamed.txt)"));
  EXPECT_EQ(files.ReadText(R"(C:\b\RENAMED.txt)"), "content");
  EXPECT_FALSE(files.FileExists(R"(C:\A\file.txt)"));
}

TEST_F(SimFileSystemAttributesTest, MoveOverFailsWithoutTouchingTheDestination) {
  files.WriteText(R"(C:\Cache\state.dat)", "kept");
  ASSERT_TRUE(files.SetHidden(R"(C:\Cache\state.dat)"));
  // A failed move leaves the destination's content and its hidden flag as they were.
  EXPECT_FALSE(files.MoveOver(R"(C:\Cache\missing.new)", R"(C:\Cache\state.dat)"));
  EXPECT_EQ(files.ReadText(R"(C:\Cache\state.dat)"), "kept");
  EXPECT_TRUE(files.IsHidden(R"(C:\Cache\state.dat)"));

  // A folder is neither moved nor replaced.
  files.CreateFolders(R"(C:\Folder)");
  EXPECT_FALSE(files.MoveOver(R"(C:\Folder)", R"(C:\Cache\state.dat)"));
  EXPECT_EQ(files.ReadText(R"(C:\Cache\state.dat)"), "kept");
  files.WriteText(R"(C:\source.txt)", "source");
  EXPECT_FALSE(files.MoveOver(R"(C:\source.txt)", R"(C:\Folder)"));
  EXPECT_TRUE(files.FolderExists(R"(C:\Folder)"));
  EXPECT_TRUE(files.FileExists(R"(C:\source.txt)"));
  // A missing destination folder.
  EXPECT_FALSE(files.MoveOver(R"(C:\source.txt)", R"(C:\NoSuchFolder\x.txt)"));
  EXPECT_TRUE(files.FileExists(R"(C:\source.txt)"));
}

TEST_F(SimFileSystemAttributesTest, AttributesFollowAMove) {
  files.WriteText(R"(C:\Cache\state.new)", "fresh");
  files.WriteText(R"(C:\Cache\state.dat)", "old");
  ASSERT_TRUE(files.SetCompression(R"(C:\Cache\state.new)", true));
  ASSERT_TRUE(files.SetHidden(R"(C:\Cache\state.dat)"));  // the replaced file's flag goes away
  EXPECT_TRUE(files.MoveOver(R"(C:\Cache\state.new)", R"(C:\Cache\state.dat)"));
  // The moved file brings its compression, the replaced file's hidden flag is gone, and the old
  // name keeps nothing.
  EXPECT_TRUE(files.IsCompressed(R"(C:\Cache\state.dat)"));
  EXPECT_FALSE(files.IsHidden(R"(C:\Cache\state.dat)"));
  EXPECT_FALSE(files.IsCompressed(R"(C:\Cache\state.new)"));

  ASSERT_TRUE(files.SetHidden(R"(C:\Cache\state.dat)"));
  // Moving into another folder also carries every flag, here both hidden and compressed.
  EXPECT_TRUE(files.MoveOver(R"(C:\Cache\state.dat)", R"(C:\Elsewhere.dat)"));
  EXPECT_TRUE(files.IsHidden(R"(C:\elsewhere.DAT)"));
  EXPECT_TRUE(files.IsCompressed(R"(C:\elsewhere.DAT)"));
  EXPECT_FALSE(files.IsHidden(R"(C:\Cache\state.dat)"));
  // A new file under the old name starts plain.
  files.WriteText(R"(C:\Cache\state.dat)", "new");
  EXPECT_FALSE(files.IsHidden(R"(C:\Cache\state.dat)"));
  EXPECT_FALSE(files.IsCompressed(R"(C:\Cache\state.dat)"));
}

TEST_F(SimFileSystemAttributesTest, MovingAFileOntoItselfKeepsItAndItsAttributes) {
  files.WriteText(R"(C:\state.dat)", "same");
  ASSERT_TRUE(files.SetHidden(R"(C:\state.dat)"));
  // A destination that differs only in case is the same file, so the move succeeds without
  // deleting it.
  EXPECT_TRUE(files.MoveOver(R"(C:\state.dat)", R"(C:\STATE.DAT)"));
  EXPECT_EQ(files.ReadText(R"(C:\state.dat)"), "same");
  EXPECT_TRUE(files.IsHidden(R"(C:\state.dat)"));
}

TEST_F(SimFileSystemAttributesTest, AFolderMoveTakesTheMarksInsideAndNoneOfASiblings) {
  files.WriteText(R"(C:\Cache\setup.exe)", "program");
  files.WriteText(R"(C:\Cache2\state.dat)", "state");
  ASSERT_TRUE(files.SetCompression(R"(C:\Cache)", true));
  files.MarkInUse(R"(C:\Cache\setup.exe)");
  ASSERT_TRUE(files.SetHidden(R"(C:\Cache2\state.dat)"));
  // The source is named in lower case. Compression and the in-use mark of setup.exe move to
  // C:\Moved, while C:\Cache2, whose name starts with Cache, keeps its own hidden flag.
  ASSERT_TRUE(files.MoveFolder(R"(C:\cache)", R"(C:\Moved)"));
  EXPECT_TRUE(files.IsCompressed(R"(C:\MOVED)"));
  EXPECT_FALSE(files.RemoveFile(R"(C:\Moved\setup.exe)")) << "still in use after the move";
  EXPECT_TRUE(files.IsHidden(R"(C:\Cache2\state.dat)"));
  // A new folder under the old name starts plain.
  files.WriteText(R"(C:\Cache\setup.exe)", "new");
  EXPECT_FALSE(files.IsCompressed(R"(C:\Cache)"));
  // The in-use mark did not stay behind at the old path.
  EXPECT_TRUE(files.RemoveFile(R"(C:\Cache\setup.exe)"));
}

TEST_F(SimFileSystemAttributesTest, AFolderStaysOnItsDrive) {
  // Makes drive D exist in the host folder, so the refusal comes from the change of drive and not
  // from a missing drive.
  fs::create_directories(host.path() / "d");
  files.WriteText(R"(C:\Cache\setup.exe)", "program");
  EXPECT_FALSE(files.MoveFolder(R"(C:\Cache)", R"(D:\Cache)"));
  EXPECT_TRUE(files.FileExists(R"(C:\Cache\setup.exe)"));
  EXPECT_FALSE(files.FolderExists(R"(D:\Cache)"));
}

TEST_F(SimFileSystemAttributesTest, AJunctionIsListedAsSuchAndRemovedAsALink) {
  files.WriteText(R"(C:\Target\kept.txt)", "kept");
  files.CreateFolders(R"(C:\Tree\plain)");
  ASSERT_TRUE(files.CreateJunction(R"(C:\Tree\Link)", R"(C:\Target)"));
  // Entries give the name as created, whether the item is a folder and whether it is a reparse
  // point.
  const std::vector<platform::FolderEntry> entries = files.ListFolder(R"(C:\Tree)");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Link");
  EXPECT_TRUE(entries[0].isFolder);
  EXPECT_TRUE(entries[0].isReparsePoint);
  EXPECT_EQ(entries[1].name, "plain");
  EXPECT_FALSE(entries[1].isReparsePoint);
  EXPECT_TRUE(files.FileExists(R"(C:\Tree\link\KEPT.TXT)")) << "paths lead through it";
  EXPECT_TRUE(files.RemoveFolder(R"(C:\Tree\link)")) << "though what it leads to is not empty";
  EXPECT_FALSE(files.FolderExists(R"(C:\Tree\Link)"));
  EXPECT_EQ(files.ReadText(R"(C:\Target\kept.txt)"), "kept");
}

TEST_F(SimFileSystemAttributesTest, AFileInUseIsNeitherRemovedNorReplacedButMoves) {
  files.WriteText(R"(C:\Cache\setup.exe)", "program");
  files.WriteText(R"(C:\other.exe)", "other");
  // Marking a file in use matches its path case-blindly too.
  files.MarkInUse(R"(C:\Cache\SETUP.EXE)");
  EXPECT_FALSE(files.RemoveFile(R"(C:\Cache\setup.exe)"));
  EXPECT_FALSE(files.CopyOver(R"(C:\other.exe)", R"(C:\Cache\setup.exe)"));
  EXPECT_FALSE(files.MoveOver(R"(C:\other.exe)", R"(C:\Cache\setup.exe)"));
  // Opening the file for writing throws Error instead of returning false.
  EXPECT_THROW(files.CreateForWriting(R"(C:\Cache\setup.exe)"), Error);
  EXPECT_FALSE(files.AppendToFile(R"(C:\Cache\setup.exe)", "x", 1, false));
  // A folder holding a file in use cannot be removed either.
  EXPECT_FALSE(files.RemoveFolder(R"(C:\Cache)"));
  EXPECT_EQ(files.ReadText(R"(C:\Cache\setup.exe)"), "program");
  EXPECT_TRUE(files.CopyOver(R"(C:\Cache\setup.exe)", R"(C:\copy.exe)")) << "it can still be read";
  EXPECT_TRUE(files.MoveOver(R"(C:\Cache\setup.exe)", R"(C:\Cache\renamed.exe)"));
  EXPECT_FALSE(files.RemoveFile(R"(C:\Cache\renamed.exe)")) << "the mark goes with the file";
  EXPECT_TRUE(files.RemoveFile(R"(C:\copy.exe)"));
}

TEST_F(SimFileSystemAttributesTest, DeletionsAtRestartAreRecordedWhenTheSystemTakesThem) {
  files.WriteText(R"(C:\Cache\setup.exe)", "program");
  EXPECT_TRUE(files.DeleteAtRestart(R"(C:\Cache\setup.exe)"));
  EXPECT_TRUE(files.DeleteAtRestart(R"(C:\Cache)"));
  EXPECT_TRUE(files.DeleteAtRestart(R"(C:\Missing.exe)")) << "read only at the next start";
  // An empty path is refused.
  EXPECT_FALSE(files.DeleteAtRestart(""));
  // With the accept hook returning false, the request fails and is not recorded. The earlier
  // entries stay in request order.
  files.acceptsDeletionsAtRestart = [] { return false; };
  EXPECT_FALSE(files.DeleteAtRestart(R"(C:\Cache\setup.exe)"));
  EXPECT_EQ(files.DeletionsAtRestart(),
            (std::vector<std::string>{R"(C:\Cache\setup.exe)", R"(C:\Cache)", R"(C:\Missing.exe)"}));
  // Recording a deletion leaves the file in place.
  EXPECT_TRUE(files.FileExists(R"(C:\Cache\setup.exe)"));
}

// An OS profile and whether a SimMachine built from it accepts deletions at restart.
struct RestartListCase {
  const char* name;
  OsProfile (*profile)();
  bool accepted;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const RestartListCase& c, std::ostream* out) { *out << c.name; }

class SimMachineRestartListTest : public ::testing::TestWithParam<RestartListCase> {};

TEST_P(SimMachineRestartListTest, OnlyAnAdministratorOfTheNtFamilyReachesIt) {
  testing::TempFolder host;
  SimMachine machine(host.path(), GetParam().profile());
  machine.files.WriteText(R"(C:\Cache\setup.exe)", "program");
  // Only the XP administrator profile accepts; the XP limited user and Windows 98 refuse.
  EXPECT_EQ(machine.files.DeleteAtRestart(R"(C:\Cache\setup.exe)"), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SimMachineRestartListTest,
                         ::testing::Values(RestartListCase{"XpAdministrator", profiles::WindowsXpSp2Administrator, true},
                                           RestartListCase{"XpLimitedUser", profiles::WindowsXpSp2LimitedUser, false},
                                           RestartListCase{"Windows98", profiles::Windows98, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace zev::sim

namespace zev::sim {
namespace {

TEST(SimFileSystemShortNamesTest, OnlyNamesOutside83GetAShortName) {
  struct Case {
    const char* name;
    bool fits;
  } cases[] = {
      {"README.TXT", true}, {"readme.txt", true}, {"a", true}, {"ABCDEFGH.ABC", true}, {"$X~1!", true},
      {"ABCDEFGHI", false}, {"a.abcd", false}, {"a b", false}, {"a.b.c", false}, {".x", false},
      {"a.", false}, {"a+b", false}, {"\xE9t\xE9.txt", false}, {"", false},
  };
  // A name fits with at most eight characters before an optional single dot and one to three
  // characters after it. Blanks and plus signs are not allowed. Lower case and $, ~ and ! are
  // accepted, while a leading or trailing dot and the empty name are not.
  for (const Case& c : cases) EXPECT_EQ(FitsShortName(c.name), c.fits) << c.name;
}

TEST(SimFileSystemShortNamesTest, ShortPathsFollowTheSiblingsInListingOrder) {
  testing::TempFolder host;
  SimFileSystem files{host.path()};
  // Both Program Files folders are siblings under C:\, and their listing order decides which gets
  // ~1 and which ~2.
  for (const char* file : {R"(C:\Program Files\Common Files\Readme File.txt)", R"(C:\Program Files (x86)\x.tar.gz)",
                           R"(C:\Data\.gitignore)", R"(C:\Data\a+b c.txt)", R"(C:\Data\My Documents.backup)",
                           R"(C:\Windows\notepad.exe)"})
    files.WriteText(file, "x");
  struct Case {
    const char* path;
    // A long component becomes up to six upper-case characters, then ~1 and an extension of at
    // most three. Blanks and inner dots go, + turns into _, and a leading dot is dropped. So My
    // Documents.backup gives MYDOCU~1.BAC and x.tar.gz gives XTAR~1.GZ.
    const char* shortPath;
  } cases[] = {
      {R"(C:\Program Files\Common Files\Readme File.txt)", R"(C:\PROGRA~1\COMMON~1\README~1.TXT)"},
      {R"(c:\program files (X86)\X.TAR.GZ)", R"(c:\PROGRA~2\XTAR~1.GZ)"},
      {R"(C:\Data\.gitignore)", R"(C:\Data\GITIGN~1)"},
      {R"(C:\Data\a+b c.txt)", R"(C:\Data\A_BC~1.TXT)"},
      {R"(C:\Data\My Documents.backup)", R"(C:\Data\MYDOCU~1.BAC)"},
      // Names that fit stay as written, a trailing backslash too; relative paths start in C:\.
      {R"(c:\WINDOWS\notepad.EXE)", R"(c:\WINDOWS\notepad.EXE)"},
      {R"(C:\Program Files\)", R"(C:\PROGRA~1\)"},
      {R"(Program Files\Common Files)", R"(PROGRA~1\COMMON~1)"},
      {R"(C:\)", R"(C:\)"},
      {R"(C:\Program Files\missing.txt)", ""},
      {"", ""},
  };
  // Components that fit, including the drive, keep their spelling and case as written. A missing
  // item or an empty path gives an empty string.
  for (const Case& c : cases) EXPECT_EQ(files.ShortPath(c.path), c.shortPath) << c.path;
}

TEST(SimFileSystemShortNamesTest, AShortPathThatDoesNotFitMaxPathIsNone) {
  testing::TempFolder host;
  SimFileSystem files{host.path()};
  std::string path = "C:";
  while (path.size() < 250) path += R"(\abcdefgh)";
  ASSERT_TRUE(files.CreateFolders(path));
  // With every component fitting, the short path is the path itself.
  EXPECT_EQ(files.ShortPath(path), path);
  path += R"(\abcdefgh)";
  ASSERT_TRUE(files.CreateFolders(path));
  // One more step makes 263 characters, over the 260 of MAX_PATH, so ShortPath returns an empty
  // string.
  EXPECT_EQ(files.ShortPath(path), "");
}

}  // namespace
}  // namespace zev::sim
