// zevsim on the sample package (package/sample), laid out by zevpack as the release does: an
// installation through the wizard and the removal Add/Remove Programs starts. Skipped where
// msitools or zip is missing, as zevpack needs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "test_package.h"
#include "tools/zevpack/package_build.h"

namespace zevsim {
namespace {

using namespace zevsim::testing;
using Lines = std::vector<std::string>;

// Asks the shell whether the tool is on the PATH; "command -v" exits 0 when it finds the tool, and
// all output is thrown away.
bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0; }

bool Has(const Lines& lines, const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); }

// Each test builds the sample package afresh with zevpack in its own temporary folder, so the
// tests share no files.
class ZevsimSample : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp skips the test body too, so no test runs without a package.
    for (const char* tool : {"wixl", "msibuild", "zip"})
      if (!OnPath(tool)) GTEST_SKIP() << "no " << tool;
    const std::filesystem::path sample = ZEVSIM_SAMPLE;
    // The stub is a bare program image; zevpack appends the compiled script to it to make
    // setup.exe.
    WriteHost(host_.path() / "zevstub.exe", zev::testing::PeImage({{0x400, 0x600}}));
    WriteHost(host_.path() / "zev.lib", "archive library");
    zevpack::BuildPackage({.script = sample / "setup.zevs",
                           .files = sample / "resources",
                           .support = sample / "resources",
                           .stub = host_.path() / "zevstub.exe",
                           .library = host_.path() / "zev.lib"},
                          Package());
  }

  std::filesystem::path Package() const { return host_.path() / "package"; }
  // Puts the package folder in front of the other words before parsing.
  RunReport Run(std::vector<std::string> words) {
    words.insert(words.begin(), Package().string());
    return RunPackage(ParseOptions(words));
  }

  zev::testing::TempFolder host_;
};

// The answers take the wizard through three pages, and the Progress page needs no answer. The
// licence file is 45 bytes, and the product gets both its own key and an uninstall entry.
TEST_F(ZevsimSample, TheWizardInstallsTheLicenceAndRegistersTheProduct) {
  const RunReport report = Run({"--os", "xp-sp2", "--answers", "next,next,install"});
  EXPECT_EQ(report.pages, (Lines{"Welcome: next", "Folder: next", "Ready: install", "Progress"}));
  EXPECT_EQ(report.exitCode, 0);
  EXPECT_EQ(report.installer.front(),
            "product {7C1A2B3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}: not installed -> installed (package "
            "{8D2B3C4E-5F60-4B7C-9D8E-0F1A2B3C4D5E})");
  EXPECT_TRUE(Has(report.files, "+ C:\\Program Files\\TX880 Sample\\licence.txt  (45 bytes)"));
  EXPECT_TRUE(Has(report.registry, "+ HKLM\\SOFTWARE\\Corvane\\TX880 Sample\\InstallDir  \"C:\\Program Files\\TX880 Sample\\\""));
  EXPECT_TRUE(Has(report.registry,
                  "+ HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TX880 Sample\\DisplayName  "
                  "\"TX880 Sample\""));
}

// Cancel confirmed with Yes leaves the wizard with exit code 2 and no file, registry or product
// change.
TEST_F(ZevsimSample, AWizardLeftWithCancelChangesNothing) {
  const RunReport report = Run({"--os", "vista", "--answers", "next,cancel,box:yes"});
  EXPECT_EQ(report.pages, (Lines{"Welcome: next", "Folder: cancel"}));
  EXPECT_EQ(report.exitCode, 2);
  EXPECT_EQ(report.registry, Lines{});
  EXPECT_EQ(report.files, Lines{});
  EXPECT_EQ(report.installer, Lines{"product {7C1A2B3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}: not installed -> not installed"});
}

// With --installed same, the package is first installed silently. REMOVE=TRUE then starts a run
// that shows only the Progress page and calls the installer with REMOVE=ALL, taking away the file
// and the keys.
TEST_F(ZevsimSample, StartedToRemoveItTheProductItInstalledGoes) {
  const RunReport report = Run({"--os", "xp-sp2", "--installed", "same", "--args", "REMOVE=TRUE"});
  EXPECT_EQ(report.pages, Lines{"Progress"});
  EXPECT_EQ(report.exitCode, 0);
  // ASSERT_GE stops the test before index 3 below could read past the end.
  ASSERT_GE(report.installer.size(), 4u);
  EXPECT_EQ(report.installer[0], "before the run: the package's silent installation, exit code 0");
  EXPECT_EQ(report.installer[1],
            "product {7C1A2B3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}: installed (package {8D2B3C4E-5F60-4B7C-9D8E-0F1A2B3C4D5E}) "
            "-> not installed");
  EXPECT_TRUE(report.installer[3].starts_with("  command line: REMOVE=ALL ")) << report.installer[3];
  EXPECT_TRUE(Has(report.files, "- C:\\Program Files\\TX880 Sample\\licence.txt"));
  EXPECT_TRUE(Has(report.registry, "- HKLM\\SOFTWARE\\Corvane\\TX880 Sample\\InstallDir"));
  EXPECT_TRUE(Has(report.registry, "- HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TX880 Sample\\"));
}

}  // namespace
}  // namespace zevsim
