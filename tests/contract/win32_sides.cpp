// The real Windows implementations as the contract's subject: a unique scratch key per case, a
// scratch folder under the temporary folder on C:, and the contract product installed by
// msi.dll for the whole run.
#include <windows.h>
#include <msi.h>

#include <atomic>

#include <gtest/gtest.h>

#include "contract_sides.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_installer.h"
#include "setup/platform/win32/win32_dialog_window.h"
#include "setup/platform/win32/win32_registry.h"
#include "setup/platform/win32/win32_ui_loop.h"
#include "setup/platform/win32/win32_window_system.h"
#include "test_support.h"
#include "user_input.h"

namespace zev::contract {
namespace {

using platform::RegistryKey;
using platform::RegistryRoot;
using platform::RegistryView;

// True only when IsWow64Process succeeds and reports WOW64. That is a 32-bit process on 64-bit
// Windows, so a native 64-bit build gets false.
bool SixtyFourBitWindows() {
  BOOL wow64 = FALSE;
  return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

class Win32RegistrySide final : public RegistrySide {
 public:
  // The name joins the process id with a process-wide counter, so sides in this run and in runs
  // alongside it use distinct keys. The atomic keeps the counter distinct if sides are made on
  // several threads.
  Win32RegistrySide() {
    static std::atomic<int> counter{0};
    scratchName_ = "ZevContract_" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
  }
  // Deletes the scratch key under both roots and in both views, so nothing a case wrote through
  // either view is left behind.
  ~Win32RegistrySide() override {
    for (auto view : {RegistryView::Force32, RegistryView::Force64}) {
      registry_.DeleteKey({RegistryRoot::CurrentUser, "Software\\" + scratchName_, view});
      registry_.DeleteKey({RegistryRoot::LocalMachine, "SOFTWARE\\" + scratchName_, view});
    }
  }

  platform::Registry& Registry() override { return registry_; }
  std::string ScratchName() const override { return scratchName_; }
  bool SixtyFourBitWindows() const override { return contract::SixtyFourBitWindows(); }

 private:
  win32::Win32Registry registry_;
  std::string scratchName_;
};

class Win32FileSystemSide final : public FileSystemSide {
 public:
  platform::FileSystem& Files() override { return files_; }
  std::string ScratchFolder() const override { return scratch_.Path(); }
  // Walks from Y: down to D: and returns the first letter whose bit is clear in the
  // GetLogicalDrives mask, where bit 0 is A:. For example, if Y: is unused, bit 24 is clear and
  // the result is "Y:". If every one of those letters is taken, the case fails and C: is returned.
  std::string MissingDrive() const override {
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'Y'; letter > 'C'; --letter) {
      if (!(drives & (1u << (letter - 'A')))) return std::string(1, letter) + ":";
    }
    ADD_FAILURE() << "every drive letter is taken";
    return "C:";
  }
  bool IsHidden(const std::string& path) override {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has the hidden bit set as well, so it must be ruled out first.
    // Otherwise a missing path would read as hidden.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN);
  }

 private:
  // Declared before files_, so the folder is made before the file system and removed after it.
  win32::test::ScratchFolder scratch_;
  win32::Win32FileSystem files_;
};

// The package is expected beside the test executable, the same file the global environment
// installs.
std::string BuiltPackage() {
  return win32::test::FolderOf(win32::test::OwnExecutablePath()) + "\\contract_product.msi";
}

class Win32InstallerSide final : public InstallerSide {
 public:
  platform::Installer& Installer() override { return installer_; }
  // Each call copies the built package again, overwriting any earlier copy, so a case edits only
  // its copy and never the built file.
  std::string EditablePackage() override {
    const std::string copy = scratch_ / "contract_product.msi";
    EXPECT_TRUE(CopyFileA(BuiltPackage().c_str(), copy.c_str(), FALSE)) << copy;
    return copy;
  }
  // Names a file in the scratch folder that is never created.
  std::string MissingPackage() override { return scratch_ / "missing.msi"; }
  std::string DamagedPackage() override {
    const std::string path = scratch_ / "damaged.msi";
    // CREATE_ALWAYS truncates any earlier file. The handle closes when the function returns,
    // before the caller opens the path.
    win32::UniqueHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    const char text[] = "no compound file";
    DWORD written = 0;
    // The length leaves out the terminating zero. The text is not a compound file, so it cannot be
    // opened as a package.
    EXPECT_TRUE(WriteFile(file.Get(), text, sizeof text - 1, &written, nullptr)) << path;
    return path;
  }

 private:
  win32::test::ScratchFolder scratch_;
  win32::Win32Installer installer_;
};

// Real messages: keys posted to the focused control, clicks to the control's middle, each
// handled through the loop and so through the dialog manager.
class Win32WindowSystemSide final : public WindowSystemSide {
 public:
  platform::WindowSystem& Windows() override { return windows_; }
  void PressReturn(platform::DialogWindow&) override { win32::test::PressKey(loop_, VK_RETURN); }
  void PressEscape(platform::DialogWindow&) override { win32::test::PressKey(loop_, VK_ESCAPE); }
  void PressAltF4(platform::DialogWindow&) override {
    win32::test::PressAltF4(loop_);
    // The system asks the window to close with a message of its own.
    win32::test::Settle(loop_);
  }
  void Click(platform::DialogWindow& window, const std::string& component) override {
    // The cast requires a window created by windows_. The click lands at the middle of the
    // control's client area; for a 100 by 20 client area that is (50, 10).
    HWND control = static_cast<win32::Win32DialogWindow&>(window).ControlWindow(component);
    RECT client{};
    GetClientRect(control, &client);
    win32::test::ClickAt(loop_, control, {client.right / 2, client.bottom / 2});
  }
  void ScrollToEnd(platform::DialogWindow& window, const std::string& memo) override {
    // Sends SB_BOTTOM to the memo's own window, which takes its bar to the end.
    win32::test::ScrollBar(loop_, static_cast<win32::Win32DialogWindow&>(window).ControlWindow(memo), SB_BOTTOM);
  }
  void PressTab(platform::DialogWindow&, bool backwards) override { win32::test::PressKey(loop_, VK_TAB, backwards); }
  std::string Focused(platform::DialogWindow& window) override {
    return static_cast<win32::Win32DialogWindow&>(window).FocusedComponent();
  }

 private:
  // Declared before windows_, which is constructed with a reference to it.
  win32::Win32UiLoop loop_;
  win32::Win32WindowSystem windows_{loop_};
};

// Installs contract_product.msi (built beside this program) before the first case and removes
// it after the last, without any user interface: installer errors would otherwise wait for a
// click.
class ContractProductInstallation : public ::testing::Environment {
 public:
  // Installer UI is turned off first, so a failing install returns an error instead of waiting for
  // a click. If ASSERT_EQ fails it leaves SetUp early, and installed_ stays false.
  void SetUp() override {
    MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
    const std::string package = BuiltPackage();
    ASSERT_EQ(MsiInstallProductA(package.c_str(), ""), static_cast<UINT>(ERROR_SUCCESS)) << "installing " << package;
    installed_ = true;
  }
  // Removes the product by its code only when SetUp installed it.
  void TearDown() override {
    if (!installed_) return;
    EXPECT_EQ(MsiConfigureProductA(ContractProduct().productCode.c_str(), INSTALLLEVEL_DEFAULT, INSTALLSTATE_ABSENT),
              static_cast<UINT>(ERROR_SUCCESS))
        << "removing the contract product";
  }

 private:
  bool installed_ = false;
};

// Registration happens during static initialization, before the tests run. Google Test takes
// ownership of the environment, and the pointer is kept only so the call runs.
[[maybe_unused]] const auto* const kInstallation =
    ::testing::AddGlobalTestEnvironment(new ContractProductInstallation);

}  // namespace

// Reports whether the real sides are running under Wine.
bool RunningUnderWine() { return win32::test::RunningUnderWine(); }

std::vector<SideMaker<RegistrySide>> RegistrySides() {
  return {{"Win32", [] { return std::make_unique<Win32RegistrySide>(); }}};
}

std::vector<SideMaker<FileSystemSide>> FileSystemSides() {
  return {{"Win32", [] { return std::make_unique<Win32FileSystemSide>(); }}};
}

std::vector<SideMaker<InstallerSide>> InstallerSides() {
  return {{"Win32", [] { return std::make_unique<Win32InstallerSide>(); }}};
}

std::vector<SideMaker<WindowSystemSide>> WindowSystemSides() {
  return {{"Win32", [] { return std::make_unique<Win32WindowSystemSide>(); }}};
}

}  // namespace zev::contract
