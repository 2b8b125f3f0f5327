/*
 * Copies one input into the staging folder, making its folders and replacing any earlier copy. It
 * then fixes the mode and both times, so archives see the same metadata on every run.
 */
#include "tools/zevpack/staging.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "tools/zevpack/pack_error.h"

namespace zevpack {

void StageFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::create_directories(to.parent_path(), error);
  if (!error) std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  if (error) throw PackError(from.string() + ": cannot be copied (" + error.message() + ")");
  // Access time and modification time are both set to kStagedTime.
  const timespec times[2] = {{kStagedTime, 0}, {kStagedTime, 0}};
  if (::chmod(to.c_str(), 0644) != 0 || ::utimensat(AT_FDCWD, to.c_str(), times, 0) != 0)
    throw PackError(to.string() + ": cannot set its time (" + std::strerror(errno) + ")");
}

}  // namespace zevpack
