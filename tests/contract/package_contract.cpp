// A package edited as the installer transaction edits it: statements, row updates and summary
// information, committed and read back from a reopened package. One table, every installer side,
// on a copy of the contract product's package.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "contract_params.h"

namespace zev::contract {
namespace {

using platform::PackageRow;
namespace summary_property = platform::summary_property;

// A raw SQL statement for Execute, and whether Execute must return true.
struct Statement {
  std::string sql;
  bool succeeds;
};

// UpdateRows hands each row of select to edit in turn. succeeds is what UpdateRows must return, so
// a SELECT of a missing table or column expects false.
struct RowEdit {
  std::string select;
  std::function<void(PackageRow&)> edit;
  bool succeeds = true;
};

// The first five fields act on the opened package: statements, row edits and summary values. The
// last three are checked after commit on the reopened package. Any empty vector does, or checks,
// nothing.
struct Case {
  std::string name;
  std::vector<Statement> statements;
  std::vector<RowEdit> rowEdits;
  std::vector<std::pair<int, std::string>> setTexts;  // summary, then persisted
  std::vector<std::pair<int, int>> setIntegers;
  // After commit and reopen: a SELECT and field 1 of every row it returns, in order.
  std::vector<std::pair<std::string, std::vector<std::string>>> rows;
  // Summary property ids with the text, or below the integer, they must read back after reopening.
  std::vector<std::pair<int, std::string>> texts;
  std::vector<std::pair<int, int>> integers;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Values go into the statement text as given, so QuoteTextKeptAsWritten can show the package
// stores them unchanged.
std::string Insert(const std::string& name, const std::string& value) {
  return "INSERT INTO `Property` ( `Property` , `Value` ) VALUES ( '" + name + "' , '" + value + "' )";
}

// An UPDATE that matches no row still returns true, as UpdateOfNoRowSucceeds expects.
std::string Update(const std::string& name, const std::string& value) {
  return "UPDATE `Property` SET `Value`='" + value + "' WHERE `Property`='" + name + "'";
}

// Read through FieldsOf, this yields one field per matching row. An empty list therefore means the
// property is absent.
std::string ValueOf(const std::string& name) {
  return "SELECT `Value` FROM `Property` WHERE `Property`='" + name + "'";
}

const char* const kAttributes = "SELECT `Attributes` FROM `Component`";
const char* const kComponentIds = "SELECT `ComponentId` FROM `Component`";
const char* const kNewComponentId = "{0C1D2E3F-4A5B-4C6D-8E7F-901A2B3C4D5E}";
// ORed into Attributes by ComponentsMadeSixtyFourBit: 4 | 0x100 = 260 is expected back after
// reopening.
constexpr int kSixtyFourBit = 0x100;
constexpr int kRegistryKeyPath = 4;  // as wixl writes the marker component

std::vector<Case> Cases() {
  const InstalledProduct product = ContractProduct();
  const std::string productName = ValueOf("ProductName");
  return {
      {"AsBuilt", {}, {}, {}, {},
       {{ValueOf("ProductCode"), {product.productCode}}, {productName, {product.name}},
        {kAttributes, {std::to_string(kRegistryKeyPath)}}, {ValueOf("ZEVNEW"), {}}},
       {{summary_property::kTemplate, "Intel;1033"}, {summary_property::kRevisionNumber, product.packageCode}},
       {{summary_property::kWordCount, 2}}},
      {"NewPropertyInsertedThenUpdated",
       {{Insert("ZEVNEW", "inserted"), true}, {Update("ZEVNEW", "updated"), true}}, {}, {}, {},
       {{ValueOf("ZEVNEW"), {"updated"}}}, {}, {}},
      {"InsertOfAnExistingPropertyFailsAndTheUpdateWins",
       {{Insert("ProductName", "inserted"), false}, {Update("ProductName", "updated"), true}}, {}, {}, {},
       {{productName, {"updated"}}}, {}, {}},
      // The engine writes a value's quotes as this text; the package keeps it as it is.
      {"QuoteTextKeptAsWritten", {{Insert("ZEVNEW", "O$QUOTE$Brien"), true}}, {}, {}, {},
       {{ValueOf("ZEVNEW"), {"O$QUOTE$Brien"}}}, {}, {}},
      {"UpdateOfNoRowSucceeds", {{Update("ZEVNONE", "x"), true}}, {}, {}, {}, {{ValueOf("ZEVNONE"), {}}}, {}, {}},
      {"BadStatementsFailAndChangeNothing",
       {{"INSERT INTO `Property` ( `Property` , `Value` ) VALUES ( 'ZEVNEW' , 'x )", false},
        {"UPDATE `Property` SET `Value`='x' WHERE `Property`='ProductName", false},
        {"INSERT INTO `NoSuchTable` ( `Property` , `Value` ) VALUES ( 'ZEVNEW' , 'x' )", false},
        {"UPDATE `Property` SET `NoSuchColumn`='x' WHERE `Property`='ProductName'", false},
        {"INSERT INTO `Property` ( `Property` , `Value` ) VALUES ( 'ZEVNEW' )", false},
        {"not a statement", false},
        {"", false}},
       {{"SELECT `Value` FROM `NoSuchTable`", [](PackageRow&) {}, false},
        {"SELECT `NoSuchColumn` FROM `Property`", [](PackageRow&) {}, false}},
       {}, {},
       {{productName, {product.name}}, {ValueOf("ZEVNEW"), {}}}, {}, {}},
      {"ComponentsMadeSixtyFourBit", {},
       {{kAttributes, [](PackageRow& row) { row.SetInteger(row.Integer().value_or(-1) | kSixtyFourBit); }}},
       {}, {}, {{kAttributes, {std::to_string(kRegistryKeyPath | kSixtyFourBit)}}}, {}, {}},
      {"ComponentIdsRenewed", {}, {{kComponentIds, [](PackageRow& row) { row.SetText(kNewComponentId); }}}, {}, {},
       {{kComponentIds, {kNewComponentId}}}, {}, {}},
      // A text field is no number.
      {"ComponentIdIsNoInteger", {},
       {{kComponentIds, [](PackageRow& row) { EXPECT_EQ(row.Integer(), std::nullopt) << row.Text(); }}}, {}, {},
       {}, {}, {}},
      {"PlatformAndWordCount", {}, {}, {{summary_property::kTemplate, "x64;1033"}}, {{summary_property::kWordCount, 8}},
       {},
       {{summary_property::kTemplate, "x64;1033"}, {summary_property::kRevisionNumber, product.packageCode}},
       {{summary_property::kWordCount, 8}}},
  };
}

// Collects each row's text by running UpdateRows with an edit that only records. A failing SELECT
// is flagged here and yields whatever was gathered.
std::vector<std::string> FieldsOf(platform::PackageDatabase& database, const std::string& select) {
  std::vector<std::string> fields;
  EXPECT_TRUE(database.UpdateRows(select, [&](PackageRow& row) { fields.push_back(row.Text()); })) << select;
  return fields;
}

class PackageContract : public ContractTest<InstallerSide, Case> {};

TEST_P(PackageContract, Holds) {
  const auto& [maker, c] = GetParam();
  const auto side = maker.make();
  platform::Installer& installer = side->Installer();
  const std::string path = side->EditablePackage();
  {
    // The first handle lives only in this block, so it is gone before the package is opened again.
    // What the reopened handle shows is what Commit saved.
    auto database = installer.OpenDatabase(path);
    ASSERT_TRUE(database) << path;
    // Statements run in table order, then row edits. So in NewPropertyInsertedThenUpdated the
    // update sees the inserted row.
    for (const auto& [sql, succeeds] : c.statements) EXPECT_EQ(database->Execute(sql), succeeds) << sql;
    for (const auto& [select, edit, succeeds] : c.rowEdits) EXPECT_EQ(database->UpdateRows(select, edit), succeeds) << select;
    for (const auto& [pid, text] : c.setTexts) EXPECT_TRUE(database->SetSummaryText(pid, text)) << pid;
    for (const auto& [pid, value] : c.setIntegers) EXPECT_TRUE(database->SetSummaryInteger(pid, value)) << pid;
    // PersistSummary is called only when a summary value was set. Cases without summary edits thus
    // check that Commit alone keeps the summary as built.
    if (!c.setTexts.empty() || !c.setIntegers.empty()) {
      EXPECT_TRUE(database->PersistSummary());
    }
    // Commit runs even after expected failures, so BadStatementsFailAndChangeNothing shows failed
    // statements leave nothing behind.
    EXPECT_TRUE(database->Commit());
  }
  auto reopened = installer.OpenDatabase(path);
  ASSERT_TRUE(reopened) << path;
  // Fields are compared in the order the SELECT returns them.
  for (const auto& [select, fields] : c.rows) EXPECT_EQ(FieldsOf(*reopened, select), fields) << select;
  for (const auto& [pid, text] : c.texts) EXPECT_EQ(reopened->SummaryText(pid), text) << pid;
  for (const auto& [pid, value] : c.integers) EXPECT_EQ(reopened->SummaryInteger(pid), value) << pid;
}

INSTANTIATE_TEST_SUITE_P(, PackageContract, EachSideWithEachCase(InstallerSides(), Cases()), SideAndCaseName());

// A package path OpenDatabase must refuse, chosen by pointing at one of InstallerSide's path
// members.
struct Unopenable {
  std::string name;
  std::string (InstallerSide::*path)();
};

void PrintTo(const Unopenable& u, std::ostream* out) { *out << u.name; }

class UnopenablePackageContract : public ContractTest<InstallerSide, Unopenable> {};

TEST_P(UnopenablePackageContract, GivesNoDatabase) {
  const auto& [maker, u] = GetParam();
  const auto side = maker.make();
  // Calls the chosen member on this test's side through the member pointer.
  const std::string path = ((*side).*u.path)();
  EXPECT_EQ(side->Installer().OpenDatabase(path), nullptr) << path;
}

// Two cases per installer side: a package that is not there and one that is damaged.
INSTANTIATE_TEST_SUITE_P(, UnopenablePackageContract,
                         EachSideWithEachCase(InstallerSides(),
                                              std::vector<Unopenable>{{"Missing", &InstallerSide::MissingPackage},
                                                                      {"Damaged", &InstallerSide::DamagedPackage}}),
                         SideAndCaseName());

}  // namespace
}  // namespace zev::contract
