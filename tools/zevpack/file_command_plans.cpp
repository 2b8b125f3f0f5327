// "Install Files", "Create Folder" and "Create Shortcut": files, folders and shortcuts in
// directories that the commands' value properties redirect.
#include <algorithm>
#include <set>

#include "setup/engine/installer_properties.h"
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
}

// 1 folder (P_1).
void PlanCreateFolder(CommandPlanner& command) {
  if (command.Parameter(1).empty()) command.Fail("names no folder (parameter 1)");
  PlannedComponent& component = command.Component();
  component.directory = command.RedirectedDirectory(1);
  component.ownsFolder = true;
  command.Remember(1, RegistryRoot::PerUserOrMachine, true);
}

// 1 target (P_2), 2 name, 3 shortcut folder (P_1), 4 description, 5 arguments (P_3), 6 working
// folder (P_4), 9 window state. Shortcuts belong to a user: the key path is in HKCU.
void PlanCreateShortcut(CommandPlanner& command) {
  if (command.Parameter(1).empty()) command.Fail("has no target (parameter 1)");
  if (command.Parameter(3).empty()) command.Fail("names no shortcut folder (parameter 3)");
  PlannedShortcut shortcut;
  shortcut.id = command.RowId("k");
  shortcut.name = zev::ShortcutName(command.LiteralName(2, "shortcut name"));
  shortcut.description = command.LiteralText(4, "description");
  shortcut.target = command.Reference(2);
  if (!command.Parameter(5).empty()) shortcut.arguments = command.Reference(3);
  if (!command.Parameter(6).empty()) shortcut.workingDirectory = command.RedirectedDirectory(4);
  shortcut.showCommand = ShowCommand(command);
  PlannedComponent& component = command.Component();
  component.directory = command.RedirectedDirectory(1);
  component.shortcut = std::move(shortcut);
  component.ownsFolder = true;
  command.Remember(1, RegistryRoot::CurrentUser, true);
}

}  // namespace zevpack
