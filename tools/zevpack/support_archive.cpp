/*
 * Builds setup.res. It lists the support folder's regular files in sorted order and checks each
 * name against the setup's archive library. It then stages copies with fixed times and runs zip
 * over the staged folder.
 */
#include "tools/zevpack/support_archive.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/zevpack/pack_error.h"
#include "tools/zevpack/staging.h"
#include "tools/zevpack/tool_run.h"
#include "zevlib/entry_names.h"
#include "zevlib/errors.h"

namespace zevpack {

namespace {

// The files below the folder as archive names ("/" between folders), in byte order.
std::vector<std::string> MemberNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // An error stops the walk and is reported after the loop. Folders and other entries that are not
  // regular files give no member.
  std::filesystem::recursive_directory_iterator walk(folder, error), end;
  for (; !error && walk != end; walk.increment(error)) {
    if (!walk->is_regular_file()) continue;
    names.push_back(walk->path().lexically_relative(folder).generic_string());
  }
  if (error) throw PackError(folder.string() + ": cannot be read (" + error.message() + ")");
  // Sorting fixes the member order, which directory iteration leaves unspecified.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

void BuildSupportArchive(const std::filesystem::path& supportFolder, const std::filesystem::path& workFolder,
                         const std::filesystem::path& archive) {
  const std::vector<std::string> names = MemberNames(supportFolder);
  if (names.empty()) throw PackError(supportFolder.string() + ": the support folder holds no files");
  const std::filesystem::path staged = workFolder / "support";
  for (const std::string& name : names) {
    try {
      // CheckEntryName reports a refused name by throwing ZipError, which is turned into a
      // PackError naming the folder.
      zevlib::CheckEntryName(name);
    } catch (const zevlib::ZipError& error) {
      throw PackError(supportFolder.string() + ": the setup could not unpack \"" + name + "\": " + error.what());
    }
    StageFile(supportFolder / name, staged / name);
  }
  // -X no extra fields (owners, Unix times), -D no folder entries, -nw and "--" names as they are.
  std::vector<std::string> arguments{"-q", "-X", "-D", "-nw", archive.string(), "--"};
  // The names follow "--", so a name that begins with "-" is not read as an option.
  arguments.insert(arguments.end(), names.begin(), names.end());
  // zip runs in the staged folder, so the relative names pick up the staged copies.
  RunToolOrFail("zip", arguments, staged);
}

}  // namespace zevpack
