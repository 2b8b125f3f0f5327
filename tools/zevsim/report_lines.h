#pragma once
// The report's lines made from what the simulated machine recorded.
#include <string>
#include <vector>

#include "setup/platform/sim/sim_installer.h"
#include "setup/platform/sim/sim_window_system.h"
#include "tools/zevsim/answer_script.h"

namespace zevsim {

// Pages in the order shown, each with the answers given on it.
std::vector<std::string> PageLines(const std::vector<std::string>& events, const std::vector<AnswerScript::Taken>& taken);
// Every message box with its buttons and the answer it got.
std::vector<std::string> MessageBoxLines(const std::vector<zev::sim::MessageBoxRecord>& boxes,
                                         const std::vector<AnswerScript::Taken>& taken);

// The product's state as the installer answers it: "installed (package {...})" or "not installed".
std::string ProductState(zev::sim::SimInstaller& installer, const std::string& productCode);

struct InstallerView {
  std::string productCode;
  std::string productBefore;  // ProductState before the run
  std::string packagePath;    // where the engine opens the setup database
  zev::sim::SimPackage packageBefore;
  std::size_t firstCall = 0;  // the installer's calls before it were made before the run
};
// The product before and after, every transaction, and the package properties the run set.
std::vector<std::string> InstallerLines(zev::sim::SimInstaller& installer, const InstallerView& view);

}  // namespace zevsim
