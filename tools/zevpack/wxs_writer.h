#pragma once
// The WiX source wixl builds the setup database from: everything of the plan that wixl 0.101
// expresses correctly. What it cannot (component conditions, the per-user-or-machine registry
// root, a shortcut's window state, INI and environment rows) msi_edits adds afterwards. File
// sources are written as the plan gives them: wixl wants them relative to its folder.
#include <string>

#include "tools/zevpack/package_plan.h"

namespace zevpack {

std::string WriteWxs(const PackagePlan& plan);

}  // namespace zevpack
