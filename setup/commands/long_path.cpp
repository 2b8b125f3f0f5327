#include "setup/commands/long_path.h"

#include <algorithm>
#include <optional>

#include "setup/core/ansi_case.h"
#include "setup/core/path_parts.h"

namespace zev {

namespace {

// "C:\", "\\server\share\", "\" or nothing for a relative path.
std::size_t RootLength(std::string_view path) {
  std::size_t length = DriveOf(path).size();
  if (length < path.size() && path[length] == '\\') ++length;
  return length;
}

std::string_view LastComponent(std::string_view path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The entry of folder that name stands for: its own name, or (only a short name has a tilde)
// the entry whose short name it is.
std::optional<std::string> RealName(platform::FileSystem& files, const std::string& folder, std::string_view name) {
  const auto entries = files.ListFolder(folder.empty() ? "." : folder);
  for (const auto& entry : entries)
    if (AnsiEqualsIgnoreCase(entry.name, name)) return entry.name;
  if (name.find('~') == std::string_view::npos) return std::nullopt;
  for (const auto& entry : entries)
    if (AnsiEqualsIgnoreCase(LastComponent(files.ShortPath(folder + entry.name)), name)) return entry.name;
  return std::nullopt;
}

}  // namespace

std::string LongPathForm(platform::FileSystem& files, std::string_view path) {
  std::size_t at = RootLength(path);
  std::string longPath(path.substr(0, at));
  while (at < path.size()) {
    const std::size_t end = std::min(path.find('\\', at), path.size());
    const std::string_view name = path.substr(at, end - at);
    const auto real = name.empty() ? std::nullopt : RealName(files, longPath, name);
    if (!real) return longPath.append(path.substr(at));
    longPath += *real;
    if (end < path.size()) longPath += '\\';
    at = end + 1;
  }
  return longPath;
}

}  // namespace zev
