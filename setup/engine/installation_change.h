#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "setup/engine/command.h"
#include "setup/script/script_lists.h"

namespace zev {

inline constexpr std::string_view kMissingHeaderMessage =
    "Unable to obtain command headers. Please rebuild your project.";

// The header identifier of the command at a 0-based index, when CommandHeaders has one.
std::optional<std::string> CommandHeaderOf(const ScriptLists& script, std::size_t index);

// The run start: ("A" + H, "FALSE") into both property stores for every command with a header,
// in command order.
void DisableHeaderedCommands(EngineContext& context);

// The shared steps of an installation-changing command: the header looked up when made (an
// Error when the command has none); then the handler adds what it has of its own (the rename
// triples) and calls Enable and AddValueProperties, in that order.
class InstallationChange {
 public:
  explicit InstallationChange(Command& command);

  const std::string& Header() const { return header_; }
  // Marks the command as run and appends ("A" + H, "TRUE").
  void Enable();
  // ("P" + H + "_" + n, value) for every column of the command's value-property table.
  void AddValueProperties();
  // One value property.
  void AddValueProperty(int n, std::string_view text);

 private:
  Command& command_;
  std::string header_;
};

// The steps of a command that has no rename triple: header, Enable, value properties.
void ChangeInstallation(Command& command);

}  // namespace zev
