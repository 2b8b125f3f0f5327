// "Install Files", "Create Folder" and "Create Shortcut": files, folders and shortcuts in
// directories that the commands' value properties redirect.
#include <algorithm>
#include <set>

#include "setup/engine/installer_properties.h"
#include "setup/engine/variables.h"
#include "tools/zevpack/command_plans.h"
#include "tools/zevpack/text_fields.h"
#include "tools/zevpack/windows_text.h"
#include "zevlib/entry_names.h"
#include "zevlib/errors.h"

namespace zevpack {

namespace {

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  const auto [end, ignored] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

// The host file of one source item, checked: a Windows-safe relative path to a regular file
// that stays inside the files folder.
std::filesystem::path SourceFile(CommandPlanner& command, const std::string& item, std::string& name) {
  const std::filesystem::path& folder = *command.FilesFolder();
  if (const std::string reason = UnrepresentableReason(item); !reason.empty())
    command.Fail("the source \"" + item + "\" cannot be used: " + reason);
  zevlib::CheckedName checked;
  try {
    checked = zevlib::CheckEntryName(Utf8FromWindows1252(item));
  } catch (const zevlib::ZipError& error) {
    command.Fail("the source \"" + item + "\" cannot be used: " + error.what());
  }
  if (checked.isFolder) command.Fail("the source \"" + item + "\" names a folder, not a file");
  std::filesystem::path path = folder;
  for (const auto& part : checked.parts) path /= part;
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(path, error);
  if (error || !std::filesystem::is_regular_file(real, error))
    command.Fail("the source file \"" + item + "\" is not in " + folder.string());
  if (!IsInside(real, std::filesystem::canonical(folder, error)))
    command.Fail("the source file \"" + item + "\" leads out of " + folder.string());
  const std::size_t cut = item.find_last_of("\\/");
  name = cut == std::string::npos ? item : item.substr(cut + 1);
  return real;
}

// Create Shortcut parameter 9: the window the shortcut opens.
int ShowCommand(CommandPlanner& command) {
  const std::string show = command.Parameter(9);
  if (show.empty() || show == "0") return 0;
  if (show == "1") return 3;  // SW_SHOWMAXIMIZED
  if (show == "2") return 7;  // SW_SHOWMINNOACTIVE
  command.Fail("the window state \"" + show + "\" (parameter 9) must be 0 normal, 1 maximized or 2 minimized");
}

}  // namespace

// 1 source files ("|" between them), 3 target folder (P_1).
void PlanInstallFiles(CommandPlanner& command) {
  const std::string sources = command.Parameter(1);
  if (sources.empty()) command.Fail("names no source file (parameter 1)");
  if (!command.FilesFolder())
    command.Fail("needs the folder its source files are taken from (--files)");
  PlannedComponent& component = command.Component();
  component.directory = command.RedirectedDirectory(1);
  std::set<std::string> names;
  int n = 0;
  for (const std::string& item : Fields(sources, '|')) {
    PlannedFile file;
    file.source = SourceFile(command, item, file.name);
    if (!names.insert(zevlib::NameKey(file.name)).second)
      command.Fail("installs two files named \"" + file.name + "\" into one folder");
    file.id = command.RowId("f", ++n);
    component.files.push_back(std::move(file));
  }
  command.Remember(1, RegistryRoot::PerUserOrMachine, false);
  component.ownsFolder = true;
  component.installFolderAsWritten = command.Parameter(3);
}

// 1 source: a file or a mask with its folder (P_1), 2 "TRUE" to move, else copy, 3 destination
// folder (P_2). Copies are the package's and go at removal, with their folder when it is then
// empty; moved files were the user's before and stay.
void PlanCopyMoveFiles(CommandPlanner& command) {
  PlannedCopy copy;
  copy.id = command.RowId("m");
  copy.sourceName = command.NamePart(1, "source file", true);
  if (command.Parameter(3).empty()) command.Fail("names no destination folder (parameter 3)");
  copy.sourceFolderProperty = command.FolderOfProperty(1);
  copy.destinationProperty = command.Property(2);
  copy.move = zev::IsTrue(command.Parameter(2));
  PlannedComponent& component = command.Component();
  if (!copy.move) {
    component.removals.push_back({command.RowId("y", 1), copy.sourceName, copy.destinationProperty,
                                  PlannedRemoval::When::Removal});
    component.removals.push_back({command.RowId("y", 2), "", copy.destinationProperty, PlannedRemoval::When::Removal});
  }
  component.copies.push_back(std::move(copy));
  command.Remember(2, RegistryRoot::PerUserOrMachine, true);
}

// 1 file or mask with its folder (P_1); 3 "TRUE": deleted when the command's part is installed,
// 4 "TRUE": when it is removed. The setup's own check refuses a script where neither is true.
void PlanDeleteFiles(CommandPlanner& command) {
  const std::string name = command.NamePart(1, "file mask", true);
  const int when = (zev::IsTrue(command.Parameter(3)) ? 1 : 0) | (zev::IsTrue(command.Parameter(4)) ? 2 : 0);
  command.Component().removals.push_back(
      {command.RowId("y"), name, command.FolderOfProperty(1), static_cast<PlannedRemoval::When>(when)});
}

// 1 folder (P_1).
void PlanCreateFolder(CommandPlanner& command) {
  if (command.Parameter(1).empty()) command.Fail("names no folder (parameter 1)");
  PlannedComponent& component = command.Component();
  component.directory = command.RedirectedDirectory(1);
  component.ownsFolder = true;
  command.Remember(1, RegistryRoot::PerUserOrMachine, true);
}

// The Shortcut row's texts both shortcut commands share: 2 name, 4 description, 5 arguments
// (P_3), 6 working folder (P_4), 9 window state.
PlannedShortcut ShortcutRow(CommandPlanner& command) {
  if (command.Parameter(1).empty()) command.Fail("has no target (parameter 1)");
  if (command.Parameter(3).empty()) command.Fail("names no shortcut folder (parameter 3)");
  PlannedShortcut shortcut;
  shortcut.id = command.RowId("k");
  shortcut.name = zev::ShortcutName(command.LiteralName(2, "shortcut name"));
  shortcut.description = command.LiteralText(4, "description");
  if (!command.Parameter(5).empty()) shortcut.arguments = command.Reference(3);
  if (!command.Parameter(6).empty()) shortcut.workingDirectory = command.RedirectedDirectory(4);
  shortcut.showCommand = ShowCommand(command);
  return shortcut;
}

// 1 target (P_2), 3 shortcut folder (P_1), the rest as ShortcutRow. Shortcuts belong to a user:
// the key path is in HKCU.
void PlanCreateShortcut(CommandPlanner& command) {
  PlannedShortcut shortcut = ShortcutRow(command);
  shortcut.target = command.Reference(2);
  PlannedComponent& component = command.Component();
  component.directory = command.RedirectedDirectory(1);
  component.shortcut = std::move(shortcut);
  component.ownsFolder = true;
  command.Remember(1, RegistryRoot::CurrentUser, true);
}

}  // namespace zevpack
