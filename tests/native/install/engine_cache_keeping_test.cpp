/*
 * Drives the engine-cache keeping and removal code through CacheHarness scripts, then checks the
 * simulated machine's files, registry and restart deletions. Each test builds a fresh harness from
 * an OS profile and runs scripts made of its own probes, variable settings and the harness's
 * Installed, Advertised and Removed commands. The cache folder under test is the revision code's
 * folder under the cache root. Several tests run one harness more than once, so a later run sees
 * what an earlier run left. A parameterized suite varies which "~n" names are already taken beside
 * the cache, to check the name chosen for a cache folder that is moved aside.
 */
#include "setup/install/engine_cache_keeping.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cache_harness.h"
#include "setup/engine/engine_state_file.h"

namespace zev::install {
namespace {

using platform::RegistryRoot;
using namespace testing;
namespace profiles = sim::profiles;

// The expected listing of a full cache: the five setup files plus instance.dat, setup.dat and
// setup.par, which the setup folder does not hold.
const std::vector<std::string> kEveryCachedFile = {"instance.dat", "setup.bmp", "setup.dat", "setup.exe",
                                                   "setup.msi",    "setup.par", "setup.res", "zev.lib"};

TEST(EngineCacheKeepingTest, AnInstallationCopiesTheSetupAndWritesItsState) {
  // The space in the setup folder's name makes the state file's data folder come out in its short
  // form.
  CacheHarness h(profiles::WindowsXpSp2Administrator(), R"(C:\Setup Files\)");
  // The probe runs before Installed in the same script, so the property is already in the session
  // when setup.par is written.
  h.AddProbe("Property", [&h](Command&) { h.context.session.AddInstallerProperty("INSTALLDIR", R"(C:\TX880\)"); });
  h.Run({{"Property", {}}, kInstalled});
  const std::string cache = h.CacheFolder(true);
  ASSERT_EQ(h.Listing(cache), kEveryCachedFile);
  for (const char* name : CacheHarness::kSetupFiles) EXPECT_EQ(h.machine.files.ReadText(cache + name), name);
  // Each property takes two CRLF-ended lines, its name and then its value, so INSTALLDIR gives
  // "INSTALLDIR" followed by "C:\TX880\".
  EXPECT_EQ(h.machine.files.ReadText(cache + "setup.par"), "INSTALLDIR\r\nC:\\TX880\\\r\n");
  const EngineState state = ParseEngineState(h.machine.files.ReadText(cache + "setup.dat"));
  EXPECT_EQ(state.dataDir, R"(C:\SETUPF~1\data\)") << "the data folder's short form";
  EXPECT_EQ(state.componentNames, std::vector<std::string>{"VORN-PREDEF-COMPONENT"});
  EXPECT_EQ(state.targetDir, R"(C:\Program Files\TX880 Test\)");
  EXPECT_TRUE(h.machine.files.IsCompressed(cache));
  EXPECT_EQ(h.context.session.lastApply, EngineSession::Apply::Installed);
  EXPECT_FALSE(h.RuntimeErrorShown());
}

TEST(EngineCacheKeepingTest, TheNewInstancesPackageIsTheOneCached) {
  CacheHarness h(profiles::WindowsXpSp2Administrator());
  h.machine.files.WriteText(R"(C:\Temp\zev1\instance.msi)", "renewed package");
  // Passing a package path to KeepEngine makes the cached setup.msi a copy of that file instead of
  // the setup folder's setup.msi.
  h.AddProbe("Instance", [&h](Command&) { KeepEngine(h.context, KeepMode::Install, R"(C:\Temp\zev1\instance.msi)"); });
  h.Run({{"Instance", {}}});
  EXPECT_EQ(h.machine.files.ReadText(h.CacheFolder(true) + "setup.msi"), "renewed package");
}

TEST(EngineCacheKeepingTest, CompressionOfTheCacheAndTheMarkerFollowsTheScript) {
  // Each value gets a fresh harness, so one run's compression cannot carry over to the next.
  for (const char* compress : {"TRUE", "FALSE"}) {
    CacheHarness h(profiles::WindowsXpSp2Administrator());
    h.Run({SetVar("VORN_COMPRESS_INSTALLER_CACHE", compress), kAdvertised});
    const bool expected = compress == std::string("TRUE");
    EXPECT_EQ(h.machine.files.IsCompressed(h.CacheFolder(true)), expected) << compress;
    // The "__ad" marker inside the cache follows the same compression setting as the cache folder.
    EXPECT_EQ(h.machine.files.IsCompressed(h.CacheFolder(true) + "__ad"), expected) << compress;
  }
}

TEST(EngineCacheKeepingTest, AdvertisingLeavesTheMarkerAndInstallingRemovesItWhenEmpty) {
  CacheHarness h(profiles::WindowsXpSp2Administrator());
  const std::string marker = h.CacheFolder(true) + "__ad";
  h.Run({kAdvertised});
  EXPECT_TRUE(h.machine.files.FolderExists(marker));
  h.Run({kInstalled});
  EXPECT_FALSE(h.machine.files.FolderExists(marker));

  // Advertising again recreates the marker, and the foreign file written next keeps it from being
  // removed on installing.
  h.Run({kAdvertised});
  h.machine.files.WriteText(marker + "\\note.txt", "not ours");
  h.Run({kInstalled});
  EXPECT_TRUE(h.machine.files.FileExists(marker + "\\note.txt"));
}

TEST(EngineCacheKeepingTest, CopiesReplaceWhatAnEarlierRunLeftHiddenOrReadOnly) {
  CacheHarness h(profiles::WindowsXpSp2Administrator());
  const std::string cache = h.CacheFolder(true);
  // Hidden on the simulated file, while zev.lib loses owner write permission on its host file, so
  // both copies must overwrite what resists a plain write.
  h.machine.files.WriteText(cache + "setup.res", "old archive");
  ASSERT_TRUE(h.machine.files.SetHidden(cache + "setup.res"));
  h.machine.files.WriteText(cache + "zev.lib", "old library");
  std::filesystem::permissions(h.machine.files.HostPath(cache + "zev.lib"), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  h.Run({kInstalled});
  EXPECT_EQ(h.machine.files.ReadText(cache + "setup.res"), "setup.res");
  EXPECT_EQ(h.machine.files.ReadText(cache + "zev.lib"), "zev.lib");
}

TEST(EngineCacheKeepingTest, SetupFilesThatAreMissingAreLeftOut) {
  CacheHarness h(profiles::WindowsXpSp2Administrator());
  // Two of the five setup files are removed before the run, and the cache is expected to hold the
  // rest without a runtime error.
  h.machine.files.RemoveFile(R"(C:\Setup\setup.bmp)");
  h.machine.files.RemoveFile(R"(C:\Setup\setup.res)");
  h.Run({kInstalled});
  EXPECT_EQ(h.Listing(h.CacheFolder(true)),
            (std::vector<std::string>{"instance.dat", "setup.dat", "setup.exe", "setup.msi", "setup.par", "zev.lib"}));
  EXPECT_FALSE(h.RuntimeErrorShown());
}

TEST(EngineCacheKeepingTest, TheLanguageFileFollowsTheActiveLanguage) {
  CacheHarness h(profiles::WindowsXpSp2Administrator());
  const std::string languageFile = h.CacheFolder(true) + "setup.lan";
  // With LANGUAGE set, setup.lan holds the name and a CRLF. A later run whose script does not set
  // it deletes the file.
  h.Run({SetVar("LANGUAGE", "German"), kInstalled});
  EXPECT_EQ(h.machine.files.ReadText(languageFile), "German\r\n");
  h.Run({kInstalled});
  EXPECT_FALSE(h.machine.files.FileExists(languageFile));
}

TEST(EngineCacheKeepingTest, MediaModeTwoKeepsAnEmptyFileNamedByTheProductCode) {
  CacheHarness h(profiles::WindowsXpSp2Administrator());
  ScriptHeader header = testing::TestHeader();
  // Only the header's mediaMode differs from the test header.
  header.mediaMode = "2";
  h.Run({kInstalled}, header);
  const std::string marker = h.CacheFolder(true) + kProductCode;
  ASSERT_TRUE(h.machine.files.FileExists(marker));
  EXPECT_EQ(h.machine.files.ReadText(marker), "");
}

TEST(EngineCacheKeepingTest, InstallingThenUninstallingLeavesNothingBehind) {
  CacheHarness h(profiles::WindowsXpSp2Administrator());
  const std::string entry = std::string(kUninstallKey) + "TX880 Test";
  const std::string identity = std::string(kIdentCacheKey) + kProductCode;
  // What an earlier per-user installation left.
  h.machine.registry.WriteValue({RegistryRoot::CurrentUser, entry}, "DisplayName",
                                platform::RegistryValue::String("TX880 Test"));
  h.machine.registry.WriteValue({RegistryRoot::CurrentUser, identity}, "",
                                platform::RegistryValue::String(h.CacheFolder(false)));
  // The same variable command is repeated in the removal run so that both runs start from the same
  // script variables.
  const ScriptCommand persistent{"Set Variable", {"DRIVERMODE$VORN$VORN$TRUE", "ASIO", "FALSE"}};
  h.Run({persistent, SetVar("VORN_COMPRESS_INSTALLER_CACHE", "FALSE"), kAdvertised, kInstalled});
  ASSERT_TRUE(h.machine.files.FolderExists(h.CacheFolder(true)));
  ASSERT_TRUE(h.machine.registry.KeyExists({RegistryRoot::LocalMachine, entry}));

  h.Run({persistent, kRemoved});
  // The folder must be gone once the run ends, and DeletionsAtRestart is checked empty below, so
  // nothing is merely scheduled.
  EXPECT_FALSE(h.machine.files.FolderExists(h.CacheFolder(true))) << "not even by the end of the run";
  EXPECT_EQ(h.Listing(h.CacheRoot(true)), std::vector<std::string>{});
  for (RegistryRoot root : {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser}) {
    EXPECT_FALSE(h.machine.registry.KeyExists({root, entry}));
    EXPECT_FALSE(h.machine.registry.KeyExists({root, identity}));
  }
  EXPECT_TRUE(h.machine.files.DeletionsAtRestart().empty());
  EXPECT_EQ(h.context.session.lastApply, EngineSession::Apply::Removed);
}

struct InUseCase {
  const char* name;
  std::vector<std::string> taken;  // names beside the cache folder before the removal ("\" ends a folder)
  // The name under the cache root that the in-use cache folder is expected to be moved to.
  const char* movedTo;
};

// Lets gtest print a case by its name alone.
void PrintTo(const InUseCase& c, std::ostream* out) { *out << c.name; }

class CacheInUseTest : public ::testing::TestWithParam<InUseCase> {};

TEST_P(CacheInUseTest, IsMovedAsideAndDeletedAtRestart) {
  CacheHarness h(profiles::WindowsXpSp2Administrator());
  const std::string root = h.CacheRoot(true);
  h.Run({kInstalled});
  for (const std::string& name : GetParam().taken) {
    // A trailing backslash makes a folder, anything else a file, so both kinds of entry occupy a
    // "~n" name.
    if (name.ends_with('\\'))
      h.machine.files.CreateFolders(root + name);
    else
      h.machine.files.WriteText(root + name, "taken");
  }
  // The running copy of the setup program and the library it imports.
  h.machine.files.MarkInUse(h.CacheFolder(true) + "setup.exe");
  h.machine.files.MarkInUse(h.CacheFolder(true) + "zev.lib");
  // The two in-use files keep the cache folder from being deleted during removal.
  h.Run({kRemoved});

  const std::string moved = root + GetParam().movedTo;
  EXPECT_FALSE(h.machine.files.FolderExists(h.CacheFolder(true)));
  EXPECT_EQ(h.Listing(moved), (std::vector<std::string>{"setup.exe", "zev.lib"}));
  // The files are scheduled before their folder, so the folder is empty by the time its own
  // deletion comes.
  EXPECT_EQ(h.machine.files.DeletionsAtRestart(),
            (std::vector<std::string>{moved + "\\setup.exe", moved + "\\zev.lib", moved}));
  for (const std::string& name : GetParam().taken) {
    const std::string path = root + name;
    EXPECT_TRUE(name.ends_with('\\') ? h.machine.files.FolderExists(path) : h.machine.files.FileExists(path)) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(
    FreeNames, CacheInUseTest,
    ::testing::Values(InUseCase{"FirstNumber", {}, "~0"},
                      InUseCase{"NextFolderName", {"~0\\"}, "~1"},
                      InUseCase{"PastFilesAndFolders", {"~0", "~1\\", "~3\\"}, "~2"}),
    [](const auto& info) { return info.param.name; });

TEST(EngineCacheKeepingTest, OnWindows98TheCacheLiesInCommonFilesAndWininitDeletesWhatIsInUse) {
  CacheHarness h(profiles::Windows98());
  // WININIT.INI is written into this folder, so it has to exist first.
  h.machine.files.CreateFolders(R"(C:\WINDOWS)");
  // On this profile the cache root is Common Files itself, so the revision folder sits directly in
  // it.
  const std::string cache = R"(C:\Program Files\Common Files\)" + std::string(kRevision) + "\\";
  h.Run({kInstalled});
  ASSERT_EQ(h.Listing(cache), kEveryCachedFile);
  h.machine.files.MarkInUse(cache + "setup.exe");
  h.machine.files.MarkInUse(cache + "zev.lib");
  h.Run({kRemoved});
  EXPECT_FALSE(h.machine.files.FolderExists(cache));
  // Each restart deletion becomes a "NUL=" line under [Rename] with the short path, in the same
  // order as before: files first, then the moved folder "~0".
  EXPECT_EQ(h.machine.files.ReadText(R"(C:\WINDOWS\WININIT.INI)"),
            "[Rename]\r\nNUL=C:\\PROGRA~1\\COMMON~1\\~0\\setup.exe\r\nNUL=C:\\PROGRA~1\\COMMON~1\\~0\\zev.lib\r\n"
            "NUL=C:\\PROGRA~1\\COMMON~1\\~0\r\n");
}

TEST(EngineCacheKeepingTest, WithoutARevisionCodeTheCacheRootIsLeftAlone) {
  CacheHarness h(profiles::WindowsXpSp2Administrator());
  const std::string other = h.CacheRoot(true) + R"({OTHER}\setup.exe)";
  h.machine.files.WriteText(other, "another product's cache");
  // An empty REVISIONCODE still runs install and removal, yet the root keeps only the other
  // product's folder and its file.
  h.Run({SetVar("REVISIONCODE", ""), kInstalled, kRemoved});
  EXPECT_EQ(h.Listing(h.CacheRoot(true)), std::vector<std::string>{"{OTHER}\\"});
  EXPECT_TRUE(h.machine.files.FileExists(other));
}

}  // namespace
}  // namespace zev::install

namespace zev::install {
namespace {

// Windows does not rename a folder a running program was started from: what it holds is then
// deleted where it is at the next restart, not left behind for good.
TEST(EngineCacheKeepingTest, AFolderThatCannotBeMovedIsDeletedWhereItIsAtRestart) {
  CacheHarness h(profiles::WindowsXpSp2Administrator());
  const std::string root = h.CacheRoot(true);
  h.Run({kInstalled});
  // Every name from "~0" to "~999" is taken, so the in-use folder finds no free name to be moved
  // to.
  for (int n = 0; n < 1000; ++n) h.machine.files.CreateFolders(root + "~" + std::to_string(n) + "\\");
  h.machine.files.MarkInUse(h.CacheFolder(true) + "setup.exe");
  h.Run({kRemoved});
  // The cache folder without its trailing backslash, the form restart deletions use for folders.
  const std::string folder = h.CacheFolder(true).substr(0, h.CacheFolder(true).size() - 1);
  // zev.lib, not marked in use here, is already gone, yet the restart list still names it along
  // with setup.exe and the folder itself.
  EXPECT_EQ(h.Listing(folder), std::vector<std::string>{"setup.exe"});
  EXPECT_EQ(h.machine.files.DeletionsAtRestart(),
            (std::vector<std::string>{folder + "\\setup.exe", folder + "\\zev.lib", folder}));
}

}  // namespace
}  // namespace zev::install
