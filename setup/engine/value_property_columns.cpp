/*
 * Maps a command name to the ordered columns of its value properties by a linear search over a
 * fixed table; any name not in the table gets an empty span.
 */
#include "setup/engine/value_property_columns.h"

namespace zev {
namespace {

constexpr ValueColumn kTargetFolder[] = {{3, 0}};
constexpr ValueColumn kFirst[] = {{1, 0}};
constexpr ValueColumn kCopyMove[] = {{1, 0}, {3, 0}};
constexpr ValueColumn kShortcut[] = {{3, 0}, {1, 0}, {5, 0}, {6, 0}};
// Each pair is {parameter, translation slot}: _1 comes from parameter 1 through slot 1, and _2
// from parameter 2, untranslated.
constexpr ValueColumn kFileType[] = {{1, 1}, {2, 0}, {3, 2}, {4, 0}, {5, 0}};
constexpr ValueColumn kRegistry[] = {{3, 0}, {4, 0}, {5, 0}};
constexpr ValueColumn kIniFile[] = {{1, 0}, {4, 0}, {5, 0}, {6, 0}};
constexpr ValueColumn kEnvironment[] = {{2, 0}};
constexpr ValueColumn kControlService[] = {{1, 1}, {2, 0}};
// Position in the list, not parameter number, fixes the property index: _9 comes from parameter 6
// with slot 3, listed after parameter 15.
constexpr ValueColumn kInstallService[] = {{2, 0},  {4, 1},  {5, 2},  {9, 4}, {10, 5},
                                           {13, 0}, {14, 0}, {15, 0}, {6, 3}};
constexpr ValueColumn kOdbcDriver[] = {{4, 0}};

struct CommandColumns {
  std::string_view name;
  std::span<const ValueColumn> columns;
};

// "Advertised File Type" and "Create ODBC DSN" have no value properties.
constexpr CommandColumns kCommands[] = {
    {"Install Files", kTargetFolder},
    {"Install Assembly", kTargetFolder},
    {"Copy/Move Local Files", kCopyMove},
    {"Delete Files", kFirst},
    {"Create Folder", kFirst},
    {"Create Shortcut", kShortcut},
    {"Advertised Shortcut", kShortcut},
    {"Create File Type", kFileType},
    {"Write Registry", kRegistry},
    {"Edit INI File", kIniFile},
    {"Set Environment", kEnvironment},
    {"Control Service", kControlService},
    {"Install Service", kInstallService},
    {"Install ODBC Driver", kOdbcDriver},
};

}  // namespace

std::span<const ValueColumn> ValuePropertyColumns(std::string_view commandName) {
  for (const auto& command : kCommands)
    if (command.name == commandName) return command.columns;
  return {};
}

}  // namespace zev
