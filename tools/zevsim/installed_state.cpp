/*
 * Puts the simulated machine into the state the Installed choice names before a run. It does this
 * either by entering the script's product in the installer's product table under some package
 * code, or by laying out the legacy TX880 driver package: its files, Start menu shortcuts, file
 * version, COM server entry and registry keys. PrepareInstalled picks the path, and the helpers
 * write straight into the machine, so this has to run before anything that should see that state.
 */
#include "tools/zevsim/installed_state.h"

#include "setup/platform/machine_info.h"
#include "setup/platform/text_util.h"

namespace zevsim {
namespace {

namespace csidl = zev::platform::csidl;
using zev::platform::RegistryKey;
using zev::platform::RegistryRoot;
using zev::platform::RegistryValue;

// The previous generation of the TX880 driver package: where its installer put things.
constexpr const char* kLegacyProduct = "Corvane\\TX880\\";
constexpr const char* kLegacyAsioDll = "Driver\\TX880asio.dll";
constexpr const char* kLegacyAsioKey = "SOFTWARE\\ASIO\\TX880 ASIO driver";
constexpr const char* kLegacyUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvane TX880 driver";
// The file version the legacy-v1 ASIO DLL reports through machine.facts; legacy-v2 gets the same
// layout with kLegacyVersion2.
constexpr zev::platform::FileVersion kLegacyVersion{1, 2, 0, 40};
// A later generation installed the same way, which the package leaves alone.
constexpr zev::platform::FileVersion kLegacyVersion2{2, 0, 0, 1};

void RegisterProduct(zev::sim::SimMachine& machine, const zev::ScriptLists& script, const std::string& packageCode) {
  // The product goes in with the default state, which is the state PrepareInstalled's Same case
  // tests for.
  machine.installer.AddProduct(script.productCode, {.state = zev::platform::install_state::kDefault,
                                                    .properties = {{"PackageCode", packageCode},
                                                                   {"ProductName", script.productTitle}}});
}

void InstallLegacyPackage(zev::sim::SimMachine& machine, const zev::platform::FileVersion& version) {
  zev::sim::SimFileSystem& files = machine.files;
  const std::string product =
      zev::WithTrailingBackslash(machine.machine.SpecialFolder(csidl::kProgramFiles)) + kLegacyProduct;
  const std::string asioDll = product + kLegacyAsioDll;
  files.CreateFolders(product + "Driver");
  files.WriteText(asioDll, "legacy ASIO driver");
  files.WriteText(product + "Driver\\TX880usb.inf", "legacy driver information");
  files.WriteText(product + "TX880 installer.exe", "legacy installer");
  files.WriteText(product + "ReadMe.txt", "legacy read-me");
  // Version and COM server entries are keyed by the upper-cased path, the same form
  // InstallFilesEffect uses for its COM server keys.
  machine.facts.fileVersions[zev::ToUpperAscii(asioDll)] = version;
  // Its DllUnregisterServer answers as a COM server's does.
  machine.processes.comServers.insert(zev::ToUpperAscii(asioDll));
  // Both the all-users and the current user's Programs folder get the shortcut, each in its own
  // Corvane\TX880 subfolder.
  for (int folder : {csidl::kCommonPrograms, csidl::kPrograms}) {
    const std::string shortcuts = zev::WithTrailingBackslash(machine.machine.SpecialFolder(folder)) + kLegacyProduct;
    files.CreateFolders(shortcuts);
    files.WriteText(shortcuts + "TX880 Control Panel.lnk", "legacy shortcut");
  }
  zev::sim::SimRegistry& registry = machine.registry;
  const RegistryKey asio{RegistryRoot::LocalMachine, kLegacyAsioKey};
  registry.WriteValue(asio, "CLSID", RegistryValue::String("{5A3C1E70-2B4D-4C8E-9F10-7D6E5B4A3C21}"));
  registry.WriteValue(asio, "Description", RegistryValue::String("TX880 ASIO driver"));
  const RegistryKey uninstall{RegistryRoot::LocalMachine, kLegacyUninstallKey};
  registry.WriteValue(uninstall, "DisplayName", RegistryValue::String("Corvane TX880 driver"));
  // The uninstall command is the quoted installer path followed by /remove.
  registry.WriteValue(uninstall, "UninstallString", RegistryValue::String("\"" + product + "TX880 installer.exe\" /remove"));
}

}  // namespace

void PrepareInstalled(Installed installed, const zev::ScriptLists& script, zev::sim::SimMachine& machine) {
  switch (installed) {
    case Installed::None: return;
    // Older registers the product under kOlderPackageCode instead of the script's revision code.
    case Installed::Older: return RegisterProduct(machine, script, kOlderPackageCode);
    // Same registers under the script's own revision code, and only when the product is not
    // already in the default state, so an entry the caller's installation made is kept.
    case Installed::Same:
      // A package whose run installs nothing still counts as installed.
      if (machine.installer.QueryProductState(script.productCode) != zev::platform::install_state::kDefault)
        RegisterProduct(machine, script, script.revisionCode);
      return;
    case Installed::LegacyV1: return InstallLegacyPackage(machine, kLegacyVersion);
    case Installed::LegacyV2: return InstallLegacyPackage(machine, kLegacyVersion2);
  }
}

}  // namespace zevsim
