/*
 * Guards and swaps the package folder. Checked accepts a target that is missing or holds only
 * zevpack's package files and data folder. The constructor makes a hidden sibling folder to build
 * in. Commit checks the target again and renames the built folder into place, first moving an old
 * package aside and putting it back if the second rename fails.
 */
#include "tools/zevpack/output_folder.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "tools/zevpack/pack_error.h"

namespace zevpack {

namespace {

constexpr std::array<std::string_view, 4> kPackageFiles = {"setup.exe", "setup.res", "setup.msi", "zev.lib"};

std::filesystem::path Parent(const std::filesystem::path& target) {
  const std::filesystem::path parent = target.parent_path();
  // A bare name such as "pkg" has an empty parent; "." keeps the sibling folders in the current
  // folder.
  return parent.empty() ? std::filesystem::path(".") : parent;
}

// The data folder zevpack makes holds the product-code marker alone.
bool IsDataFolder(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return false;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // A subfolder, or any name not 38 characters long between braces, means the folder is not
    // zevpack's data folder.
    if (!entry.is_regular_file() || name.size() != 38 || name.front() != '{' || name.back() != '}') return false;
  }
  return !error;
}

std::filesystem::path Checked(const std::filesystem::path& target) {
  // A trailing separator, as in "pkg/", gives an empty filename; the parent path "pkg" is checked
  // instead.
  const std::filesystem::path path = target.filename().empty() ? target.parent_path() : target;
  if (path.empty() || path.filename() == "." || path.filename() == "..")
    throw PackError(target.string() + ": name the package folder itself");
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return path;
  if (!std::filesystem::is_directory(path, error))
    throw PackError(path.string() + ": exists and is not a folder");
  for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
    const std::string name = entry.path().filename().string();
    const bool packageFile =
        entry.is_regular_file() && std::find(kPackageFiles.begin(), kPackageFiles.end(), name) != kPackageFiles.end();
    // Anything else, such as a stray readme.txt or a data folder holding a subfolder, stops the
    // run before anything is written.
    if (!packageFile && !(name == kDataFolder && IsDataFolder(entry.path())))
      throw PackError(path.string() + ": holds \"" + name + "\"; zevpack replaces only a package folder it made");
  }
  if (error) throw PackError(path.string() + ": cannot be read (" + error.message() + ")");
  return path;
}

}  // namespace

OutputFolder::OutputFolder(const std::filesystem::path& target)
    : target_(std::filesystem::absolute(Checked(target))), building_(Parent(target_), "." + target_.filename().string() + ".zevpack-") {}

void OutputFolder::Commit() {
  // The target is checked again, because it may have changed while the package was being built.
  Checked(target_);
  std::error_code error;
  if (!std::filesystem::exists(target_, error)) {
    std::filesystem::rename(building_.path(), target_, error);
    if (error) throw PackError(target_.string() + ": cannot be made (" + error.message() + ")");
    building_.Keep();
    return;
  }
  // The old package moves into an empty folder of its own, removed when this ends.
  TemporaryFolder old(Parent(target_), "." + target_.filename().string() + ".old-");
  std::filesystem::rename(target_, old.path(), error);
  if (error) throw PackError(target_.string() + ": cannot be replaced (" + error.message() + ")");
  std::filesystem::rename(building_.path(), target_, error);
  if (error) {
    std::error_code ignored;
    // The old package is renamed back so the target is as it was. That rename's own error is
    // ignored, so the first error is the one reported.
    std::filesystem::rename(old.path(), target_, ignored);
    throw PackError(target_.string() + ": cannot be replaced (" + error.message() + ")");
  }
  building_.Keep();
}

}  // namespace zevpack
