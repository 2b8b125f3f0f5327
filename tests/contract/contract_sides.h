#pragma once
// What each implementation brings to the contract cases. The cases are written once against
// the seam interfaces; the sim program and the Windows program each define the *Sides()
// functions below with their own implementation and scratch area.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "setup/platform/file_system.h"
#include "setup/platform/installer.h"
#include "setup/platform/registry.h"
#include "setup/platform/window_system.h"

namespace zev::contract {

// A fresh registry with room for one case. Keys of a case live below a scratch key name
// (ScratchName()) under HKCU\Software and HKLM\SOFTWARE; the side removes them afterwards.
class RegistrySide {
 public:
  virtual ~RegistrySide() = default;
  virtual platform::Registry& Registry() = 0;
  virtual std::string ScratchName() const = 0;
  // A 32-bit program on 64-bit Windows: HKLM\SOFTWARE has two views.
  virtual bool SixtyFourBitWindows() const = 0;
};

// A file system with an empty scratch folder on C: for one case.
class FileSystemSide {
 public:
  virtual ~FileSystemSide() = default;
  virtual platform::FileSystem& Files() = 0;
  // Absolute, without a trailing backslash.
  virtual std::string ScratchFolder() const = 0;
  // A drive letter with colon ("Q:") that names no drive on this machine.
  virtual std::string MissingDrive() const = 0;
  // The interface can set the hidden attribute but not read it; each side looks itself.
  virtual bool IsHidden(const std::string& path) = 0;
};

// The product every side has installed: the one built from contract_product.wxs.
struct InstalledProduct {
  std::string productCode;
  std::string packageCode;
  std::string version;
  std::string name;
};

class InstallerSide {
 public:
  virtual ~InstallerSide() = default;
  virtual platform::Installer& Installer() = 0;
  // A copy of the contract product's package for one case to edit.
  virtual std::string EditablePackage() = 0;
  // A path where nothing is, and a file that is no package.
  virtual std::string MissingPackage() = 0;
  virtual std::string DamagedPackage() = 0;
};

// A window system for one case and the user in front of it, acting on a shown window: keys go
// to the control with the focus (the first in tab order after Show, an edit in the cases'
// form), clicks to the component's middle, a memo goes to its end with its vertical bar. Each
// action is over when the window has handled it.
class WindowSystemSide {
 public:
  virtual ~WindowSystemSide() = default;
  virtual platform::WindowSystem& Windows() = 0;
  virtual void PressReturn(platform::DialogWindow& window) = 0;
  virtual void PressEscape(platform::DialogWindow& window) = 0;
  virtual void PressAltF4(platform::DialogWindow& window) = 0;
  virtual void Click(platform::DialogWindow& window, const std::string& component) = 0;
  virtual void ScrollToEnd(platform::DialogWindow& window, const std::string& memo) = 0;
  virtual void PressTab(platform::DialogWindow& window, bool backwards) = 0;
  // The component with the keyboard focus; empty when none has it.
  virtual std::string Focused(platform::DialogWindow& window) = 0;
};

template <typename Side>
struct SideMaker {
  std::string name;  // letters and digits: it becomes part of the test names
  std::function<std::unique_ptr<Side>()> make;
};

// GoogleTest prints parameters of failed cases; the name is what identifies a side.
template <typename Side>
void PrintTo(const SideMaker<Side>& side, std::ostream* out) {
  *out << side.name;
}

std::vector<SideMaker<RegistrySide>> RegistrySides();
std::vector<SideMaker<FileSystemSide>> FileSystemSides();
std::vector<SideMaker<InstallerSide>> InstallerSides();
std::vector<SideMaker<WindowSystemSide>> WindowSystemSides();

// Wine stands in for Windows; the few cases where it answers otherwise are skipped under it.
bool RunningUnderWine();

// The product's codes and texts, as CMake passes them to the build of the MSI and of the tests.
InstalledProduct ContractProduct();

// The text with every occurrence of token replaced.
inline std::string Replaced(std::string text, std::string_view token, std::string_view by) {
  for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + by.size()))
    text.replace(at, token.size(), by);
  return text;
}

}  // namespace zev::contract
