/*
 * An in-memory package database. SQL text is parsed by ParsePackageStatement, resolved against a
 * SimPackage's tables and applied to a working copy. A SimPackageDatabase copies the shared stored
 * package when made; Execute and UpdateRows change only that copy, summary writes go to a separate
 * map until PersistSummary moves them into the copy, and Commit overwrites the stored package. A
 * database dropped without Commit leaves the installer's package as it was.
 */
#include "setup/platform/sim/sim_package.h"

#include <algorithm>
#include <charconv>

#include "setup/platform/sim/sim_package_sql.h"

namespace zev::sim {

namespace {

using Kind = PackageStatement::Kind;

// Exact, case-sensitive match on the column name; the first such column wins.
std::optional<std::size_t> ColumnIndex(const SimTable& table, const std::string& column) {
  auto found = std::find(table.columns.begin(), table.columns.end(), column);
  if (found == table.columns.end()) return std::nullopt;
  return static_cast<std::size_t>(found - table.columns.begin());
}

// The table and the indexes of the statement's columns and of its WHERE column, all of which
// must exist, as for the real installer.
struct Resolved {
  SimTable* table = nullptr;
  std::vector<std::size_t> columns;
  std::optional<std::size_t> where;
};

// Fails when the table, any named column or the WHERE column is missing; Execute and UpdateRows
// then return false without touching any row.
std::optional<Resolved> Resolve(SimPackage& package, const PackageStatement& statement) {
  auto table = package.tables.find(statement.table);
  if (table == package.tables.end()) return std::nullopt;
  Resolved resolved{&table->second, {}, {}};
  for (const auto& column : statement.columns) {
    auto index = ColumnIndex(table->second, column);
    if (!index) return std::nullopt;
    resolved.columns.push_back(*index);
  }
  if (statement.where) {
    resolved.where = ColumnIndex(table->second, statement.where->first);
    if (!resolved.where) return std::nullopt;
  }
  return resolved;
}

// No WHERE matches every row; otherwise the cell must equal the value exactly. Resolve guarantees
// that where is set whenever statement.where is.
bool Matches(const Resolved& resolved, const PackageStatement& statement, const std::vector<std::string>& row) {
  return !statement.where || row[*resolved.where] == statement.where->second;
}

// Columns the statement does not list stay empty, which is null. The parser ensures one value per
// listed column. A row whose first keyColumns cells equal the new row's makes the insert fail with
// no change, e.g. with keyColumns 1 a second Property row named 'A'. keyColumns must not exceed
// the column count.
bool Insert(const Resolved& resolved, const PackageStatement& statement) {
  SimTable& table = *resolved.table;
  std::vector<std::string> row(table.columns.size());
  for (std::size_t i = 0; i < resolved.columns.size(); ++i) row[resolved.columns[i]] = statement.values[i];
  const auto sameKey = [&](const std::vector<std::string>& other) {
    return std::equal(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(table.keyColumns), other.begin());
  };
  if (std::any_of(table.rows.begin(), table.rows.end(), sameKey)) return false;
  table.rows.push_back(std::move(row));
  return true;
}

// Refers to a single cell in the working copy; it is only used inside one edit callback, while the
// row stays in place.
class SimRow final : public platform::PackageRow {
 public:
  explicit SimRow(std::string& cell) : cell_(cell) {}

  // The whole cell must be a decimal int: "12" and "-3" parse, while "", "12a" and values outside
  // int's range give nullopt.
  std::optional<int> Integer() const override {
    int value = 0;
    const char* end = cell_.data() + cell_.size();
    auto [stop, error] = std::from_chars(cell_.data(), end, value);
    if (cell_.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
  }
  std::string Text() const override { return cell_; }
  // Integers are stored as decimal text, the same form Integer reads back.
  void SetInteger(int value) override { cell_ = std::to_string(value); }
  void SetText(const std::string& value) override { cell_ = value; }

 private:
  std::string& cell_;
};

// Nullopt both when the pid is absent and when it holds the other alternative, e.g. SummaryInteger
// on a text entry.
template <typename Value>
std::optional<Value> SummaryValue(const std::map<int, std::variant<std::string, int>>& summary, int pid) {
  auto found = summary.find(pid);
  if (found == summary.end() || !std::holds_alternative<Value>(found->second)) return std::nullopt;
  return std::get<Value>(found->second);
}

}  // namespace

// Treats the first two columns as name and value whatever they are called; the first matching row
// wins. Reads this package directly, so uncommitted database edits are not seen.
std::string SimPackage::Property(const std::string& name) const {
  auto table = tables.find("Property");
  if (table == tables.end() || table->second.columns.size() < 2) return {};
  for (const auto& row : table->second.rows) {
    if (row[0] == name) return row[1];
  }
  return {};
}

// summary_ is copied from working_ after working_ is built, which relies on the members being
// declared in this order.
SimPackageDatabase::SimPackageDatabase(std::shared_ptr<SimPackage> stored)
    : stored_(std::move(stored)), working_(*stored_), summary_(working_.summary) {}

bool SimPackageDatabase::Execute(const std::string& sql) {
  auto statement = ParsePackageStatement(sql);
  if (!statement) return false;
  auto resolved = Resolve(working_, *statement);
  if (!resolved) return false;
  // Update writes the single SET column on every matching row and succeeds even when no row
  // matches.
  switch (statement->kind) {
    case Kind::Insert:
      return Insert(*resolved, *statement);
    case Kind::Update:
      for (auto& row : resolved->table->rows) {
        if (Matches(*resolved, *statement, row)) row[resolved->columns[0]] = statement->values[0];
      }
      return true;
    // A Select here only checks that the statement resolves; cells are read and changed through
    // UpdateRows.
    case Kind::Select:
      return true;
  }
  return false;
}

// Only Select statements are accepted. edit runs once per matching row on that row's selected
// cell, in row order, and changes land in the working copy.
bool SimPackageDatabase::UpdateRows(const std::string& selectSql,
                                    const std::function<void(platform::PackageRow&)>& edit) {
  auto statement = ParsePackageStatement(selectSql);
  if (!statement || statement->kind != Kind::Select) return false;
  auto resolved = Resolve(working_, *statement);
  if (!resolved) return false;
  for (auto& row : resolved->table->rows) {
    if (!Matches(*resolved, *statement, row)) continue;
    SimRow field(row[resolved->columns[0]]);
    edit(field);
  }
  return true;
}

// Reads summary_, so values set but not yet persisted are returned.
std::optional<std::string> SimPackageDatabase::SummaryText(int pid) { return SummaryValue<std::string>(summary_, pid); }

std::optional<int> SimPackageDatabase::SummaryInteger(int pid) { return SummaryValue<int>(summary_, pid); }

bool SimPackageDatabase::SetSummaryText(int pid, const std::string& text) {
  summary_[pid] = text;
  return true;
}

bool SimPackageDatabase::SetSummaryInteger(int pid, int value) {
  summary_[pid] = value;
  return true;
}

// Reaches only the working copy; Commit is still needed, and a Commit without it drops the summary
// writes.
bool SimPackageDatabase::PersistSummary() {
  working_.summary = summary_;
  return true;
}

// Replaces the whole stored package. Another database opened earlier keeps its own copy, and its
// later Commit overwrites this one.
bool SimPackageDatabase::Commit() {
  *stored_ = working_;
  return true;
}

}  // namespace zev::sim
