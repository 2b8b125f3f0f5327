// A real setup database built with wixl and msibuild and read back with msiinfo: the rows the
// engine relies on (enable conditions, property defaults, Shortcut.Directory_, summary) and the
// rows wixl cannot make. Skipped where msitools is not installed (CI installs it).
#include "tools/zevpack/msi_build.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "test_project.h"
#include "tools/zevpack/text_fields.h"
#include "tools/zevpack/tool_run.h"

namespace zevpack {
namespace {

using testing::PackageHeader;
using testing::ScriptSource;
using testing::TestProject;
using Row = std::vector<std::string>;

// started reports whether the program could be launched at all. Any one of the three tools missing
// makes HaveMsitools false.
bool HaveMsitools() {
  for (const char* tool : {"wixl", "msibuild", "msiinfo"})
    if (!RunTool(tool, {"--version"}, ".").started) return false;
  return true;
}

// A trailing \r is dropped so tool output with CRLF ends compares equal to plain lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class DatabaseTest : public ::testing::Test {
 protected:
  // The script has eleven commands with fixed headers 0000000A to 00000014, so every table key
  // below is predictable.
  void SetUp() override {
    if (!HaveMsitools()) GTEST_SKIP() << "wixl, msibuild or msiinfo is not installed";
    // find plus the 12-character length replaces "Test Product" with a product name holding the
    // single byte \xF6 in place of an ASCII letter.
    const std::string source = ScriptSource(
        {"Install Files\n  header: 0000000A\n  1: licence.txt|bin\\TX880Asio.dll\n  target-folder: $TARGETDIR$",
         "Create Folder\n  header: 0000000B\n  1: $TARGETDIR$\\Logs",
         "Create Shortcut\n  header: 0000000C\n  1: $TARGETDIR$\\licence.txt\n  2: Licence\n  3: $STARTMENU$\n"
         "  4: The licence\n  5: /view\n  6: $TARGETDIR$\n  7:\n  8:\n  9: 1",
         "Write Registry\n  header: 0000000D\n  1: 2\n  2: 2\n  3: Software\\Corvane\\TX880\n  4: Ports\n  5: 4",
         "Edit INI File\n  header: 0000000E\n  1: $WINDIR$\\tx880.ini\n  4: Driver\n  5: Folder\n  6: $TARGETDIR$",
         "Set Environment\n  header: 0000000F\n  1: TX880_HOME\n  2: $TARGETDIR$\n  3: TRUE",
         "Copy/Move Local Files\n  header: 00000010\n  1: $SOURCEDIR$\\*.ini\n  2: FALSE\n  3: $TARGETDIR$\\Presets",
         "Delete Files\n  header: 00000011\n  1: $TARGETDIR$\\*.log\n  2:\n  3: TRUE\n  4: TRUE",
         "Create File Type\n  header: 00000012\n  1: .tx8\n  2: \"$TARGETDIR$\\tool.exe\" \"%1\"\n  3: TX880 preset\n"
         "  4: Corvane.Preset",
         "Advertised Shortcut\n  header: 00000013\n  1: $TARGETDIR$\\TX880Asio.dll\n  2: Driver\n  3: $STARTMENU$",
         "Advertised File Type\n  header: 00000014\n  1: Corvane.Setup\n  2: .tx9\n  3: TX880 setup\n"
         "  4: $targetdir$\\tx880asio.DLL"},
        PackageHeader().replace(PackageHeader().find("Test Product"), 12, "Test Pr\xF6""duct"));
    database_ = project_.Root() / "setup.msi";
    const std::filesystem::path work = project_.Root() / "work";
    std::filesystem::create_directories(work);
    // Plans the project from the source, then builds setup.msi using a separate work folder.
    BuildDatabase(project_.Plan(source), work, database_);
  }

  // The rows of a table, cells in column order.
  std::vector<Row> Table(const std::string& name) const {
    // msiinfo export prints the table in IDT form.
    const ToolOutcome outcome = RunTool("msiinfo", {"export", database_.string(), name}, project_.Root());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    std::vector<Row> rows;
    const std::vector<std::string> lines = Lines(outcome.output);
    // Starting at index 3 skips the three IDT header lines (column names, column types, table name
    // with keys); each later line splits on tabs.
    for (std::size_t i = 3; i < lines.size(); ++i) rows.push_back(Fields(lines[i], '\t'));
    return rows;
  }

  // The row whose first cell is the key.
  Row Find(const std::string& table, const std::string& key) const {
    for (const Row& row : Table(table))
      if (!row.empty() && row[0] == key) return row;
    ADD_FAILURE() << "no row " << key << " in " << table;
    return {};
  }

  TestProject project_;
  std::filesystem::path database_;
};

TEST_F(DatabaseTest, ComponentsAreGuardedByTheirEnableProperties) {
  // The eleven components have six columns each. Column 4 is the condition, which for c0000000A
  // reads A0000000A="TRUE" OR REMOVE~="ALL"; the header comes from the key with its leading c
  // dropped.
  const std::vector<Row> components = Table("Component");
  ASSERT_EQ(components.size(), 11u);
  for (const Row& row : components) {
    ASSERT_EQ(row.size(), 6u);
    const std::string header = row[0].substr(1);
    EXPECT_EQ(row[4], "A" + header + "=\"TRUE\" OR REMOVE~=\"ALL\"") << row[0];
  }
  // Column 2 is the component's Directory_ and column 5 its KeyPath. Write Registry's component
  // sits directly in TARGETDIR.
  EXPECT_EQ(Find("Component", "c0000000A")[2], "P0000000A_1");
  EXPECT_EQ(Find("Component", "c0000000A")[5], "f0000000A_2");  // the advertised commands' target
  EXPECT_EQ(Find("Component", "c0000000D")[2], "TARGETDIR");
}

TEST_F(DatabaseTest, PropertiesHoldTheScriptsTextsAsDefaults) {
  // The enable property defaults to FALSE, and the P<header>_<n> properties keep the script's text
  // unexpanded, $TARGETDIR$ included. The product name's byte comes back from msiinfo as the
  // two-byte sequence \xC3\xB6.
  const Row expected[] = {
      {"A0000000A", "FALSE"},
      {"P0000000A_1", "$TARGETDIR$"},
      {"P0000000B_1", "$TARGETDIR$\\Logs"},
      {"P0000000C_2", "$TARGETDIR$\\licence.txt"},
      {"P0000000C_3", "/view"},
      {"P0000000D_1", "Software\\Corvane\\TX880"},
      {"P0000000E_1", "$WINDIR$\\tx880.ini"},
      {"P0000000F_1", "$TARGETDIR$"},
      {"ProductName", "Test Pr\xC3\xB6" "duct"},
      {"Manufacturer", "Corvane"},
      {"ProductVersion", "1.2.3"},
      {"ProductCode", testing::kProductCode},
  };
  // Find returns the whole row, so a match also shows the row has just the key and the value.
  for (const Row& row : expected) EXPECT_EQ(Find("Property", row[0]), row);
}

TEST_F(DatabaseTest, ShortcutLivesInTheDirectoryTheEngineRenamesBy) {
  // Shortcut columns used here are Directory_ (1), Name in short|long form (2), Target (4),
  // Arguments (5), Description (6), ShowCmd (10) and WkDir (11). The target and arguments are
  // property references.
  const Row shortcut = Find("Shortcut", "k0000000C");
  ASSERT_GE(shortcut.size(), 12u);
  EXPECT_EQ(shortcut[1], "P0000000C_1");
  EXPECT_EQ(shortcut[2], "Licenc~1|Licence");
  EXPECT_EQ(shortcut[4], "[P0000000C_2]");
  EXPECT_EQ(shortcut[5], "[P0000000C_3]");
  EXPECT_EQ(shortcut[6], "The licence");
  EXPECT_EQ(shortcut[10], "3");  // maximized
  EXPECT_EQ(shortcut[11], "P0000000C_4");
  // Each property-named directory is a child of TARGETDIR with "." as its default dir. It takes
  // its real location from the property of the same name.
  for (const char* directory : {"P0000000A_1", "P0000000B_1", "P0000000C_1", "P0000000C_4"})
    EXPECT_EQ(Find("Directory", directory), (Row{directory, "TARGETDIR", "."}));
}

TEST_F(DatabaseTest, RegistryRowsAndTheirRoots) {
  // The remembered values follow ALLUSERS (-1), except the shortcut's key path in HKCU.
  EXPECT_EQ(Find("Registry", "r0000000A_1")[1], "-1");
  EXPECT_EQ(Find("Registry", "r0000000C_1")[1], "1");
  // The remembered value is kept under a key built from the product name and holds its property's
  // formatted value.
  EXPECT_EQ(Find("Registry", "r0000000D_2"),
            (Row{"r0000000D_2", "-1", "Software\\Corvane\\Test Pr\xC3\xB6" "duct\\Properties", "P0000000D_2",
                 "[P0000000D_2]", "c0000000D"}));
  // In this g row, root 2 is HKEY_LOCAL_MACHINE. The # prefix makes Windows Installer write the
  // value as an integer.
  EXPECT_EQ(Find("Registry", "g0000000D"),
            (Row{"g0000000D", "2", "[P0000000D_1]", "[P0000000D_2]", "#[P0000000D_3]", "c0000000D"}));
  // AppSearch reads every remembered property back from both hives.
  std::vector<Row> searches = Table("AppSearch");
  // Sorting makes front() the row with the smallest key. There are two searches, one per hive, for
  // each of 13 remembered properties.
  std::sort(searches.begin(), searches.end());
  EXPECT_EQ(searches.front(), (Row{"P0000000A_1", "mP0000000A_1"}));
  EXPECT_EQ(searches.size(), 2u * 13u);
}

TEST_F(DatabaseTest, IniAndEnvironmentRowsWixlCannotMake) {
  // The Environment name prefix "=-*" sets the variable at install, removes it at uninstall and
  // marks it as a system variable. Custom action type 51 sets D0000000E to the folder above
  // [P0000000E_1].
  EXPECT_EQ(Find("IniFile", "i0000000E"), (Row{"i0000000E", "tx880.ini", "D0000000E", "[P0000000E_2]", "[P0000000E_3]",
                                               "[P0000000E_4]", "0", "c0000000E"}));
  EXPECT_EQ(Find("Environment", "e0000000F"), (Row{"e0000000F", "=-*TX880_HOME", "[P0000000F_1]", "c0000000F"}));
  EXPECT_EQ(Find("CustomAction", "d0000000E"), (Row{"d0000000E", "51", "D0000000E", "[P0000000E_1]\\..", ""}));
  // The property-setting action at 51 runs right after AppSearch at 50, so the folder is known
  // before RemoveIniValues (3100) and WriteIniValues (5100).
  for (const auto& [action, sequence] : {std::pair{"AppSearch", "50"}, std::pair{"d0000000E", "51"},
                                         std::pair{"RemoveIniValues", "3100"}, std::pair{"WriteIniValues", "5100"},
                                         std::pair{"RemoveEnvironmentStrings", "3300"},
                                         std::pair{"WriteEnvironmentStrings", "5200"}})
    EXPECT_EQ(Find("InstallExecuteSequence", action), (Row{action, "", sequence}));
}

TEST_F(DatabaseTest, CopiedAndDeletedFilesFindTheirFoldersThroughProperties) {
  // MoveFile Options 0 copies rather than moves, from the folder in D00000010 to the one in
  // P00000010_2.
  EXPECT_EQ(Find("MoveFile", "m00000010"), (Row{"m00000010", "c00000010", "*.ini", "", "D00000010", "P00000010_2", "0"}));
  // The copies go at removal, and their folder once it is empty; the delete runs both times.
  EXPECT_EQ(Find("RemoveFile", "y00000010_1"), (Row{"y00000010_1", "c00000010", "*.ini", "P00000010_2", "2"}));
  // An empty FileName names the folder itself. InstallMode 2 means at removal and 3 means both at
  // install and at removal.
  EXPECT_EQ(Find("RemoveFile", "y00000010_2"), (Row{"y00000010_2", "c00000010", "", "P00000010_2", "2"}));
  EXPECT_EQ(Find("RemoveFile", "y00000011"), (Row{"y00000011", "c00000011", "*.log", "D00000011", "3"}));
  EXPECT_EQ(Find("CustomAction", "d00000011"), (Row{"d00000011", "51", "D00000011", "[P00000011_1]\\..", ""}));
  // RemoveFiles at 3500 precedes MoveFiles at 3800.
  for (const auto& [action, sequence] : {std::pair{"RemoveFiles", "3500"}, std::pair{"MoveFiles", "3800"}})
    EXPECT_EQ(Find("InstallExecuteSequence", action), (Row{action, "", sequence}));
}

TEST_F(DatabaseTest, FileTypeIsAClassBelowHkeyClassesRoot) {
  // Root 0 is HKEY_CLASSES_ROOT. The extension key's default value names the class, and the
  // class's shell\open\command default holds the command line.
  EXPECT_EQ(Find("Registry", "g00000012_1"), (Row{"g00000012_1", "0", "[P00000012_1]", "", "[P00000012_4]", "c00000012"}));
  EXPECT_EQ(Find("Registry", "g00000012_3"),
            (Row{"g00000012_3", "0", "[P00000012_4]\\shell\\open\\command", "", "[P00000012_2]", "c00000012"}));
  // The file type's component takes the extension key row as its KeyPath.
  EXPECT_EQ(Find("Component", "c00000012")[5], "g00000012_1");
}

TEST_F(DatabaseTest, AdvertisedCommandsStartTheInstalledFileThroughTheirOwnFeature) {
  // Both name the same file, which became its component's key path (checked above).
  const Row shortcut = Find("Shortcut", "k00000013");
  ASSERT_GE(shortcut.size(), 5u);
  // Component_ is c0000000A, the Install Files component. A feature name as Target (v00000013)
  // makes the shortcut advertised.
  EXPECT_EQ((Row{shortcut[1], shortcut[2], shortcut[3], shortcut[4]}),
            (Row{"P00000013_1", "Driver~1|Driver", "c0000000A", "v00000013"}));
  for (const char* feature : {"v00000013", "v00000014"}) {
    // Each feature is hidden (Display 0) at level 1, and its Condition row drops it to level 0
    // whenever the command's enable test fails.
    EXPECT_EQ(Find("Feature", feature), (Row{feature, "", "", "", "0", "1", "", "0"}));
    const std::string header = std::string(feature).substr(1);
    EXPECT_EQ(Find("Condition", feature), (Row{feature, "0", "NOT (A" + header + "=\"TRUE\" OR REMOVE~=\"ALL\")"}));
  }
  std::vector<Row> links = Table("FeatureComponents");
  // The file type's feature must link to the component that installs the file.
  EXPECT_NE(std::find(links.begin(), links.end(), Row{"v00000014", "c0000000A"}), links.end());
  EXPECT_EQ(Find("ProgId", "Corvane.Setup"), (Row{"Corvane.Setup", "", "", "TX880 setup", "", ""}));
  // The Extension key has no leading dot and points to its ProgId and feature. The Verb row passes
  // "%1" as the argument of open.
  EXPECT_EQ(Find("Extension", "tx9"), (Row{"tx9", "c0000000A", "Corvane.Setup", "", "v00000014"}));
  EXPECT_EQ(Find("Verb", "tx9"), (Row{"tx9", "open", "1", "", "\"%1\""}));
  for (const auto& [action, sequence] :
       {std::pair{"RemoveShortcuts", "3200"}, std::pair{"CreateShortcuts", "4500"},
        std::pair{"UnregisterExtensionInfo", "2800"}, std::pair{"RegisterProgIdInfo", "4800"}})
    EXPECT_EQ(Find("InstallExecuteSequence", action), (Row{action, "", sequence}));
}

TEST_F(DatabaseTest, SummaryCarriesThePackageCodeAndTemplate) {
  // msiinfo suminfo must show the revision code as the package UUID and the Intel;1033 template.
  const ToolOutcome summary = RunTool("msiinfo", {"suminfo", database_.string()}, project_.Root());
  ASSERT_EQ(summary.exitCode, 0) << summary.output;
  const std::vector<std::string> lines = Lines(summary.output);
  auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(has(std::string("Revision number (UUID): ") + testing::kRevisionCode)) << summary.output;
  EXPECT_TRUE(has("Template: Intel;1033")) << summary.output;
}

TEST_F(DatabaseTest, StringsAreStoredInWindows1252) {
  // This export row sets the database codepage to 1252, which the _ForceCodepage table name
  // selects.
  const ToolOutcome codepage = RunTool("msiinfo", {"export", database_.string(), "_ForceCodepage"}, project_.Root());
  const std::vector<std::string> lines = Lines(codepage.output);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "1252\t_ForceCodepage"), lines.end()) << codepage.output;
}

}  // namespace
}  // namespace zevpack
