// The simulated installer's package as zevsim makes it from the script, and the files its
// transactions lay down and take away.
#include <gtest/gtest.h>

#include "support/script_text.h"
#include "support/temp_folder.h"
#include "tools/zevsim/package_installer.h"

namespace zevsim {
namespace {

constexpr const char* kPackage = "C:\\Temp\\zev1\\setup.msi";
constexpr const char* kTarget = "C:\\Program Files\\TX880\\";

zev::ScriptCommand InstallFiles(const std::string& header, const std::string& files) {
  zev::ScriptCommand command{"Install Files", {files, "", "$TARGETDIR$"}};
  command.header = header;
  return command;
}

TEST(ZevsimPackageInstaller, ThePackageCarriesTheScriptsProduct) {
  const zev::ScriptLists script = zev::testing::TestScript({});
  const zev::sim::SimPackage package = PackageFromScript(script);
  EXPECT_EQ(package.Property("ProductCode"), script.productCode);
  EXPECT_EQ(package.Property("ProductName"), "TX880 Test");
  EXPECT_EQ(package.Property("ProductVersion"), "1.0");
  EXPECT_EQ(package.Property("Manufacturer"), "Corvane");
  EXPECT_EQ(std::get<std::string>(package.summary.at(zev::platform::summary_property::kRevisionNumber)),
            script.revisionCode);
}

TEST(ZevsimPackageInstaller, TransactionsLayDownAndTakeAwayTheFilesOfTheCommandsSwitchedOn) {
  const zev::ScriptLists script = zev::testing::TestScript(
      {InstallFiles("0A1B2C3D", "bin/TX880Asio.dll|docs\\readme.txt"), InstallFiles("4E5F6071", "other.txt")});
  zev::testing::TempFolder host;
  zev::sim::SimMachine machine(host.path());
  zev::sim::SimPackage package = PackageFromScript(script);
  auto& rows = package.tables["Property"].rows;
  rows.push_back({"A0A1B2C3D", "TRUE"});
  rows.push_back({"P0A1B2C3D_1", kTarget});
  rows.push_back({"A4E5F6071", "FALSE"});
  rows.push_back({"P4E5F6071_1", kTarget});
  machine.installer.AddPackage(kPackage, package);
  PackageFiles files(script, machine);
  machine.installer.duringTransaction = [&files] { files.OnTransaction(); };
  const std::string dll = std::string(kTarget) + "TX880Asio.dll";

  ASSERT_EQ(machine.installer.Install(kPackage, "ADDLOCAL=ALL", {}), 0);
  EXPECT_TRUE(machine.files.FileExists(dll));
  EXPECT_TRUE(machine.files.FileExists(std::string(kTarget) + "readme.txt"));
  EXPECT_FALSE(machine.files.FileExists(std::string(kTarget) + "other.txt")) << "its command did not run";
  EXPECT_TRUE(machine.processes.RegisterLibrary(dll, true)) << "the installed library registers";

  ASSERT_EQ(machine.installer.Install(kPackage, "REMOVE=ALL", {}), 0);
  EXPECT_FALSE(machine.files.FileExists(dll));
  EXPECT_FALSE(machine.files.FolderExists(kTarget)) << "the emptied folder goes";
  EXPECT_TRUE(machine.files.FolderExists("C:\\Program Files\\"));
}

}  // namespace
}  // namespace zevsim
