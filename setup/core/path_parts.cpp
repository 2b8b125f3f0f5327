#include "setup/core/path_parts.h"

namespace zev {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == ':'; }

// Length of the folder part: up to and including the last separator.
std::size_t FolderLength(std::string_view path) {
  std::size_t end = path.size();
  while (end > 0 && !IsSeparator(path[end - 1])) --end;
  return end;
}

std::string_view FileName(std::string_view path) { return path.substr(FolderLength(path)); }

// Position of the extension's period in the file name, npos when it has none.
std::size_t ExtensionDot(std::string_view name) { return name.rfind('.'); }

std::string_view Folder(std::string_view path) { return path.substr(0, FolderLength(path)); }

// The folder without its trailing backslash, unless that backslash is a root's ("C:\", "\").
std::string_view WithoutFolderBackslash(std::string_view folder) {
  if (folder.size() >= 2 && folder.back() == '\\' && !IsSeparator(folder[folder.size() - 2]))
    folder.remove_suffix(1);
  return folder;
}

std::string Drive(std::string_view path) {
  std::string drive(DriveOf(path));
  if (!drive.empty() && drive.back() != '\\') drive += '\\';
  return drive;
}

std::string ParentFolder(std::string_view path) {
  const std::string_view parent = Folder(WithoutFolderBackslash(Folder(path)));
  // Above a share's root there is only the server, which is no folder: the root stays.
  if (parent.size() < DriveOf(path).size()) return Drive(path);
  return std::string(parent);
}

std::string SingleBackslashes(std::string_view path) {
  std::string result;
  result.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    result += path[i];
    if (path[i] == '\\' && i + 1 < path.size() && path[i + 1] == '\\') ++i;
  }
  return result;
}

}  // namespace

std::string_view DriveOf(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') return {};
  // Server and share: up to the backslash after the share name, or the whole text.
  std::size_t separators = 0;
  for (std::size_t i = 2; i < path.size(); ++i) {
    if (path[i] == '\\' && ++separators == 2) return path.substr(0, i);
  }
  return path;
}

std::string ExtractPathPart(std::string_view path, int index) {
  switch (static_cast<PathPart>(index)) {
    case PathPart::FileName: return std::string(FileName(path));
    case PathPart::BaseName: {
      const std::string_view name = FileName(path);
      return std::string(name.substr(0, ExtensionDot(name)));
    }
    case PathPart::Extension: {
      const std::string_view name = FileName(path);
      const std::size_t dot = ExtensionDot(name);
      return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
    }
    case PathPart::Folder: return std::string(Folder(path));
    case PathPart::ParentFolder: return ParentFolder(path);
    case PathPart::Drive: return Drive(path);
    case PathPart::SingleBackslashes: return SingleBackslashes(path);
  }
  return std::string(path);
}

}  // namespace zev
