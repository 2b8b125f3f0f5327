#pragma once
// The package folder is filled beside its final place and put there by renames at the end, so a
// failed run leaves no half-written package and the previous one as it was.
#include <filesystem>

#include "tools/zevpack/temporary_folder.h"

namespace zevpack {

// The package's data folder: it holds a file named like the product code, which tells the setup
// that its sources are there.
inline constexpr const char* kDataFolder = "data";

class OutputFolder {
 public:
  // Throws PackError when the target exists and holds anything but a package zevpack made:
  // zevpack replaces only its own output.
  explicit OutputFolder(const std::filesystem::path& target);

  // The folder being filled (an absolute path: the tools run elsewhere).
  const std::filesystem::path& path() const { return building_.path(); }
  // Puts the filled folder in the target's place (the old one, if any, removed).
  void Commit();

 private:
  std::filesystem::path target_;
  TemporaryFolder building_;
};

}  // namespace zevpack
