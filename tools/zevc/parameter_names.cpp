/*
 * A fixed table maps command names to names for their parameter positions. Both lookups go through
 * Find, a linear scan of that table. Each returns nothing, as nullopt or an empty view, for an
 * unknown command or an unnamed position. Example: ParameterPosition("Run Program", "wait") gives
 * 4, and ParameterName("Install Files", 3) gives "target-folder".
 */
#include "tools/zevc/parameter_names.h"

#include <vector>

namespace zevc {

namespace {

struct CommandParameters {
  std::string_view command;
  std::vector<std::string_view> names;  // by position from 1; empty: no name
};

// Names never collide with the entries every command has (id, media, header, disabled, flag,
// block, name).
const std::vector<CommandParameters>& Table() {
  // Built on the first call; the views point at string literals, so they stay valid for the whole
  // run.
  static const std::vector<CommandParameters> table = {
      {"Set Variable", {"variable", "value"}},
      {"If", {"variable", "operator", "value"}},
      {"Else If", {"variable", "operator", "value"}},
      {"Label", {"label"}},
      {"GoTo Label", {"label"}},
      {"Comment", {"text"}},
      {"Display Dialog", {"dialog", "result"}},
      {"Terminate with Exit Code", {"exit-code"}},
      {"Evaluate Expression", {"expression", "result"}},
      {"Is MSI Setup Installed", {"product-code", "result"}},
      {"Set 64 Bit Mode", {"win32", "ia64", "x64"}},
      {"Web Media Block", {"media-name", "url"}},
      {"Run Program", {"program", "hidden", "arguments", "wait", "exit-code"}},
      {"Apply Changes", {"progress-dialog", "result", "install", "uninstall"}},
      {"Install Files", {"", "", "target-folder"}},
      {"Delete Files", {"file-mask"}},
  };
  return table;
}

const CommandParameters* Find(std::string_view command) {
  for (const auto& entry : Table())
    if (entry.command == command) return &entry;
  return nullptr;
}

}  // namespace

std::optional<int> ParameterPosition(std::string_view command, std::string_view name) {
  const CommandParameters* entry = Find(command);
  // An empty name is refused, so the unnamed first two slots of Install Files are never found by
  // name.
  if (!entry || name.empty()) return std::nullopt;
  for (std::size_t i = 0; i < entry->names.size(); ++i)
    if (entry->names[i] == name) return static_cast<int>(i + 1);
  return std::nullopt;
}

std::string_view ParameterName(std::string_view command, int position) {
  const CommandParameters* entry = Find(command);
  // Position 0, a negative position or one past the names gives an empty view, as does an empty
  // table slot.
  if (!entry || position < 1 || static_cast<std::size_t>(position) > entry->names.size()) return {};
  return entry->names[static_cast<std::size_t>(position - 1)];
}

}  // namespace zevc
