#pragma once
// setup.msi: the generated WiX source built with wixl, then edited with msibuild.
#include <filesystem>

#include "tools/zevpack/package_plan.h"

namespace zevpack {

// Builds the database at `database` from the plan, staging its files and sources in workFolder.
void BuildDatabase(const PackagePlan& plan, const std::filesystem::path& workFolder,
                   const std::filesystem::path& database);

}  // namespace zevpack
