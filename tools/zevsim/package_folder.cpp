/*
 * Checks and reads a package folder on the host disk, and copies host folders into the simulated
 * file system. ReadPackageFolder requires the four package files, finds where the setup.exe stub
 * ends and parses the bytes after it as the script; every failure becomes a UsageError.
 * CopyIntoMachine mirrors a host folder tree onto the simulated disk.
 */
#include "tools/zevsim/package_folder.h"

#include <fstream>
#include <iterator>
#include <span>

#include "setup/core/stub_size.h"
#include "setup/platform/error.h"
#include "tools/zevsim/zevsim_options.h"

namespace zevsim {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPackageFiles[] = {"setup.exe", "setup.res", "setup.msi", "zev.lib"};

std::string HostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("zevsim: cannot read " + path.string());
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A read that fails partway through is reported like a missing file.
  if (in.bad()) throw UsageError("zevsim: cannot read " + path.string());
  return bytes;
}

}  // namespace

PackageFolder ReadPackageFolder(const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) throw UsageError("zevsim: " + folder.string() + " is no package folder");
  for (const char* name : kPackageFiles)
    if (!fs::is_regular_file(folder / name, error))
      throw UsageError("zevsim: " + folder.string() + " has no " + name + " (a package folder as zevpack makes it)");
  const fs::path program = folder / "setup.exe";
  const std::string bytes = HostFile(program);
  const auto stubSize = zev::StubSizeFromHeaders(std::as_bytes(std::span(bytes.data(), bytes.size())));
  if (!stubSize) throw UsageError("zevsim: " + program.string() + " is no 32-bit program image");
  // The stub size comes from the image headers and the script is everything after it, so a file no
  // longer than the stub carries no script.
  if (*stubSize >= bytes.size()) throw UsageError("zevsim: " + program.string() + " carries no script");
  try {
    return {folder, zev::ParseScript(std::string_view(bytes).substr(*stubSize))};
  } catch (const zev::Error& e) {
    throw UsageError("zevsim: the script of " + program.string() + " cannot be read: " + e.what());
  }
}

void CopyIntoMachine(const fs::path& folder, zev::sim::SimFileSystem& files, const std::string& target) {
  files.CreateFolders(target);
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    std::string name = target;
    for (const fs::path& part : entry.path().lexically_relative(folder)) name += part.string() + "\\";
    name.pop_back();
    // Entries that are neither folders nor regular files are skipped.
    if (entry.is_directory())
      files.CreateFolders(name);
    else if (entry.is_regular_file())
      files.WriteText(name, HostFile(entry.path()));
  }
}

}  // namespace zevsim
