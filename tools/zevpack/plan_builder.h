#pragma once
// The package plan of a script: the product from its package header, and a component for
// every enabled installation-changing command (docs/zevpack.md).
#include <filesystem>
#include <optional>

#include "tools/zevc/source_reader.h"
#include "tools/zevpack/package_plan.h"

namespace zevpack {

// Throws PackError, at the command's source line where there is one, for what cannot become a
// package: a command without a header, one zevpack cannot build, a value the database cannot
// hold, a missing source file ("Install Files" takes them from filesFolder).
PackagePlan PlanPackage(const zevc::SourceScript& source, const std::optional<std::filesystem::path>& filesFolder);

}  // namespace zevpack
