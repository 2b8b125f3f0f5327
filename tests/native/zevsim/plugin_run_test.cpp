// The package's plug-ins on the simulated machine: "Call DLL Function" answering from the
// simulated device and disk, "(Un)Install MSI Setup" from the simulated installer, as --device
// and --installed set them up.
#include <gtest/gtest.h>

#include <algorithm>

#include "test_package.h"

namespace zevsim {
namespace {

using namespace zevsim::testing;
using Lines = std::vector<std::string>;

// The hardware ID is built from build-time definitions. InstallDev is given it with "&MI_00"
// appended.
const std::string kDevice = std::string("USB\\VID_") + ZEVSIM_USB_VID + "&PID_" + ZEVSIM_USB_PID;
const std::string kDriver = "$PROGRAMFILES$Corvane\\TX880\\Driver";

// The text holds the library, the function, the return type, the result variable and the typed
// arguments, followed by ",$". CallDllFunction.dll is the plug-in's library and must be among the
// support files.
ScriptCommand CallDll(const std::string& text) { return {"Call DLL Function", {text + ",$", "CallDllFunction.dll"}}; }

// What the package script does with its plug-ins, in its order.
std::vector<ScriptCommand> PluginScript() {
  // The commands yield lines in report.plugins in this order. Get Folder Location and Delete Files
  // Recursive yield none, which is why eight commands give six expected lines.
  return {
      {"Get Folder Location", {"PROGRAMFILES", "20", "FALSE"}},
      CallDll("$SUPPORTDIR$\\UsbPresence.dll,GetDevicePresentCount,long,COUNT,\"pointer to string\"," + kDevice),
      CallDll("$SUPPORTDIR$\\InfDeploy.dll,InstallDev,bool,INSTALLED,long,5303,long,1,\"pointer to string\","
              "$SUPPORTDIR$,\"pointer to string\",CorvaneUsb.inf,\"pointer to string\"," + kDevice + "&MI_00"),
      {"Delete Files Recursive", {kDriver + "\\*.*"}},
      CallDll("kernel32.dll,RemoveDirectoryA,bool,REMOVED,\"pointer to string\"," + kDriver),
      CallDll("kernel32.dll,RemoveDirectoryA,bool,REMOVED,\"pointer to string\",$PROGRAMFILES$Corvane\\TX880"),
      CallDll("kernel32.dll,Sleep,long,,long,10"),
      {"(Un)Install MSI Setup", {"REMOVE=ALL,TRUE,$PRODUCTCODE$,FALSE,,,REMOVEOLD,ERROROLD,TRUE", "MsiSetup.dll"}},
  };
}

// These are the plug-in and library files the run needs besides the sample's pages; one case
// leaves out the INF file.
const Files kSupport = {{"CallDllFunction.dll", "plug-in"}, {"MsiSetup.dll", "plug-in"}, {"UsbPresence.dll", "library"},
                        {"InfDeploy.dll", "library"},       {"CorvaneUsb.inf", "driver information"}};

std::string Presence(int count) {
  return "Call DLL Function: UsbPresence.dll GetDevicePresentCount(\"" + kDevice + "\") = " + std::to_string(count);
}
// $SUPPORTDIR$ expands to the run's temporary folder, with a trailing backslash.
std::string InstallDev(const char* answer) {
  return "Call DLL Function: InfDeploy.dll InstallDev(5303, 1, \"C:\\Documents and Settings\\User\\Local "
         "Settings\\Temp\\zev1\\\", \"CorvaneUsb.inf\", \"" + kDevice + "&MI_00\") = " + answer;
}
std::string Remove(const std::string& folder, const char* answer) {
  return "Call DLL Function: kernel32.dll RemoveDirectoryA(\"C:\\Program Files\\Corvane\\" + folder + "\") = " + answer;
}
// Sleep is refused as not simulated, yet the run goes on and still ends with 0.
const std::string kSleep =
    "Call DLL Function: kernel32.dll Sleep(10): refused: kernel32.dll Sleep is not simulated by zevsim";
// The outcome comes with the installer's code: NOTINSTALLED with 1605 when no product is
// installed, SUCCESS with 0 when the older one is removed.
std::string Msi(const char* outcome, int code) {
  return "(Un)Install MSI Setup: \"REMOVE=ALL\" on {11111111-2222-4333-8444-555555555555} = " + std::string(outcome) +
         " (installer code " + std::to_string(code) + ")";
}

// The presence count is 3 with the device present and 0 without it. InstallDev answers TRUE only
// when the device is present and the INF file is there. Only the legacy-v1 layout has a driver
// folder for the delete to empty, so only there does RemoveDirectoryA succeed on it.
TEST(ZevsimPlugins, ThePluginsAnswerFromTheSimulatedDeviceDiskAndInstaller) {
  struct Case {
    const char* device;
    const char* installed;
    Lines plugins;
    const char* product;  // the installer's product line
    bool withInf = true;
  } cases[] = {
      {"present", "none",
       {Presence(3), InstallDev("TRUE"), Remove("TX880\\Driver", "FALSE"), Remove("TX880", "FALSE"), kSleep,
        Msi("NOTINSTALLED", 1605)},
       "not installed -> not installed"},
      {"absent", "older",
       {Presence(0), InstallDev("FALSE"), Remove("TX880\\Driver", "FALSE"), Remove("TX880", "FALSE"), kSleep,
        Msi("SUCCESS", 0)},
       "installed (package {00000000-0000-4000-8000-0000000000A1}) -> not installed"},
      // The legacy package's driver folder, emptied, goes; its product folder keeps its other files.
      {"present", "legacy-v1",
       {Presence(3), InstallDev("TRUE"), Remove("TX880\\Driver", "TRUE"), Remove("TX880", "FALSE"), kSleep,
        Msi("NOTINSTALLED", 1605)},
       "not installed -> not installed"},
      // InfDeploy checks that the INF file is there before it installs anything.
      {"present", "none",
       {Presence(3), InstallDev("FALSE"), Remove("TX880\\Driver", "FALSE"), Remove("TX880", "FALSE"), kSleep,
        Msi("NOTINSTALLED", 1605)},
       "not installed -> not installed", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + c.installed);
    TestPackage package;
    zev::ScriptHeader header = zev::testing::TestHeader({"Call DLL Function", "(Un)Install MSI Setup"});
    Files support = kSupport;
    if (!c.withInf) std::erase_if(support, [](const auto& file) { return file.first == "CorvaneUsb.inf"; });
    package.Write(PluginScript(), support, header);
    const RunReport report = package.Run({"--os", "xp-sp2", "--device", c.device, "--installed", c.installed});
    EXPECT_EQ(report.plugins, c.plugins);
    ASSERT_FALSE(report.installer.empty());
    // The first installer line is the product's state before and after the run. With "older"
    // installed, the REMOVE=ALL call takes it from installed to not installed.
    EXPECT_EQ(report.installer.front(), "product {11111111-2222-4333-8444-555555555555}: " + std::string(c.product));
    EXPECT_EQ(report.exitCode, 0);
  }
}

// A package path inside the support folder is the run's own setup.msi and installs. A path the
// simulated machine does not have gives installer code 1619.
TEST(ZevsimPlugins, InstallingAPackageThroughThePluginIsATransaction) {
  struct Case {
    const char* package;
    const char* line;
  } cases[] = {
      {"$SUPPORTDIR$setup.msi",
       "(Un)Install MSI Setup: \"ALLUSERS=1\" on C:\\Documents and Settings\\User\\Local Settings\\Temp\\zev1\\setup.msi "
       "= SUCCESS (installer code 0)"},
      {"C:\\Other\\other.msi",
       "(Un)Install MSI Setup: \"ALLUSERS=1\" on C:\\Other\\other.msi = ERROR (installer code 1619)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    TestPackage package;
    package.Write({{"(Un)Install MSI Setup", {std::string("ALLUSERS=1,FALSE,,FALSE,") + c.package + ",,RESULT,ERRORTEXT,FALSE",
                                              "MsiSetup.dll"}}},
                  kSupport, zev::testing::TestHeader({"(Un)Install MSI Setup"}));
    const RunReport report = package.Run({"--os", "xp-sp2"});
    EXPECT_EQ(report.plugins, Lines{c.line});
  }
}

// Removal lines start with "- ". The driver folder and its two files must be listed, while no line
// may remove the product folder's ReadMe.txt.
TEST(ZevsimPlugins, TheLegacyPackagesRemovalShowsInTheFileChanges) {
  TestPackage package;
  package.Write(PluginScript(), kSupport, zev::testing::TestHeader({"Call DLL Function", "(Un)Install MSI Setup"}));
  const RunReport report = package.Run({"--os", "xp-sp2", "--installed", "legacy-v1"});
  const Lines removed = {"- C:\\Program Files\\Corvane\\TX880\\Driver\\", "- C:\\Program Files\\Corvane\\TX880\\Driver\\TX880asio.dll",
                         "- C:\\Program Files\\Corvane\\TX880\\Driver\\TX880usb.inf"};
  for (const std::string& line : removed)
    EXPECT_NE(std::find(report.files.begin(), report.files.end(), line), report.files.end()) << line;
  for (const std::string& line : report.files)
    EXPECT_FALSE(line.starts_with("- C:\\Program Files\\Corvane\\TX880\\ReadMe.txt")) << "other files stay";
}

}  // namespace
}  // namespace zevsim
