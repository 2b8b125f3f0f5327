/*
 * Implements the handler's view of a running command: parameter readers built on the script's raw
 * parameter list and the variable expander, result storage that creates a target variable before
 * assigning to it, and the table mapping exact command names to handlers. A Command keeps
 * references to the engine context and the flow control, so it is only usable while both exist.
 */
#include "setup/engine/command.h"

#include "setup/platform/error.h"
#include "setup/platform/text_util.h"

namespace zev {

Command::Command(EngineContext& context, FlowControl& flow, std::size_t index)
    : context_(context), flow_(flow), index_(index), name_(context.Script().CommandName(index)) {}

const std::string& Command::Raw(int n) const { return context_.Script().GetParameter(index_, n); }

std::string Command::Text(int n) const { return context_.variables.Expand(Raw(n)); }

std::string Command::Path(int n) const { return context_.variables.ExpandPath(Raw(n)); }

// The text expansion runs first, so references whose values contain doubled backslashes are
// collapsed by the path expansion afterwards.
std::string Command::TextPath(int n) const { return context_.variables.ExpandPath(Text(n)); }

bool Command::Bool(int n) const { return IsTrue(Raw(n)); }

int Command::Number(int n) const { return ToIntegerOrError(Raw(n)); }

std::string Command::ResultNameOrReference(int n) const { return VariableNameOf(Raw(n)); }

bool Command::LanguageActive() const { return !context_.variables.GetVariable("LANGUAGE").empty(); }

std::string Command::TranslatedRaw(int n, int slot) {
  const std::string& text = Raw(n);
  // With no language active the raw text comes back unchanged; otherwise the translation is keyed
  // by parameter 0, the command's identifier, together with the slot.
  if (!LanguageActive()) return text;
  return context_.Language().Translate(text, Raw(0), slot);
}

void Command::StoreNamed(std::string_view name, std::string_view value,
                         std::optional<std::string_view> origin) {
  if (name.empty()) return;
  // The origin is worked out once and used for both the creation and the assignment, e.g. "Install
  // Files Action" when none is given.
  std::string text = origin ? std::string(*origin) : ResultOrigin(name_);
  CreateNamed(name, text);
  Vars().AssignVariable(name, value, text);
}

void Command::CreateNamed(std::string_view name, std::string_view origin) {
  // Only a missing variable is created, so an existing variable keeps its value and origin here.
  if (!name.empty() && !Vars().Store().Exists(name)) Vars().SetVariable(ToUpperAscii(name), "", origin);
}

std::string ResultOrigin(std::string_view commandName) {
  return std::string(commandName) + " Action";
}

int ToIntegerOrError(const std::string& text) {
  if (auto value = TextToInt32(text)) return *value;
  throw Error("'" + text + "' is not a valid integer value");
}

void CommandTable::Add(std::span<const CommandSpec> family) {
  for (const auto& spec : family) Add(spec);
}

void CommandTable::Add(CommandSpec spec) {
  // The key is copied out before spec is moved into the map, so it cannot be read from a
  // moved-from spec; adding a name again replaces its earlier handler.
  std::string name = spec.name;
  specs_[std::move(name)] = std::move(spec);
}

const CommandSpec* CommandTable::Find(std::string_view name) const {
  // The transparent hash and std::equal_to<> let find take the string_view directly, without
  // building a std::string key.
  auto found = specs_.find(name);
  return found == specs_.end() ? nullptr : &found->second;
}

}  // namespace zev
