#pragma once
// The statement shapes the engine sends to a package, parsed for the simulated installer.
// Anything else is no statement: the simulated Execute then fails as a syntax error does.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zev::sim {

struct PackageStatement {
  enum class Kind { Insert, Update, Select };
  Kind kind = Kind::Select;
  std::string table;
  // Insert: the listed columns; Update: the set column; Select: the selected column.
  std::vector<std::string> columns;
  // Insert: one value per column; Update: the new value.
  std::vector<std::string> values;
  // Update and Select: WHERE `column`='value'.
  std::optional<std::pair<std::string, std::string>> where;
};

// INSERT INTO `T` ( `a` , `b` ) VALUES ( 'x' , 'y' )
// UPDATE `T` SET `c`='v' [WHERE `k`='w']
// SELECT `c` FROM `T` [WHERE `k`='w']
// Keywords in any letter case; values in single quotes, which they cannot contain.
std::optional<PackageStatement> ParsePackageStatement(std::string_view sql);

}  // namespace zev::sim
