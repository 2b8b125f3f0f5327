#pragma once
// Decides everything an "Apply Changes" or "Apply Patch" transaction will do, from the run's
// state and what the machine says now (short paths, the product's state, the advertised
// marker), without changing anything.
#include <string>

#include "setup/engine/engine_context.h"
#include "setup/install/install_plan.h"

namespace zev::install {

struct TransactionRequest {
  TransactionKind kind = TransactionKind::Install;
  std::string packagePath;   // the .msi, or the .msp of a patch
  std::string dataFolder;    // with a trailing backslash
  std::string sourceFolder;  // likewise
};

// Reads the property stores as they stand: the caller empties the package properties once the
// plan is made, and marks the component identifiers renewed when the plan renews them.
InstallPlan PlanTransaction(EngineContext& context, const TransactionRequest& request);

// The summary platform text for a target platform ("Win32" "Intel", "ia64" "Intel64", "x64").
std::string PackagePlatform(const std::string& targetPlatform);

}  // namespace zev::install
