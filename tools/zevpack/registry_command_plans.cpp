// "Write Registry", "Edit INI File" and "Set Environment": rows whose texts are the commands'
// value properties, formatted by the installer.
#include <utility>
#include <vector>

#include "setup/engine/variables.h"
#include "tools/zevpack/command_plans.h"

namespace zevpack {

namespace {

// Write Registry parameter 1.
ValueKind KindOf(CommandPlanner& command) {
  const std::string kind = command.Parameter(1);
  if (kind.empty() || kind == "0") return ValueKind::String;
  if (kind == "1") return ValueKind::ExpandableString;
  if (kind == "2") return ValueKind::Integer;
  if (kind == "3") return ValueKind::Binary;
  command.Fail("the value kind \"" + kind +
               "\" (parameter 1) must be 0 text, 1 expandable text, 2 number or 3 binary");
}

// Write Registry parameter 2, the root index of the registry commands.
RegistryRoot RootOf(CommandPlanner& command) {
  const std::string root = command.Parameter(2);
  if (root == "0") return RegistryRoot::ClassesRoot;
  if (root == "1") return RegistryRoot::CurrentUser;
  if (root == "2") return RegistryRoot::LocalMachine;
  if (root == "3") return RegistryRoot::Users;
  if (root == "4") command.Fail("Windows Installer cannot write below HKEY_CURRENT_CONFIG (root 4)");
  command.Fail("the root \"" + root + "\" (parameter 2) must be 0 HKCR, 1 HKCU, 2 HKLM or 3 HKU");
}

}  // namespace

// 1 value kind, 2 root, 3 key (P_1), 4 value name (P_2), 5 data (P_3). The key and the name are
// remembered: the installer forms them again when it removes the value.
void PlanWriteRegistry(CommandPlanner& command) {
  PlannedRegistryValue value;
  value.id = command.RowId("g");
  value.kind = KindOf(command);
  value.root = RootOf(command);
  if (command.Parameter(3).empty()) command.Fail("names no key (parameter 3)");
  value.key = command.Reference(1);
  value.name = command.Reference(2);
  value.value = command.Reference(3);
  command.Component().registryValues.push_back(std::move(value));
  command.Remember(1, RegistryRoot::PerUserOrMachine, true);
  command.Remember(2, RegistryRoot::PerUserOrMachine, false);
}

// 1 INI file (P_1), 4 section (P_2), 5 key (P_3), 6 value (P_4). The IniFile table takes the
// file's name as it is and its folder from a property: the folder property is P_1 + "\..", which
// Windows reduces to the file's folder. File, section and key are remembered.
void PlanEditIniFile(CommandPlanner& command) {
  const std::string name = command.NamePart(1, "INI file's name", false);
  if (command.Parameter(4).empty()) command.Fail("names no section (parameter 4)");
  if (command.Parameter(5).empty()) command.Fail("names no key (parameter 5)");

  PlannedIniEntry entry;
  entry.id = command.RowId("i");
  entry.fileName = name;
  entry.folderProperty = command.FolderOfProperty(1);
  entry.section = command.Reference(2);
  entry.key = command.Reference(3);
  entry.value = command.Reference(4);
  command.Component().iniEntries.push_back(std::move(entry));
  command.Remember(1, RegistryRoot::PerUserOrMachine, true);
  command.Remember(2, RegistryRoot::PerUserOrMachine, false);
  command.Remember(3, RegistryRoot::PerUserOrMachine, false);
}

// 1 variable name, 2 value (P_1), 3 "TRUE" for a variable of the whole computer (else the
// installing user's). The variable goes at removal; the value is remembered because the
// installer removes a variable only when it still holds the value it would write.
void PlanSetEnvironment(CommandPlanner& command) {
  const std::string name = command.LiteralText(1, "variable name");
  if (name.empty() || name.find_first_of("=' ") != std::string::npos)
    command.Fail("the variable name \"" + name + "\" (parameter 1) must be a name without blanks, \"=\" or apostrophes");
  const bool wholeComputer = zev::IsTrue(command.Parameter(3));
  PlannedEnvironment variable;
  variable.id = command.RowId("e");
  variable.name = std::string("=-") + (wholeComputer ? "*" : "") + name;
  variable.value = command.Reference(1);
  command.Component().environment.push_back(std::move(variable));
  command.Remember(1, RegistryRoot::PerUserOrMachine, true);
}

// 1 extension or class (P_1), 2 command (P_2), 3 description (P_3), 4 the class an extension
// belongs to (P_4; empty: 1 is the class itself), 5 icon, "file,index" (P_5). Values below
// HKEY_CLASSES_ROOT; the keys are remembered, and the installer removes them once empty.
void PlanCreateFileType(CommandPlanner& command) {
  if (command.Parameter(1).empty()) command.Fail("names no extension or class (parameter 1)");
  if (command.Parameter(2).empty()) command.Fail("has no command (parameter 2)");
  const bool extension = !command.Parameter(4).empty();
  const std::string classKey = command.Reference(extension ? 4 : 1);
  std::vector<std::pair<std::string, std::string>> rows;  // key, default value
  if (extension) rows.emplace_back(command.Reference(1), classKey);
  rows.emplace_back(classKey, command.Reference(3));
  rows.emplace_back(classKey + "\\shell\\open\\command", command.Reference(2));
  if (!command.Parameter(5).empty()) rows.emplace_back(classKey + "\\DefaultIcon", command.Reference(5));
  int n = 0;
  for (auto& [key, data] : rows) {
    PlannedRegistryValue value;
    value.id = command.RowId("g", ++n);
    value.root = RegistryRoot::ClassesRoot;
    value.key = key;
    value.value = data;
    value.keyPath = n == 1;
    command.Component().registryValues.push_back(std::move(value));
  }
  command.Remember(1, RegistryRoot::PerUserOrMachine, false);
  if (extension) command.Remember(4, RegistryRoot::PerUserOrMachine, false);
}

}  // namespace zevpack
