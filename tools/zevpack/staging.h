#pragma once
// Copies of the inputs with one fixed time and mode, so that what archives store about them
// (the cabinet in setup.msi, setup.res) does not depend on when or how they were checked out.
#include <filesystem>

namespace zevpack {

// 2000-01-01 00:00:00 UTC, as seconds since 1970.
inline constexpr long long kStagedTime = 946684800;

// Copies a regular file to `to` (its folders made), mode 0644, modified at kStagedTime.
void StageFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace zevpack
