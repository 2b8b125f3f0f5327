// The simulated machine as the contract's subject: a fresh registry, disk or product table per
// case. The registry cases run on a 32-bit and on a 64-bit profile, the two registry layouts.
#include "contract_sides.h"
#include "setup/platform/sim/sim_file_system.h"
#include "setup/platform/sim/sim_installer.h"
#include "setup/platform/sim/sim_os_profiles.h"
#include "setup/platform/sim/sim_registry.h"
#include "setup/platform/sim/sim_ui_loop.h"
#include "setup/platform/sim/sim_window_system.h"
#include "tests/native/support/temp_folder.h"

namespace zev::contract {
namespace {

// Each instance builds its own simulated system and registry from the profile it is given, so no
// key written by one case is seen by the next, and a single fixed scratch name serves every case.
class SimRegistrySide final : public RegistrySide {
 public:
  // Members initialize in declaration order, so sixtyFourBit_ copies is64Bit before the profile is
  // moved into system_, and registry_ is built only after system_ exists.
  explicit SimRegistrySide(sim::OsProfile profile)
      : sixtyFourBit_(profile.is64Bit), system_(std::move(profile)), registry_(system_) {}

  platform::Registry& Registry() override { return registry_; }
  std::string ScratchName() const override { return "ZevContract"; }
  bool SixtyFourBitWindows() const override { return sixtyFourBit_; }

 private:
  // Kept apart because the profile itself is moved into system_ and cannot be read afterwards.
  bool sixtyFourBit_;
  sim::SimSystemInfo system_;
  // Constructed from system_, so it must stay declared after system_.
  sim::SimRegistry registry_;
};

class SimFileSystemSide final : public FileSystemSide {
 public:
  // The simulated files live under the host temporary folder, which host_ creates before files_
  // since it is declared first. The scratch folder is created here so every case starts with it
  // present.
  SimFileSystemSide() : files_(host_.path()) { files_.CreateFolders(ScratchFolder()); }

  platform::FileSystem& Files() override { return files_; }
  std::string ScratchFolder() const override { return "C:\\Contract"; }
  // A fixed letter that the file-system cases use as the drive that does not exist.
  std::string MissingDrive() const override { return "Q:"; }
  bool IsHidden(const std::string& path) override { return files_.IsHidden(path); }

 private:
  testing::TempFolder host_;
  sim::SimFileSystem files_;
};

// The tables and summary wixl and msibuild write for contract_product.wxs, as far as the cases
// read them.
sim::SimPackage ContractPackage(const InstalledProduct& product) {
  // The product code, name, version and package code come from product, so the package agrees with
  // the product that SimInstallerSide registers. Every other value is fixed.
  sim::SimPackage package;
  package.tables["Property"] = {{"Property", "Value"},
                                1,
                                {{"ALLUSERS", "1"},
                                 {"Manufacturer", "Corvane"},
                                 {"ProductLanguage", "1033"},
                                 {"ProductCode", product.productCode},
                                 {"ProductName", product.name},
                                 {"ProductVersion", product.version},
                                 {"UpgradeCode", "{5B0C7E1A-93D4-4C2E-8F61-2A7D9B3E4C50}"}}};
  package.tables["Component"] = {{"Component", "ComponentId", "Directory_", "Attributes", "Condition", "KeyPath"},
                                 1,
                                 {{"cMarker", "{8D2E4F6A-1B3C-4D5E-9F70-A1B2C3D4E5F6}", "TARGETDIR", "4", "",
                                   "regC2BA1297729F8B714FFF6620BA0A469E"}}};
  package.summary = {{platform::summary_property::kTemplate, std::string("Intel;1033")},
                     {platform::summary_property::kRevisionNumber, product.packageCode},
                     {platform::summary_property::kWordCount, 2}};
  return package;
}

// Both paths are only keys of packages held by the simulated installer. No file is written for
// them.
const char* const kPackagePath = "C:\\Contract\\contract_product.msi";
const char* const kDamagedPath = "C:\\Contract\\damaged.msi";

class SimInstallerSide final : public InstallerSide {
 public:
  // Registers the contract product as installed in its default state, with its package code,
  // version and name. It then adds two packages: the editable package and one that only carries
  // the damaged flag. The missing path is never added, so the installer knows nothing of it.
  SimInstallerSide() {
    const InstalledProduct product = ContractProduct();
    installer_.AddProduct(product.productCode,
                          {platform::install_state::kDefault,
                           {{"PackageCode", product.packageCode},
                            {"VersionString", product.version},
                            {"ProductName", product.name}}});
    installer_.AddPackage(kPackagePath, ContractPackage(product));
    // The damaged package has no tables or summary, only the flag.
    sim::SimPackage damaged;
    damaged.damaged = true;
    installer_.AddPackage(kDamagedPath, std::move(damaged));
  }

  platform::Installer& Installer() override { return installer_; }
  std::string EditablePackage() override { return kPackagePath; }
  std::string MissingPackage() override { return "C:\\Contract\\missing.msi"; }
  std::string DamagedPackage() override { return kDamagedPath; }

 private:
  sim::SimInstaller installer_;
};

class SimWindowSystemSide final : public WindowSystemSide {
 public:
  platform::WindowSystem& Windows() override { return screen_; }
  void PressReturn(platform::DialogWindow& window) override { User(window).UserPressReturn(); }
  void PressEscape(platform::DialogWindow& window) override { User(window).UserPressEscape(); }
  void PressAltF4(platform::DialogWindow& window) override { User(window).UserPressAltF4(); }
  void Click(platform::DialogWindow& window, const std::string& component) override {
    User(window).UserClick(component);
  }
  void ScrollToEnd(platform::DialogWindow& window, const std::string& memo) override {
    // Scrolls to the maximum that the memo reports, which is the end of its bar.
    User(window).UserScroll(memo, window.VerticalScrollOf(memo).maximum);
  }
  void PressTab(platform::DialogWindow& window, bool backwards) override { User(window).UserPressTab(backwards); }
  std::string Focused(platform::DialogWindow& window) override { return screen_.Find(window.Name())->focused; }

 private:
  // Looks up the live simulated window by name and dereferences it, so the window must have been
  // created on screen_ and still be live.
  sim::SimDialogWindow& User(platform::DialogWindow& window) { return *screen_.Live(window.Name()); }

  // Declared before screen_, which is constructed with a reference to it.
  sim::SimUiLoop loop_;
  sim::SimWindowSystem screen_{loop_};
};

}  // namespace

// Returns false for every simulated side.
bool RunningUnderWine() { return false; }

// Two makers, so every registry case runs once on a 32-bit profile and once on a 64-bit profile.
// Each call of a lambda gives a fresh side.
std::vector<SideMaker<RegistrySide>> RegistrySides() {
  return {{"SimXp", [] { return std::make_unique<SimRegistrySide>(sim::profiles::WindowsXpSp2Administrator()); }},
          {"Sim7x64", [] { return std::make_unique<SimRegistrySide>(sim::profiles::Windows7x64()); }}};
}

std::vector<SideMaker<FileSystemSide>> FileSystemSides() {
  return {{"Sim", [] { return std::make_unique<SimFileSystemSide>(); }}};
}

std::vector<SideMaker<InstallerSide>> InstallerSides() {
  return {{"Sim", [] { return std::make_unique<SimInstallerSide>(); }}};
}

std::vector<SideMaker<WindowSystemSide>> WindowSystemSides() {
  return {{"Sim", [] { return std::make_unique<SimWindowSystemSide>(); }}};
}

}  // namespace zev::contract
