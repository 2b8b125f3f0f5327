/*
 * Per-command look-ups on the loaded script lists, each checking its index against the list before
 * reading, plus the letter-case-ignoring NameList used for plug-in command names. Every failed
 * look-up throws Error rather than handing back an empty entry, because a script file that ended
 * early leaves these lists shorter than the command count.
 */
#include "setup/script/script_lists.h"

#include "setup/platform/error.h"

namespace zev {

namespace {

const std::string& EntryAt(const std::vector<std::string>& list, std::size_t index) {
  // The lists can be shorter than CommandCount after a file that ended early, so any index at or
  // past the size throws instead of reading out of range.
  if (index >= list.size())
    throw Error("List index out of bounds (" + std::to_string(index) + ")");
  return list[index];
}

}  // namespace

NameList::NameList(std::vector<std::string> names) : names_(std::move(names)) {
  // try_emplace never replaces an existing key, so for names the folded map treats as equal the
  // first position stays, which is what IndexOf promises.
  for (std::size_t i = 0; i < names_.size(); ++i) index_.try_emplace(names_[i], i);
}

std::optional<std::size_t> NameList::IndexOf(std::string_view name) const {
  auto found = index_.find(name);
  if (found == index_.end()) return std::nullopt;
  return found->second;
}

const std::string& ScriptLists::CommandName(std::size_t index) const {
  return EntryAt(CommandNames, index);
}

const std::string& ScriptLists::CommandId(std::size_t index) const {
  return EntryAt(CommandIds, index);
}

const std::string& ScriptLists::CommandFlag(std::size_t index) const {
  return EntryAt(CommandFlags, index);
}

const std::string& ScriptLists::CommandMediaOf(std::size_t index) const {
  return EntryAt(CommandMedia, index);
}

const std::string& ScriptLists::GetParameter(std::size_t commandIndex, int n) const {
  // CommandId throws first when the command has no identifier line; only after that can Lookup
  // return null for a line past the end of the parameter lines.
  const std::string* line = ParameterLines.Lookup(CommandId(commandIndex), n);
  if (!line)
    throw Error("Parameter " + std::to_string(n) + " of command " + std::to_string(commandIndex + 1) +
                " lies past the end of the script's parameter lines");
  return *line;
}

}  // namespace zev
