/*
 * Ties a script command to the properties the installer package receives, through the command's
 * header identifier. CommandHeaders is read as a flat list of pairs: a header followed by a
 * command index. DisableHeaderedCommands switches every headered command off. InstallationChange
 * is built for one command; it fails without a header and then switches that command on and adds
 * its numbered value properties.
 */
#include "setup/engine/installation_change.h"

#include "setup/engine/value_property_columns.h"
#include "setup/platform/error.h"

namespace zev {

std::optional<std::string> CommandHeaderOf(const ScriptLists& script, std::size_t index) {
  const auto& headers = script.CommandHeaders;
  const std::string indexText = std::to_string(index);
  // Pairs are (header, index as decimal text), and the first match wins; a trailing unpaired entry
  // is never read. For example, {"H1","0","H2","5"} gives "H2" for index 5.
  for (std::size_t i = 0; i + 1 < headers.size(); i += 2)
    if (headers[i + 1] == indexText) return headers[i];
  return std::nullopt;
}

void DisableHeaderedCommands(EngineContext& context) {
  const ScriptLists& script = context.Script();
  for (std::size_t index = 0; index < script.CommandCount(); ++index)
    if (auto header = CommandHeaderOf(script, index))
      context.session.AddInstallerProperty(EnablePropertyName(*header), "FALSE");
}

InstallationChange::InstallationChange(Command& command) : command_(command) {
  auto header = CommandHeaderOf(command.Context().Script(), command.Index());
  if (!header) throw Error(std::string(kMissingHeaderMessage));
  header_ = std::move(*header);
}

void InstallationChange::Enable() {
  auto& marks = command_.Context().commandMarks;
  // An index beyond commandMarks goes unmarked, but the enable property is still appended.
  if (command_.Index() < marks.size()) marks[command_.Index()] = "TRUE";
  command_.Context().session.AddInstallerProperty(EnablePropertyName(header_), "TRUE");
}

void InstallationChange::AddValueProperty(int n, std::string_view text) {
  command_.Context().session.AddInstallerProperty(ValuePropertyName(header_, n), text);
}

void InstallationChange::AddValueProperties() {
  // Values are numbered from 1 in column order, so the third column gives "P" + H + "_3".
  int n = 0;
  for (const ValueColumn& column : ValuePropertyColumns(command_.Name())) {
    // Expanded as a text, then once more as a path.
    std::string text = column.slot != 0 ? command_.Translated(column.parameter, column.slot)
                                        : command_.Text(column.parameter);
    AddValueProperty(++n, command_.Vars().ExpandPath(text));
  }
}

void ChangeInstallation(Command& command) {
  InstallationChange change(command);
  change.Enable();
  change.AddValueProperties();
}

}  // namespace zev
