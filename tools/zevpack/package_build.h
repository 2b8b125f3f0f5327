#pragma once
// The whole run: a script source and the project's files to a package folder (setup.exe,
// setup.res, setup.msi, zev.lib), or the plan's WiX source alone.
#include <filesystem>
#include <optional>
#include <string>

#include "tools/zevpack/package_plan.h"

namespace zevpack {

struct PackInputs {
  std::filesystem::path script;                  // script source (.zevs)
  std::optional<std::filesystem::path> files;    // what "Install Files" takes its sources from
  std::filesystem::path support;                 // the support files, for setup.res
  std::filesystem::path stub;                    // zevstub.exe
  std::filesystem::path library;                 // zev.lib
};

// The script read, checked with the engine's compile pass and planned. Throws PackError, with
// the source line where there is one.
struct PlannedScript {
  std::string compiled;  // the text appended to the stub
  PackagePlan plan;
};
PlannedScript PlanScript(const std::filesystem::path& script, const std::optional<std::filesystem::path>& files);

// Builds the package folder. Throws PackError; the output is then left as it was.
void BuildPackage(const PackInputs& inputs, const std::filesystem::path& output);

}  // namespace zevpack
