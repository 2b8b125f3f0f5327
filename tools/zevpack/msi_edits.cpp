/*
 * Turns the plan into the SQL statements and summary fields that msibuild applies to the database
 * wixl made. EditsFor first updates rows that wixl wrote: component conditions, registry roots,
 * shortcut window states and file attributes. It then adds the tables wixl leaves out, each
 * through an ExtraTable that creates the table and sequences its actions only when there are rows.
 * Every text goes through Text, which converts it from Windows-1252 to UTF-8 and quotes it, and
 * Insert leaves empty values out. MsibuildArguments lays out the code page import, the queries and
 * the summary as msibuild's command line.
 */
#include "tools/zevpack/msi_edits.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "tools/zevpack/windows_text.h"

namespace zevpack {

namespace {

using SequencedAction = std::pair<std::string_view, int>;

// Puts the action into the execution sequence at its standard place, whether or not wixl
// already sequenced it (it does so only for the tables it fills itself).
void Sequence(std::vector<std::string>& queries, const SequencedAction& action) {
  // Deleting first makes the insert work whether the action row exists or not. Without it, an
  // action wixl already sequenced would be inserted a second time under the same key.
  const std::string name(action.first);
  queries.push_back("DELETE FROM `InstallExecuteSequence` WHERE `Action`='" + name + "'");
  queries.push_back("INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('" + name + "', " +
                    std::to_string(action.second) + ")");
}

// Rows for a table and the actions that use them: the table is created (unless wixl makes it)
// and the actions sequenced only when there are rows.
struct ExtraTable {
  std::string_view create;  // empty: wixl always makes the table
  std::vector<SequencedAction> actions;
  std::vector<std::string> inserts;

  void AddTo(std::vector<std::string>& queries) const {
    // A table with no rows adds nothing at all, not even its CREATE or sequence rows. A plan
    // without INI entries therefore leaves the database with no IniFile table.
    if (inserts.empty()) return;
    // The order is the CREATE, then the sequence rows, then the inserts, so the table exists
    // before any row goes into it.
    if (!create.empty()) queries.emplace_back(create);
    for (const SequencedAction& action : actions) Sequence(queries, action);
    queries.insert(queries.end(), inserts.begin(), inserts.end());
  }
};

// A text in an SQL statement. The plan lets no apostrophe reach here: the installer's SQL has
// no way to write one.
std::string Text(std::string_view text) { return "'" + Utf8FromWindows1252(text) + "'"; }

ExtraTable IniRows(const PackagePlan& plan) {
  // The full IniFile schema is spelled out because wixl does not make this table.
  ExtraTable table{
      "CREATE TABLE `IniFile` (`IniFile` CHAR(72) NOT NULL, `FileName` CHAR(255) NOT NULL LOCALIZABLE, "
      "`DirProperty` CHAR(72), `Section` CHAR(96) NOT NULL LOCALIZABLE, `Key` CHAR(128) NOT NULL LOCALIZABLE, "
      "`Value` CHAR(255) NOT NULL LOCALIZABLE, `Action` SHORT NOT NULL, `Component_` CHAR(72) NOT NULL "
      "PRIMARY KEY `IniFile`)",
      {{"RemoveIniValues", 3100}, {"WriteIniValues", 5100}},
      {}};
  // Entries from every component go into one table, each row naming its own component.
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
      {{"RemoveEnvironmentStrings", 3300}, {"WriteEnvironmentStrings", 5200}},
      {}};
  for (const PlannedComponent& component : plan.components)
    for (const PlannedEnvironment& variable : component.environment)
      table.inserts.push_back("INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES (" +
                              Text(variable.id) + ", " + Text(variable.name) + ", " + Text(variable.value) + ", " +
                              Text(component.id) + ")");
  return table;
}

// An INSERT of the columns whose values are not empty (the installer's SQL has no NULL).
std::string Insert(std::string_view table, std::initializer_list<std::pair<std::string_view, std::string>> columns) {
  // Values arrive already quoted by Text or as bare numbers. For example, {"A","'x'"}, {"B",""},
  // {"C","1"} gives INSERT INTO `T` (`A`, `C`) VALUES ('x', 1).
  std::string names, values;
  for (const auto& [column, value] : columns) {
    // An empty value drops its column from both lists together, so names and values stay paired.
    if (value.empty()) continue;
    names += (names.empty() ? "`" : ", `") + std::string(column) + "`";
    values += (values.empty() ? "" : ", ") + value;
  }
  return "INSERT INTO `" + std::string(table) + "` (" + names + ") VALUES (" + values + ")";
}

// Empty stays empty, so Insert drops the column; Text would give '' and the column would be
// written.
std::string OptionalText(std::string_view text) { return text.empty() ? std::string() : Text(text); }

ExtraTable CopyRows(const PackagePlan& plan) {
  ExtraTable table{
      "CREATE TABLE `MoveFile` (`FileKey` CHAR(72) NOT NULL, `Component_` CHAR(72) NOT NULL, "
      "`SourceName` CHAR(255) LOCALIZABLE, `DestName` CHAR(255) LOCALIZABLE, `SourceFolder` CHAR(72), "
      "`DestFolder` CHAR(72) NOT NULL, `Options` SHORT NOT NULL PRIMARY KEY `FileKey`)",
      {{"MoveFiles", 3800}},
      {}};
  // DestName is never given; each row names only the source, its folder property and the
  // destination folder property.
  for (const PlannedComponent& component : plan.components)
    for (const PlannedCopy& copy : component.copies)
      table.inserts.push_back(Insert("MoveFile", {{"FileKey", Text(copy.id)},
                                                  {"Component_", Text(component.id)},
                                                  {"SourceName", Text(copy.sourceName)},
                                                  {"SourceFolder", Text(copy.sourceFolderProperty)},
                                                  {"DestFolder", Text(copy.destinationProperty)},
                                                  {"Options", copy.move ? "1" : "0"}}));
  return table;
}

ExtraTable RemovalRows(const PackagePlan& plan) {
  // RemoveFile has no CREATE, because the empty create marks a table wixl always makes; only the
  // RemoveFiles action and the rows are added.
  ExtraTable table{{}, {{"RemoveFiles", 3500}}, {}};
  for (const PlannedComponent& component : plan.components)
    for (const PlannedRemoval& removal : component.removals)
      table.inserts.push_back(Insert("RemoveFile", {{"FileKey", Text(removal.id)},
                                                    {"Component_", Text(component.id)},
                                                    {"FileName", OptionalText(removal.fileName)},
                                                    {"DirProperty", Text(removal.folderProperty)},
                                                    {"InstallMode", std::to_string(static_cast<int>(removal.when))}}));
  return table;
}

ExtraTable AdvertisedShortcutRows(const PackagePlan& plan) {
  // These rows are for advertised shortcuts, which wixl does not write. Non-advertised shortcuts
  // keep wixl's rows and only get their ShowCmd from EditsFor.
  ExtraTable table{{}, {{"RemoveShortcuts", 3200}, {"CreateShortcuts", 4500}}, {}};
  for (const PlannedAdvertisedShortcut& advertised : plan.advertisedShortcuts) {
    const PlannedShortcut& shortcut = advertised.shortcut;
    // Target holds the feature, not a file, and Component_ is the target's component. A window
    // state of 0 (normal in ShowCommand) leaves ShowCmd out.
    table.inserts.push_back(Insert(
        "Shortcut", {{"Shortcut", Text(shortcut.id)},
                     {"Directory_", Text(advertised.directory)},
                     {"Name", Text(shortcut.name)},
                     {"Component_", Text(advertised.target.component)},
                     {"Target", Text(advertised.feature)},
                     {"Arguments", OptionalText(shortcut.arguments)},
                     {"Description", OptionalText(shortcut.description)},
                     {"ShowCmd", shortcut.showCommand ? std::to_string(shortcut.showCommand) : std::string()},
                     {"WkDir", OptionalText(shortcut.workingDirectory)}}));
  }
  return table;
}

// The three tables of an advertised file type fill together; ProgId and Verb come along with the
// Extension table's actions.
std::vector<ExtraTable> FileTypeRows(const PackagePlan& plan) {
  // Each file type gives one row in each of the three tables: its ProgId with an optional
  // description, its extension tied to that ProgId, component and feature, and an "open" verb with
  // sequence 1 carrying the type's arguments.
  ExtraTable progIds{"CREATE TABLE `ProgId` (`ProgId` CHAR(255) NOT NULL, `ProgId_Parent` CHAR(255), `Class_` CHAR(38), "
                     "`Description` CHAR(255) LOCALIZABLE, `Icon_` CHAR(72), `IconIndex` SHORT PRIMARY KEY `ProgId`)",
                     {{"UnregisterProgIdInfo", 2900}, {"RegisterProgIdInfo", 4800}},
                     {}};
  ExtraTable extensions{"CREATE TABLE `Extension` (`Extension` CHAR(255) NOT NULL, `Component_` CHAR(72) NOT NULL, "
                        "`ProgId_` CHAR(255), `MIME_` CHAR(64), `Feature_` CHAR(38) NOT NULL "
                        "PRIMARY KEY `Extension`, `Component_`)",
                        {{"UnregisterExtensionInfo", 2800}, {"RegisterExtensionInfo", 4700}},
                        {}};
  ExtraTable verbs{"CREATE TABLE `Verb` (`Extension_` CHAR(255) NOT NULL, `Verb` CHAR(32) NOT NULL, `Sequence` SHORT, "
                   "`Command` CHAR(255) LOCALIZABLE, `Argument` CHAR(255) LOCALIZABLE PRIMARY KEY `Extension_`, `Verb`)",
                   {},
                   {}};
  for (const PlannedFileType& type : plan.fileTypes) {
    progIds.inserts.push_back(
        Insert("ProgId", {{"ProgId", Text(type.progId)}, {"Description", OptionalText(type.description)}}));
    extensions.inserts.push_back(Insert("Extension", {{"Extension", Text(type.extension)},
                                                      {"Component_", Text(type.target.component)},
                                                      {"ProgId_", Text(type.progId)},
                                                      {"Feature_", Text(type.feature)}}));
    verbs.inserts.push_back(Insert("Verb", {{"Extension_", Text(type.extension)},
                                            {"Verb", Text("open")},
                                            {"Sequence", "1"},
                                            {"Argument", Text(type.arguments)}}));
  }
  // In this order, EditsFor writes the ProgId rows before the Extension rows that name them, and
  // the Extension rows before their verbs.
  return {progIds, extensions, verbs};
}

// The advertised commands' features: hidden, level 1, level 0 while their condition holds.
ExtraTable FeatureRows(const PackagePlan& plan) {
  // The CREATE is for Condition alone. The Feature and FeatureComponents rows go into tables the
  // database already has, and no action is sequenced.
  ExtraTable table{"CREATE TABLE `Condition` (`Feature_` CHAR(38) NOT NULL, `Level` SHORT NOT NULL, "
                   "`Condition` CHAR(255) PRIMARY KEY `Feature_`, `Level`)",
                   {},
                   {}};
  for (const PlannedFeature& feature : plan.features) {
    table.inserts.push_back(Insert("Feature", {{"Feature", Text(feature.id)},
                                               {"Display", "0"},
                                               {"Level", "1"},
                                               {"Attributes", "0"}}));
    // A feature at level 0 is not installed, so while offCondition holds, the components listed
    // for it are left out.
    table.inserts.push_back(
        Insert("Condition", {{"Feature_", Text(feature.id)}, {"Level", "0"}, {"Condition", Text(feature.offCondition)}}));
    for (const std::string& component : feature.components)
      table.inserts.push_back(
          Insert("FeatureComponents", {{"Feature_", Text(feature.id)}, {"Component_", Text(component)}}));
  }
  return table;
}

}  // namespace

MsiEdits EditsFor(const PackagePlan& plan) {
  MsiEdits edits;
  // Each component's Condition is set, to '' when the plan gives none, since wixl writes no
  // component conditions.
  for (const PlannedComponent& component : plan.components) {
    edits.queries.push_back("UPDATE `Component` SET `Condition`=" + Text(component.condition) +
                            " WHERE `Component`=" + Text(component.id));
    for (const PlannedRegistryValue& value : component.registryValues)
      if (value.root == RegistryRoot::PerUserOrMachine)
        edits.queries.push_back("UPDATE `Registry` SET `Root`=-1 WHERE `Registry`=" + Text(value.id));
    // Only a window state other than 0 is written; a normal window leaves wixl's row alone.
    if (component.shortcut && component.shortcut->showCommand != 0)
      edits.queries.push_back("UPDATE `Shortcut` SET `ShowCmd`=" + std::to_string(component.shortcut->showCommand) +
                              " WHERE `Shortcut`=" + Text(component.shortcut->id));
  }
  // The setup marks every package as one of uncompressed files before it installs it: the
  // files say for themselves that they are in the cabinet (compressed, and vital as wixl made
  // them).
  const bool anyFile = std::any_of(plan.components.begin(), plan.components.end(),
                                   [](const PlannedComponent& component) { return !component.files.empty(); });
  // With no WHERE clause, the same Attributes value is set on every File row.
  if (anyFile) edits.queries.emplace_back("UPDATE `File` SET `Attributes`=16896");
  // Each table's statements follow the component updates, in the order of these calls. The three
  // file-type tables come last.
  IniRows(plan).AddTo(edits.queries);
  EnvironmentRows(plan).AddTo(edits.queries);
  CopyRows(plan).AddTo(edits.queries);
  RemovalRows(plan).AddTo(edits.queries);
  FeatureRows(plan).AddTo(edits.queries);
  AdvertisedShortcutRows(plan).AddTo(edits.queries);
  for (const ExtraTable& table : FileTypeRows(plan)) table.AddTo(edits.queries);
  const ProductFacts& product = plan.product;
  // The summary fields follow the order msibuild -s takes: the title as subject, the company as
  // author, the fixed template, then revisionCode as the package code.
  edits.summary = {Utf8FromWindows1252(product.title), Utf8FromWindows1252(product.company), "Intel;1033",
                   product.revisionCode};
  return edits;
}

// The text archive form has two empty header lines, then the code page and the _ForceCodepage name
// separated by a tab, with CRLF line ends.
std::string CodepageTable() { return "\r\n\r\n1252\t_ForceCodepage\r\n"; }

std::vector<std::string> MsibuildArguments(const std::string& database, const std::string& codepageTable,
                                           const MsiEdits& edits) {
  // For two queries Q1 and Q2, the result is: database -i table -q Q1 -q Q2 -s subject author
  // template code. The import comes before every query.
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
