#include "tools/zevpack/msi_edits.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "tools/zevpack/windows_text.h"

namespace zevpack {

namespace {

// A table wixl does not make: created, and its two actions sequenced at their standard places,
// only when it gets rows.
struct ExtraTable {
  std::string_view create;
  std::pair<std::string_view, int> removeAction, writeAction;
  std::vector<std::string> inserts;

  void AddTo(std::vector<std::string>& queries) const {
    if (inserts.empty()) return;
    queries.emplace_back(create);
    for (const auto& [action, number] : {removeAction, writeAction})
      queries.push_back("INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('" + std::string(action) +
                        "', " + std::to_string(number) + ")");
    queries.insert(queries.end(), inserts.begin(), inserts.end());
  }
};

// A text in an SQL statement. The plan lets no apostrophe reach here: the installer's SQL has
// no way to write one.
std::string Text(std::string_view text) { return "'" + Utf8FromWindows1252(text) + "'"; }

ExtraTable IniRows(const PackagePlan& plan) {
  ExtraTable table{
      "CREATE TABLE `IniFile` (`IniFile` CHAR(72) NOT NULL, `FileName` CHAR(255) NOT NULL LOCALIZABLE, "
      "`DirProperty` CHAR(72), `Section` CHAR(96) NOT NULL LOCALIZABLE, `Key` CHAR(128) NOT NULL LOCALIZABLE, "
      "`Value` CHAR(255) NOT NULL LOCALIZABLE, `Action` SHORT NOT NULL, `Component_` CHAR(72) NOT NULL "
      "PRIMARY KEY `IniFile`)",
      {"RemoveIniValues", 3100},
      {"WriteIniValues", 5100},
      {}};
  for (const PlannedComponent& component : plan.components)
    for (const PlannedIniEntry& entry : component.iniEntries)
      // Action 0: add the line, and take it out again at removal.
      table.inserts.push_back(
          "INSERT INTO `IniFile` (`IniFile`, `FileName`, `DirProperty`, `Section`, `Key`, `Value`, `Action`, "
          "`Component_`) VALUES (" +
          Text(entry.id) + ", " + Text(entry.fileName) + ", " + Text(entry.folderProperty) + ", " +
          Text(entry.section) + ", " + Text(entry.key) + ", " + Text(entry.value) + ", 0, " + Text(component.id) + ")");
  return table;
}

ExtraTable EnvironmentRows(const PackagePlan& plan) {
  ExtraTable table{
      "CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, "
      "`Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)",
      {"RemoveEnvironmentStrings", 3300},
      {"WriteEnvironmentStrings", 5200},
      {}};
  for (const PlannedComponent& component : plan.components)
    for (const PlannedEnvironment& variable : component.environment)
      table.inserts.push_back("INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES (" +
                              Text(variable.id) + ", " + Text(variable.name) + ", " + Text(variable.value) + ", " +
                              Text(component.id) + ")");
  return table;
}

}  // namespace

MsiEdits EditsFor(const PackagePlan& plan) {
  MsiEdits edits;
  for (const PlannedComponent& component : plan.components) {
    edits.queries.push_back("UPDATE `Component` SET `Condition`=" + Text(component.condition) +
                            " WHERE `Component`=" + Text(component.id));
    for (const PlannedRegistryValue& value : component.registryValues)
      if (value.root == RegistryRoot::PerUserOrMachine)
        edits.queries.push_back("UPDATE `Registry` SET `Root`=-1 WHERE `Registry`=" + Text(value.id));
    if (component.shortcut && component.shortcut->showCommand != 0)
      edits.queries.push_back("UPDATE `Shortcut` SET `ShowCmd`=" + std::to_string(component.shortcut->showCommand) +
                              " WHERE `Shortcut`=" + Text(component.shortcut->id));
  }
  // The setup marks every package as one of uncompressed files before it installs it: the
  // files say for themselves that they are in the cabinet (compressed, and vital as wixl made
  // them).
  const bool anyFile = std::any_of(plan.components.begin(), plan.components.end(),
                                   [](const PlannedComponent& component) { return !component.files.empty(); });
  if (anyFile) edits.queries.emplace_back("UPDATE `File` SET `Attributes`=16896");
  IniRows(plan).AddTo(edits.queries);
  EnvironmentRows(plan).AddTo(edits.queries);
  const ProductFacts& product = plan.product;
  edits.summary = {Utf8FromWindows1252(product.title), Utf8FromWindows1252(product.company), "Intel;1033",
                   product.revisionCode};
  return edits;
}

std::string CodepageTable() { return "\r\n\r\n1252\t_ForceCodepage\r\n"; }

std::vector<std::string> MsibuildArguments(const std::string& database, const std::string& codepageTable,
                                           const MsiEdits& edits) {
  std::vector<std::string> arguments{database, "-i", codepageTable};
  for (const std::string& query : edits.queries) {
    arguments.push_back("-q");
    arguments.push_back(query);
  }
  arguments.push_back("-s");
  arguments.insert(arguments.end(), edits.summary.begin(), edits.summary.end());
  return arguments;
}

}  // namespace zevpack
