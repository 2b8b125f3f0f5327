#pragma once
// A package of the simulated installer: tables of text cells and the summary information.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "setup/platform/installer.h"

namespace zev::sim {

struct SimTable {
  std::vector<std::string> columns;
  // The first keyColumns columns form the primary key: an INSERT of an existing key fails.
  std::size_t keyColumns = 1;
  std::vector<std::vector<std::string>> rows;  // one text per column; empty is null
};

struct SimPackage {
  std::map<std::string, SimTable> tables;
  std::map<int, std::variant<std::string, int>> summary;
  // A file that is there but no package: it cannot be opened.
  bool damaged = false;

  // A Property table value; empty when missing.
  std::string Property(const std::string& name) const;
};

// Edits a working copy; Commit puts it back into the package the installer holds.
class SimPackageDatabase final : public platform::PackageDatabase {
 public:
  explicit SimPackageDatabase(std::shared_ptr<SimPackage> stored);

  bool Execute(const std::string& sql) override;
  bool UpdateRows(const std::string& selectSql, const std::function<void(platform::PackageRow&)>& edit) override;
  std::optional<std::string> SummaryText(int pid) override;
  std::optional<int> SummaryInteger(int pid) override;
  bool SetSummaryText(int pid, const std::string& text) override;
  bool SetSummaryInteger(int pid, int value) override;
  bool PersistSummary() override;
  bool Commit() override;

 private:
  std::shared_ptr<SimPackage> stored_;
  SimPackage working_;
  // Summary changes not yet persisted into the working copy.
  std::map<int, std::variant<std::string, int>> summary_;
};

}  // namespace zev::sim
