/*
 * Makes a uniquely named folder with mkdtemp, and on destruction removes it with its contents
 * unless Keep was called.
 */
#include "tools/zevpack/temporary_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "tools/zevpack/pack_error.h"

namespace zevpack {

TemporaryFolder::TemporaryFolder(const std::filesystem::path& parent, const std::string& prefix) {
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  // mkdtemp rewrites the XXXXXX in place, so it needs a writable, terminated buffer.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data()))
    throw PackError("cannot make a temporary folder in " + parent.string() + " (" + std::strerror(errno) + ")");
  path_ = name.data();
}

TemporaryFolder::~TemporaryFolder() {
  if (kept_) return;
  // Errors are ignored because a destructor must not throw.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace zevpack
