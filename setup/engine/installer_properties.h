#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// The properties written into the installer package: parallel names and values, only ever
// appended, so a name may occur several times and its last value wins when written.
struct PackageProperties {
  std::vector<std::string> names;
  std::vector<std::string> values;
};

// One row of the shortcut or ProgId renames handed to the package.
struct RenameTriple {
  std::string key;
  std::string name;
  std::string description;
  bool operator==(const RenameTriple&) const = default;
};

// "A" + H: "FALSE" from the start of the run, "TRUE" once the command has run.
std::string EnablePropertyName(std::string_view header);
// "P" + H + "_" + n: the command's n-th value.
std::string ValuePropertyName(std::string_view header, int n);

// The shortcut name in the installer's short|long form: the first six characters of the name
// with surrounding blanks removed, "~1|", then the whole name.
std::string ShortcutName(std::string_view name);

}  // namespace zev
