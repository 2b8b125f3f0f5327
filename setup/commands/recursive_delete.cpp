#include "setup/commands/recursive_delete.h"

#include <vector>

#include "setup/commands/file_search.h"
#include "setup/core/path_parts.h"

namespace zev {
namespace {

// The folder below its drive, with "." and ".." taken as Windows takes them, has no parts.
bool IsRootFolder(const std::string& folder) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : folder.substr(DriveOf(folder).size()) + "\\") {
    if (c != '\\' && c != '/') {
      part += c;
      continue;
    }
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  }
  return parts.empty();
}

std::vector<std::string> Found(platform::FileSystem& files, const std::string& mask) {
  return SearchFiles(files, {mask, true, true}, {}, {});
}

}  // namespace

std::optional<std::string> RefusalOfDeleteMask(const std::string& mask) {
  if (mask.empty()) return "Delete Files Recursive refused an empty file mask";
  const std::string folder = ExtractPathPart(mask, static_cast<int>(PathPart::Folder));
  // "C:*.*" is in whatever folder drive C: is in at the time.
  if (folder.find('\\') == std::string::npos) return "Delete Files Recursive refused the file mask '" + mask + "': it names no folder";
  if (IsRootFolder(folder))
    return "Delete Files Recursive refused the file mask '" + mask + "': its folder is the root of a drive";
  return std::nullopt;
}

void DeleteRecursive(platform::FileSystem& files, const std::string& mask) {
  std::vector<std::string> entries = Found(files, mask);
  while (!entries.empty()) {
    // Deepest first: a folder's contents are listed before the folder.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
      files.SetNormalAttributes(*entry);
      files.RemoveFile(*entry);
    }
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) files.RemoveFolder(*entry);
    std::vector<std::string> left = Found(files, mask);
    // Only a pass that removed something earns another; one that did not would repeat forever.
    if (left.size() >= entries.size()) break;
    entries = std::move(left);
  }
}

}  // namespace zev
