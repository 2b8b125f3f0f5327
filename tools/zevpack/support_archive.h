#pragma once
// setup.res: the support files in one ZIP archive, made with zip(1) from staged copies (fixed
// times and modes), members in name order, no extra fields: the same inputs give the same bytes.
#include <filesystem>

namespace zevpack {

// Archives every file below supportFolder into `archive` (which must not exist yet), staging
// them in workFolder. Throws PackError for an empty folder and for a name the setup's archive
// library would refuse.
void BuildSupportArchive(const std::filesystem::path& supportFolder, const std::filesystem::path& workFolder,
                         const std::filesystem::path& archive);

}  // namespace zevpack
