// The simulated installer's package as zevsim makes it from the script, and the files its
// transactions lay down and take away.
#include <gtest/gtest.h>

#include "support/script_text.h"
#include "support/temp_folder.h"
#include "tools/zevsim/package_installer.h"

namespace zevsim {
namespace {

using zev::platform::RegistryKey;
using zev::platform::RegistryRoot;
using zev::platform::RegistryValue;

// kTarget ends in a backslash because file names are appended to it directly, as in the dll path
// below.
constexpr const char* kPackage = "C:\\Temp\\zev1\\setup.msi";
constexpr const char* kTarget = "C:\\Program Files\\TX880\\";

// The header ties a command to its properties in the package. SwitchOn names them "A" plus the
// header for the switch, and "P" plus the header plus a number for each value.
zev::ScriptCommand Headed(std::string name, std::vector<std::string> parameters, std::string header) {
  zev::ScriptCommand command{std::move(name), std::move(parameters)};
  command.header = std::move(header);
  return command;
}
// The files parameter lists several files separated by "|". The test expects both the "bin/" file
// and the "docs\\" file directly under the target folder.
zev::ScriptCommand InstallFiles(const std::string& header, const std::string& files) {
  return Headed("Install Files", {files, "", "$TARGETDIR$"}, header);
}

// The package's Property table and its summary revision come from the script. ProductCode and the
// revision number match the script's own codes.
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

// The package's properties as a run sets them: the enable property and the value properties.
void SwitchOn(zev::sim::SimPackage& package, const std::string& header, bool on, const std::vector<std::string>& values) {
  // operator[] creates the Property table if the package has none yet.
  auto& rows = package.tables["Property"].rows;
  rows.push_back({"A" + header, on ? "TRUE" : "FALSE"});
  // Values count from 1, so header X with values {a, b} adds PX_1 = a and PX_2 = b.
  for (std::size_t i = 0; i < values.size(); ++i) rows.push_back({"P" + header + "_" + std::to_string(i + 1), values[i]});
}

TEST(ZevsimPackageInstaller, TransactionsCarryOutTheCommandsSwitchedOnAndRemoveThemAll) {
  const zev::ScriptLists script = zev::testing::TestScript(
      {InstallFiles("0A1B2C3D", "bin/TX880Asio.dll|docs\\readme.txt"), InstallFiles("4E5F6071", "other.txt"),
       Headed("Create Shortcut", {"$TARGETDIR$tool.exe", "Uninstall TX880", "$SHORTCUTFOLDER$", "", "REMOVE=TRUE"},
              "8293A4B5"),
       Headed("Write Registry", {"2", "2", "Software\\Corvane\\TX880", "Count", "7"}, "C6D7E8F9"),
       Headed("Write Registry", {"0", "1", "Software\\Corvane\\TX880", "Folder", "$TARGETDIR$"}, "0B1C2D3E")});
  zev::testing::TempFolder host;
  zev::sim::SimMachine machine(host.path());
  zev::sim::SimPackage package = PackageFromScript(script);
  // Two of the five commands are switched off, so their file and their current-user registry value
  // must not appear.
  SwitchOn(package, "0A1B2C3D", true, {kTarget});
  SwitchOn(package, "4E5F6071", false, {kTarget});
  SwitchOn(package, "8293A4B5", true, {"C:\\Menu\\TX880\\", "C:\\Cache\\setup.exe", "REMOVE=TRUE"});
  SwitchOn(package, "C6D7E8F9", true, {"Software\\Corvane\\TX880", "Count", "7"});
  SwitchOn(package, "0B1C2D3E", false, {"Software\\Corvane\\TX880", "Folder", kTarget});
  machine.installer.AddPackage(kPackage, package);
  // The lambda holds effects by reference, so effects must live through both Install calls. The
  // test's file and registry checks rest on what it does during each transaction.
  PackageEffects effects(script, machine);
  machine.installer.duringTransaction = [&effects] { effects.OnTransaction(); };
  const std::string dll = std::string(kTarget) + "TX880Asio.dll";
  const RegistryKey machineKey{RegistryRoot::LocalMachine, "Software\\Corvane\\TX880"};
  const RegistryKey userKey{RegistryRoot::CurrentUser, "Software\\Corvane\\TX880"};

  ASSERT_EQ(machine.installer.Install(kPackage, "ADDLOCAL=ALL", {}), 0);
  EXPECT_TRUE(machine.files.FileExists(dll));
  EXPECT_TRUE(machine.files.FileExists(std::string(kTarget) + "readme.txt"));
  EXPECT_FALSE(machine.files.FileExists(std::string(kTarget) + "other.txt")) << "its command did not run";
  EXPECT_TRUE(machine.processes.RegisterLibrary(dll, true)) << "the installed library registers";
  // The shortcut's folder, target and arguments come from the properties set above, not from the
  // script's own parameters such as $TARGETDIR$tool.exe. Its name is the command's second
  // parameter plus ".lnk".
  EXPECT_EQ(machine.files.ReadText("C:\\Menu\\TX880\\Uninstall TX880.lnk"),
            "target: C:\\Cache\\setup.exe\r\narguments: REMOVE=TRUE\r\n");
  EXPECT_EQ(machine.registry.ReadValue(machineKey, "Count"), RegistryValue::Dword(7));
  EXPECT_FALSE(machine.registry.KeyExists(userKey)) << "its command did not run";

  // The removal sets no values: the installation's remembered ones lead it.
  machine.installer.AddPackage(kPackage, PackageFromScript(script));
  ASSERT_EQ(machine.installer.Install(kPackage, "REMOVE=ALL", {}), 0);
  EXPECT_FALSE(machine.files.FileExists(dll));
  EXPECT_FALSE(machine.files.FolderExists(kTarget)) << "the emptied folder goes";
  EXPECT_TRUE(machine.files.FolderExists("C:\\Program Files\\"));
  EXPECT_FALSE(machine.files.FolderExists("C:\\Menu\\TX880\\"));
  EXPECT_FALSE(machine.registry.KeyExists(machineKey)) << "the emptied key goes";
  EXPECT_TRUE(machine.registry.KeyExists({RegistryRoot::LocalMachine, "Software\\Corvane"}));
}

}  // namespace
}  // namespace zevsim
