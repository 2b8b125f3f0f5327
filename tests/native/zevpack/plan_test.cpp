// The package plan: what each buildable installation-changing command asks of the setup
// database, keyed by its header the way the engine addresses it.
#include "tools/zevpack/plan_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "test_project.h"

namespace zevpack {
namespace {

using testing::ScriptSource;
using testing::TestProject;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Fails the test non-fatally unless the plan has exactly one component, then returns the first. On
// an empty plan, at(0) throws std::out_of_range, which gtest records as a failure instead of
// reading past the end.
const PlannedComponent& OnlyComponent(const PackagePlan& plan) {
  EXPECT_EQ(plan.components.size(), 1u);
  return plan.components.at(0);
}

// Property defaults as the plan gives them, in order, "A" + H first.
Pairs Defaults(const PackagePlan& plan) {
  Pairs pairs;
  // Keeps the plan's order, so comparing with an expected list also checks that order.
  for (const auto& property : plan.properties) pairs.emplace_back(property.name, property.value);
  return pairs;
}

// Names of the properties the plan marks as remembered, in plan order. In the cases below, each of
// these also gets a row under the product's Properties key.
std::vector<std::string> Remembered(const PackagePlan& plan) {
  std::vector<std::string> names;
  for (const auto& property : plan.properties)
    if (property.remembered) names.push_back(property.name);
  return names;
}

// name and root of each value the component keeps in the registry, key path marked with "*".
std::vector<std::string> RegistryRows(const PlannedComponent& component) {
  std::vector<std::string> rows;
  // Each row reads root, key and name=value, with the root as its enum's integer. For example, "-1
  // Software\...\Properties P0000000B_1=[P0000000B_1] *" is the row for a remembered folder.
  for (const auto& value : component.registryValues)
    rows.push_back(std::to_string(static_cast<int>(value.root)) + " " + value.key + " " + value.name + "=" +
                   value.value + (value.keyPath ? " *" : ""));
  return rows;
}

// For a script holding one command, checks the single component's id "c"+H, its install condition
// and its folder property. It also checks the property defaults, which of them are remembered, and
// the component's registry rows.
TEST(PlanTest, EachCommandIsAComponentGuardedByItsEnableProperty) {
  struct Case {
    std::string paragraph;
    std::string directory;  // of the component
    Pairs defaults;
    std::vector<std::string> remembered;
    std::vector<std::string> registry;
  };
  // Built from the package header's company and title, Corvane and Test Product.
  const std::string kKey = "Software\\Corvane\\Test Product\\Properties";
  // Property numbers follow the plan's own order, not the parameter numbers. In Create Shortcut,
  // P_1 is the folder from parameter 3 and P_2 the target from parameter 1, and the empty
  // parameters 7 and 8 get no property. Commands without a folder of their own use TARGETDIR.
  // Every case except Install Files marks exactly one row with "*".
  const Case cases[] = {
      {"Install Files\n  header: 0000000A\n  1: licence.txt\n  2: FALSE\n  target-folder: $TARGETDIR$\n  4: FALSE",
       "P0000000A_1",
       {{"A0000000A", "FALSE"}, {"P0000000A_1", "$TARGETDIR$"}},
       {"P0000000A_1"},
       {"-1 " + kKey + " P0000000A_1=[P0000000A_1]"}},
      {"Create Folder\n  header: 0000000B\n  1: $TARGETDIR$\\Logs",
       "P0000000B_1",
       {{"A0000000B", "FALSE"}, {"P0000000B_1", "$TARGETDIR$\\Logs"}},
       {"P0000000B_1"},
       {"-1 " + kKey + " P0000000B_1=[P0000000B_1] *"}},
      {"Create Shortcut\n  header: 0000000C\n  1: $TARGETDIR$\\licence.txt\n  2: Licence\n  3: $STARTMENU$\n"
       "  4: The licence\n  5: /view\n  6: $TARGETDIR$\n  7:\n  8:\n  9: 0",
       "P0000000C_1",
       {{"A0000000C", "FALSE"},
        {"P0000000C_1", "$STARTMENU$"},
        {"P0000000C_2", "$TARGETDIR$\\licence.txt"},
        {"P0000000C_3", "/view"},
        {"P0000000C_4", "$TARGETDIR$"}},
       {"P0000000C_1"},
       {"1 " + kKey + " P0000000C_1=[P0000000C_1] *"}},
      {"Write Registry\n  header: 0000000D\n  1: 0\n  2: 2\n  3: Software\\Corvane\\TX880\n  4: Path\n  5: $TARGETDIR$",
       "TARGETDIR",
       {{"A0000000D", "FALSE"},
        {"P0000000D_1", "Software\\Corvane\\TX880"},
        {"P0000000D_2", "Path"},
        {"P0000000D_3", "$TARGETDIR$"}},
       {"P0000000D_1", "P0000000D_2"},
       {"2 [P0000000D_1] [P0000000D_2]=[P0000000D_3]", "-1 " + kKey + " P0000000D_1=[P0000000D_1] *",
        "-1 " + kKey + " P0000000D_2=[P0000000D_2]"}},
      {"Edit INI File\n  header: 0000000E\n  1: $WINDIR$\\tx880.ini\n  2:\n  3:\n  4: Driver\n  5: Folder\n  6: $TARGETDIR$",
       "TARGETDIR",
       {{"A0000000E", "FALSE"},
        {"P0000000E_1", "$WINDIR$\\tx880.ini"},
        {"P0000000E_2", "Driver"},
        {"P0000000E_3", "Folder"},
        {"P0000000E_4", "$TARGETDIR$"}},
       {"P0000000E_1", "P0000000E_2", "P0000000E_3"},
       {"-1 " + kKey + " P0000000E_1=[P0000000E_1] *", "-1 " + kKey + " P0000000E_2=[P0000000E_2]",
        "-1 " + kKey + " P0000000E_3=[P0000000E_3]"}},
      {"Set Environment\n  header: 0000000F\n  1: TX880_HOME\n  2: $TARGETDIR$\n  3: FALSE",
       "TARGETDIR",
       {{"A0000000F", "FALSE"}, {"P0000000F_1", "$TARGETDIR$"}},
       {"P0000000F_1"},
       {"-1 " + kKey + " P0000000F_1=[P0000000F_1] *"}},
  };
  TestProject project;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paragraph);
    const PackagePlan plan = project.Plan(ScriptSource({c.paragraph}));
    const PlannedComponent& component = OnlyComponent(plan);
    // Recovers H from the first default, the A property: "A0000000A" becomes "0000000A".
    const std::string header = c.defaults.front().first.substr(1);
    EXPECT_EQ(component.id, "c" + header);
    // A Windows Installer condition: the component goes in when its A property is "TRUE", and it
    // also takes part in a full removal. The ~= operator compares REMOVE with "ALL" ignoring case.
    EXPECT_EQ(component.condition, "A" + header + "=\"TRUE\" OR REMOVE~=\"ALL\"");
    EXPECT_EQ(component.directory, c.directory);
    EXPECT_EQ(Defaults(plan), c.defaults);
    EXPECT_EQ(Remembered(plan), c.remembered);
    EXPECT_EQ(RegistryRows(component), c.registry);
  }
}

// A script with only the package header yields the product's identity and texts, but no components
// or properties.
TEST(PlanTest, ProductComesFromThePackageHeader) {
  TestProject project;
  const PackagePlan plan = project.Plan(ScriptSource({}));
  EXPECT_EQ(plan.product.productCode, testing::kProductCode);
  EXPECT_EQ(plan.product.revisionCode, testing::kRevisionCode);
  EXPECT_EQ(plan.product.title, "Test Product");
  EXPECT_EQ(plan.product.company, "Corvane");
  EXPECT_EQ(plan.product.version, "1.2.3");
  EXPECT_TRUE(plan.components.empty());
  EXPECT_TRUE(plan.properties.empty());
}

// Planning the same source twice gives the same component GUIDs and the same upgrade code.
// Different components get different GUIDs, and the upgrade code differs from them.
TEST(PlanTest, GeneratedIdentifiersAreStableAndDistinct) {
  TestProject project;
  const std::string source = ScriptSource({"Create Folder\n  header: 0000000A\n  1: C:\\A",
                                           "Create Folder\n  header: 0000000B\n  1: C:\\B"});
  const PackagePlan first = project.Plan(source);
  const PackagePlan second = project.Plan(source);
  ASSERT_EQ(first.components.size(), 2u);
  EXPECT_EQ(first.components[0].guid, second.components[0].guid);
  EXPECT_NE(first.components[0].guid, first.components[1].guid);
  EXPECT_EQ(first.product.upgradeCode, second.product.upgradeCode);
  EXPECT_NE(first.product.upgradeCode, first.components[0].guid);
  // 38 characters is the same length as kProductCode: a GUID's 36 characters plus two braces.
  EXPECT_EQ(first.components[0].guid.size(), 38u);
}

// Every source in the "|" list becomes a file of the one component. Ids are f+H+_n, numbered in
// list order, and each name is the last part of the source's path.
TEST(PlanTest, InstallFilesTakesEverySourceOfItsList) {
  TestProject project;
  const PackagePlan plan = project.Plan(ScriptSource(
      {"Install Files\n  header: 0000000A\n  1: licence.txt|bin\\TX880Asio.dll\n  target-folder: $TARGETDIR$"}));
  const PlannedComponent& component = OnlyComponent(plan);
  ASSERT_EQ(component.files.size(), 2u);
  EXPECT_EQ(component.files[0].id, "f0000000A_1");
  EXPECT_EQ(component.files[0].name, "licence.txt");
  // The plan holds the resolved path, so the expectation resolves the files folder path too.
  EXPECT_EQ(component.files[0].source, std::filesystem::canonical(project.Files() / "licence.txt"));
  EXPECT_EQ(component.files[1].id, "f0000000A_2");
  EXPECT_EQ(component.files[1].name, "TX880Asio.dll");
  EXPECT_EQ(component.files[1].source, std::filesystem::canonical(project.Files() / "bin" / "TX880Asio.dll"));
  // The component is marked as owning its folder, and Install Files' folder P0000000A_1 is the
  // plan's only directory.
  EXPECT_TRUE(component.ownsFolder);
  EXPECT_EQ(plan.directories, std::vector<std::string>{"P0000000A_1"});
}

// The shortcut's name holds a short name and the long one separated by "|", as in "Read t~1|Read
// the licence". The target refers to the P_2 property, and the working folder is a directory id,
// not a bracketed reference.
TEST(PlanTest, ShortcutRowAsTheEngineRenamesIt) {
  TestProject project;
  const PackagePlan plan = project.Plan(ScriptSource(
      {"Create Shortcut\n  header: 0000000C\n  1: $TARGETDIR$\\licence.txt\n  2: Read the licence\n  3: $STARTMENU$\n"
       "  4: The licence\n  5:\n  6: $TARGETDIR$\n  7:\n  8:\n  9: 2"}));
  const PlannedComponent& component = OnlyComponent(plan);
  ASSERT_TRUE(component.shortcut);
  EXPECT_EQ(component.directory, "P0000000C_1");  // the engine's WHERE `Directory_`='P' + H + '_1'
  EXPECT_EQ(component.shortcut->name, "Read t~1|Read the licence");
  EXPECT_EQ(component.shortcut->target, "[P0000000C_2]");
  EXPECT_EQ(component.shortcut->arguments, "");  // none written in the script
  EXPECT_EQ(component.shortcut->description, "The licence");
  EXPECT_EQ(component.shortcut->workingDirectory, "P0000000C_4");
  // Window state 2 from parameter 9 comes out as show command 7.
  EXPECT_EQ(component.shortcut->showCommand, 7);
  // The working folder P_4 is listed before the shortcut's own folder P_1.
  EXPECT_EQ(plan.directories, (std::vector<std::string>{"P0000000C_4", "P0000000C_1"}));
}

// Parameter 1 picks the value kind and parameter 2 the root. An empty kind plans like "0".
TEST(PlanTest, RegistryKindsAndRoots) {
  struct Case {
    std::string kind, root;
    ValueKind expectedKind;
    RegistryRoot expectedRoot;
  };
  const Case cases[] = {
      {"0", "0", ValueKind::String, RegistryRoot::ClassesRoot},
      {"", "1", ValueKind::String, RegistryRoot::CurrentUser},
      {"1", "2", ValueKind::ExpandableString, RegistryRoot::LocalMachine},
      {"2", "3", ValueKind::Integer, RegistryRoot::Users},
      {"3", "2", ValueKind::Binary, RegistryRoot::LocalMachine},
  };
  TestProject project;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + "/" + c.root);
    const PackagePlan plan = project.Plan(ScriptSource(
        {"Write Registry\n  header: 0000000D\n  1: " + c.kind + "\n  2: " + c.root + "\n  3: Software\\X\n  4: V\n  5: 1"}));
    // If no value was planned, at(0) throws rather than reading past the end.
    const PlannedRegistryValue& value = OnlyComponent(plan).registryValues.at(0);
    EXPECT_EQ(value.kind, c.expectedKind);
    EXPECT_EQ(value.root, c.expectedRoot);
  }
}

// The INI file's folder is not a parameter. A property action therefore sets D+H to the parent of
// the path in P_1 ("[P0000000E_1]\.."), and the entry names only the file and that folder
// property.
TEST(PlanTest, IniFolderComesFromTheFilePropertyBeforeAnythingRuns) {
  TestProject project;
  const PackagePlan plan = project.Plan(ScriptSource(
      {"Edit INI File\n  header: 0000000E\n  1: $WINDIR$\\tx880.ini\n  2:\n  3:\n  4: Driver\n  5: Folder\n  6: x"}));
  ASSERT_EQ(plan.propertyActions.size(), 1u);
  EXPECT_EQ(plan.propertyActions[0].property, "D0000000E");
  EXPECT_EQ(plan.propertyActions[0].value, "[P0000000E_1]\\..");
  const PlannedIniEntry& entry = OnlyComponent(plan).iniEntries.at(0);
  EXPECT_EQ(entry.fileName, "tx880.ini");
  EXPECT_EQ(entry.folderProperty, "D0000000E");
  // Section, key and value refer to the properties holding parameters 4, 5 and 6. Parameters 2 and
  // 3 are empty here and get no property.
  EXPECT_EQ(entry.section, "[P0000000E_2]");
  EXPECT_EQ(entry.key, "[P0000000E_3]");
  EXPECT_EQ(entry.value, "[P0000000E_4]");
}

// Parameter 3 chooses the variable's owner. "TRUE" or "-1" adds "*", the Windows Installer mark
// for a computer variable, while "FALSE" or an empty value keeps the user's. The "=-" prefix
// appears in both cases.
TEST(PlanTest, EnvironmentVariableOfTheUserOrTheComputer) {
  TestProject project;
  for (const auto& [flag, name] : {std::pair{"FALSE", "=-TX880_HOME"}, std::pair{"TRUE", "=-*TX880_HOME"},
                                   std::pair{"", "=-TX880_HOME"}, std::pair{"-1", "=-*TX880_HOME"}}) {
    const PackagePlan plan = project.Plan(ScriptSource(
        {std::string("Set Environment\n  header: 0000000F\n  1: TX880_HOME\n  2: $TARGETDIR$\n  3: ") + flag}));
    const PlannedEnvironment& variable = OnlyComponent(plan).environment.at(0);
    EXPECT_EQ(variable.name, name) << flag;
    EXPECT_EQ(variable.value, "[P0000000F_1]");
  }
}

TEST(PlanTest, CopiesGoAtRemovalMovedFilesStay) {
  TestProject project;
  // Parameter 2 chooses between copying and moving, and an empty value counts as copying. A copy
  // gets two removals at uninstall in the destination folder P_2; a move gets none.
  for (const auto& [flag, moved] : {std::pair{"FALSE", false}, std::pair{"TRUE", true}, std::pair{"", false}}) {
    SCOPED_TRACE(flag);
    const PackagePlan plan = project.Plan(ScriptSource(
        {std::string("Copy/Move Local Files\n  header: 00000010\n  1: $SOURCEDIR$\\*.ini\n  2: ") + flag +
         "\n  3: $TARGETDIR$"}));
    const PlannedComponent& component = OnlyComponent(plan);
    ASSERT_EQ(component.copies.size(), 1u);
    EXPECT_EQ(component.copies[0].move, moved);
    // The source folder is taken from D+H, not from a parameter property.
    EXPECT_EQ(component.copies[0].sourceFolderProperty, "D00000010");
    EXPECT_EQ(component.removals.size(), moved ? 0u : 2u);
    for (const PlannedRemoval& removal : component.removals) {
      EXPECT_EQ(removal.folderProperty, "P00000010_2");
      EXPECT_EQ(removal.when, PlannedRemoval::When::Removal);
    }
  }
}

// Parameters 3 and 4 say whether the files go at installation, at removal or at both. The wildcard
// name stays as written, and the folder comes from D+H.
TEST(PlanTest, DeleteFilesAtInstallationRemovalOrBoth) {
  TestProject project;
  using When = PlannedRemoval::When;
  for (const auto& [install, remove, when] : {std::tuple{"TRUE", "FALSE", When::Installation},
                                              std::tuple{"FALSE", "TRUE", When::Removal},
                                              std::tuple{"TRUE", "TRUE", When::Both}}) {
    const PackagePlan plan = project.Plan(ScriptSource({std::string("Delete Files\n  header: 00000011\n  1: C:\\Logs\\*.log\n  2:\n  3: ") +
                                                        install + "\n  4: " + remove}));
    const PlannedRemoval& removal = OnlyComponent(plan).removals.at(0);
    EXPECT_EQ(removal.when, when) << install << remove;
    EXPECT_EQ(removal.fileName, "*.log");
    EXPECT_EQ(removal.folderProperty, "D00000011");
  }
}

// A disabled command and Set Variable, which changes nothing installed, yield no component. The
// remaining Create Folder keeps its own header in its id.
TEST(PlanTest, OnlyEnabledInstallationChangingCommandsArePackaged) {
  TestProject project;
  const PackagePlan plan = project.Plan(ScriptSource({
      "Create Folder\n  header: 0000000A\n  disabled: yes\n  1: C:\\Off",
      "Set Variable\n  header: 0000000B\n  variable: X\n  value: 1",
      "Create Folder\n  header: 0000000C\n  1: C:\\On",
  }));
  ASSERT_EQ(plan.components.size(), 1u);
  EXPECT_EQ(plan.components[0].id, "c0000000C");
}

}  // namespace
}  // namespace zevpack
