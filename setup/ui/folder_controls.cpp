#include "setup/ui/folder_controls.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "setup/platform/text_util.h"
#include "setup/ui/target_folder.h"

namespace zev::ui {
namespace {

enum class View { Files, Directories, Drives, Tree, Entries, Locations };

// What Tag 1 shows: TARGETDIR's deepest existing folder, that or its parent, or its drive.
enum class TargetRole { Deepest, DeepestOrParent, DriveOfDeepest };

struct FolderClass {
  std::string_view name;
  View view;
  std::string_view phase;
  // Prepare shows the folder part of the bound value rather than the value itself.
  bool boundFolderPart;
  TargetRole targetRole;
};

constexpr FolderClass kFolderClasses[] = {
    {"TFileListBox", View::Files, "FileListBox1Change", true, TargetRole::Deepest},
    {"TDirectoryListBox", View::Directories, "DirectoryListBox1Change", false, TargetRole::DeepestOrParent},
    {"TDriveComboBox", View::Drives, "DriveComboBox1Change", false, TargetRole::Deepest},
    {"TPTShellTree", View::Tree, "PTShellTree1Change", false, TargetRole::DeepestOrParent},
    {"TPTShellList", View::Entries, "PTShellList1Change", true, TargetRole::Deepest},
    {"TPTShellCombo", View::Locations, "PTShellCombo1Change", false, TargetRole::DriveOfDeepest},
};

const FolderClass* FolderClassOf(const Component& c) {
  for (const FolderClass& row : kFolderClasses)
    if (EqualsIgnoreCase(row.name, c.ClassName())) return &row;
  return nullptr;
}

bool IsDrivePath(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

std::string DriveRoot(char letter) { return std::string(1, static_cast<char>(std::toupper(letter))) + ":\\"; }

// A folder as the controls hold it: no trailing backslash, except a drive's root ("C:\").
std::string FolderPath(std::string path) {
  while (path.size() > 1 && path.back() == '\\' && !(path.size() == 3 && IsDrivePath(path))) path.pop_back();
  if (path.size() == 2 && IsDrivePath(path)) path += '\\';
  return path;
}

std::string Joined(const std::string& folder, const std::string& name) { return WithTrailingBackslash(folder) + name; }

// The folder's parent; nothing for a root or a name without a folder.
std::optional<std::string> ParentOf(const std::string& folder) {
  const std::size_t cut = folder.find_last_of('\\', folder.size() >= 2 ? folder.size() - 2 : 0);
  if (cut == std::string::npos || folder.size() <= 3) return std::nullopt;
  return FolderPath(folder.substr(0, cut + 1));
}

// The folders from the location's drive (or share) down to the location itself.
std::vector<std::string> Chain(const std::string& location) {
  std::vector<std::string> chain{location};
  for (std::optional<std::string> up = ParentOf(location); up; up = ParentOf(*up)) {
    if (up->size() < 2 || (up->starts_with("\\\\") && std::count(up->begin(), up->end(), '\\') < 3)) break;
    chain.insert(chain.begin(), *up);
  }
  return chain;
}

bool SortsBefore(const std::string& a, const std::string& b) { return ToLowerAscii(a) < ToLowerAscii(b); }

// The names of the folder's sub-folders or files, sorted.
std::vector<std::string> EntryNames(platform::FileSystem& files, const std::string& folder, bool folders) {
  std::vector<std::string> names;
  for (const platform::FolderEntry& entry : files.ListFolder(folder))
    if (entry.isFolder == folders) names.push_back(entry.name);
  std::sort(names.begin(), names.end(), SortsBefore);
  return names;
}

std::vector<std::string> Drives(platform::FileSystem& files) {
  std::vector<std::string> roots;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (files.FolderExists(DriveRoot(letter))) roots.push_back(DriveRoot(letter));
  return roots;
}

// A tree node's path is its folder's without the root's backslash: "C:", "C:\Windows".
std::string NodePath(const std::string& folder) {
  return folder.size() == 3 && IsDrivePath(folder) ? folder.substr(0, 2) : folder;
}
std::string NodeFolder(const std::string& node) { return FolderPath(node); }

int IndexOf(const std::vector<std::string>& items, const std::string& wanted) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (EqualsIgnoreCase(items[i], wanted)) return static_cast<int>(i);
  return -1;
}

std::string Location(const Binding& b, const Component& c) {
  auto found = b.form.folderLocations.find(ToUpperAscii(c.Name()));
  return found == b.form.folderLocations.end() ? std::string() : found->second;
}

// Reads the control's items for its location anew; in the file list, `file` is selected.
void Fill(Binding& b, const Component& c, const FolderClass& row, const std::string& file = "") {
  const std::string location = Location(b, c);
  ControlState change{.items = std::vector<std::string>{}, .selectedIndex = -1};
  std::vector<std::string>& items = *change.items;
  const bool shown = !location.empty();
  switch (row.view) {
    case View::Files:
      if (shown) items = EntryNames(b.files, location, false);
      change.selectedIndex = IndexOf(items, file);
      break;
    case View::Directories:
    case View::Tree:
      if (!shown) break;
      items = Chain(location);
      change.selectedIndex = static_cast<int>(items.size()) - 1;
      for (const std::string& name : EntryNames(b.files, location, true)) items.push_back(Joined(location, name));
      if (row.view == View::Tree) std::transform(items.begin(), items.end(), items.begin(), NodePath);
      break;
    case View::Entries:
      if (!shown) break;
      items = EntryNames(b.files, location, true);
      for (std::string& name : EntryNames(b.files, location, false)) items.push_back(std::move(name));
      break;
    case View::Drives: items = Drives(b.files); break;
    case View::Locations:
      for (const std::string& root : Drives(b.files)) {
        items.push_back(root);
        if (shown && EqualsIgnoreCase(root.substr(0, 1), location.substr(0, 1))) {
          std::vector<std::string> chain = Chain(location);
          items.insert(items.end(), chain.begin() + 1, chain.end());
        }
      }
      break;
  }
  if (row.view == View::Drives || row.view == View::Locations) change.selectedIndex = IndexOf(items, location);
  b.form.window->Apply(c.Name(), change);
}

// Makes the path the control's location when the control can show it; false leaves the
// control as it was.
bool Show(Binding& b, const Component& c, const FolderClass& row, const std::string& path) {
  std::string location;
  std::string file;
  if (row.view == View::Drives) {
    if (!IsDrivePath(path) || !b.files.FolderExists(DriveRoot(path[0]))) return false;
    location = DriveRoot(path[0]);
  } else if (b.files.FolderExists(path)) {
    location = FolderPath(path);
  } else if (row.view == View::Files && b.files.FileExists(path)) {
    location = FolderPath(FolderOf(path));
    file = FileNameOf(path);
  } else {
    return false;
  }
  // A tree's nodes start at a drive: a share has no node of its own.
  if (row.view == View::Tree && !IsDrivePath(location)) return false;
  b.form.folderLocations[ToUpperAscii(c.Name())] = location;
  Fill(b, c, row, file);
  return true;
}

bool ShowTargetFolder(Binding& b, const Component& c, const FolderClass& row) {
  const std::string target = b.variables.ExpandPath(b.variables.GetVariable("TARGETDIR"));
  const std::string deepest = FolderPath(SplitAtDeepestExisting(target, b.files).existing);
  switch (row.targetRole) {
    case TargetRole::Deepest: return Show(b, c, row, deepest);
    case TargetRole::DeepestOrParent: {
      // The walk to the deepest folder stops at the top even when that does not exist.
      if (Show(b, c, row, deepest)) return true;
      std::optional<std::string> parent = ParentOf(deepest);
      return parent && Show(b, c, row, *parent);
    }
    case TargetRole::DriveOfDeepest: return IsDrivePath(deepest) && Show(b, c, row, DriveRoot(deepest[0]));
  }
  return false;
}

std::optional<std::string> SelectedItem(Binding& b, const Component& c) {
  const ControlState now = b.form.window->Read(c.Name());
  const int index = now.selectedIndex.value_or(-1);
  if (!now.items || index < 0 || index >= static_cast<int>(now.items->size())) return std::nullopt;
  return (*now.items)[static_cast<std::size_t>(index)];
}

}  // namespace

bool IsFolderControl(const Component& control) { return FolderClassOf(control) != nullptr; }

void PrepareFolderControl(Binding& b, const Component& c) {
  const FolderClass* row = FolderClassOf(c);
  if (!row) return;
  bool shown = false;
  if (std::optional<std::string> value = BoundValue(b, c)) {
    const std::string path = CollapseBackslashes(*value);
    shown = Show(b, c, *row, row->boundFolderPart ? FolderOf(path) : path);
  }
  if (c.IntegerOr("Tag", 0) == 1) shown = ShowTargetFolder(b, c, *row) || shown;
  // Otherwise the list is read anew where it stands: the disk may have changed since.
  if (!shown) Fill(b, c, *row);
}

void WriteFolderControl(Binding& b, const Component& c) {
  const FolderClass* row = FolderClassOf(c);
  if (!row) return;
  std::optional<std::string> item = SelectedItem(b, c);
  switch (row->view) {
    case View::Files:
      WriteBound(b, c, item ? Joined(Location(b, c), *item) : std::string(), row->phase);
      return;
    case View::Entries:
      if (item && !item->empty()) WriteBound(b, c, Joined(Location(b, c), *item), row->phase);
      return;
    default:
      if (!item) return;
      // The picked folder becomes the location: its list shows what lies below it now.
      if (!Show(b, c, *row, row->view == View::Tree ? NodeFolder(*item) : *item)) return;
      WriteBound(b, c, Location(b, c), row->phase);
      return;
  }
}

void FollowFolderControl(Binding& b, const Component& c, const std::string& value) {
  if (const FolderClass* row = FolderClassOf(c)) Show(b, c, *row, value);
}

std::optional<std::string> ChosenFolder(Binding& b, const Component& c) {
  const FolderClass* row = FolderClassOf(c);
  if (!row) return std::nullopt;
  const std::string location = Location(b, c);
  if (location.empty()) return std::nullopt;
  std::optional<std::string> item = SelectedItem(b, c);
  switch (row->view) {
    case View::Files: return item ? std::optional(location) : std::nullopt;
    case View::Entries: return item && !item->empty() ? std::optional(Joined(location, *item)) : std::nullopt;
    default: return location;
  }
}

}  // namespace zev::ui
