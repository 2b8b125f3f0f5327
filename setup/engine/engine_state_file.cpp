/*
 * Reads and writes the engine state text as CRLF lines: six lists, each ended by a "$" line, then
 * four fixed lines, then name/value pairs of persistent variables, with the WOW64 setting as one
 * more pair. Parsing stops quietly wherever the text ends and leaves the rest at defaults.
 * RewritePersistentVariables keeps the lists and fixed lines of an existing text and replaces only
 * the pairs after them.
 */
#include "setup/engine/engine_state_file.h"
#include "setup/core/text_lines.h"

#include "setup/engine/variables.h"
#include "setup/core/language_file.h"

namespace zev {

namespace {

constexpr std::size_t kListCount = 6;
constexpr std::size_t kFixedLines = 4;

// The six lists in file order; State is EngineState or const EngineState.
template <typename State>
auto ListOf(State& state, std::size_t index) {
  // The pointer type follows the constness of state, so a const state yields pointers to const
  // lists.
  decltype(&state.componentNames) lists[kListCount] = {
      &state.componentNames, &state.componentStates, &state.deleted,
      &state.hidden,         &state.choiceLocked,    &state.componentSizes};
  return lists[index];
}

void AppendLine(std::string& text, std::string_view line) {
  text += line;
  text += "\r\n";
}

}  // namespace

EngineState ParseEngineState(std::string_view text) {
  EngineState state;
  std::vector<std::string> lines = SplitLines(text);
  std::size_t at = 0;
  for (std::size_t list = 0; list < kListCount; ++list) {
    while (at < lines.size() && lines[at] != "$") ListOf(state, list)->push_back(lines[at++]);
    if (at >= lines.size()) return state;
    ++at;  // the "$"
  }
  std::string* fixed[kFixedLines] = {&state.targetDir, &state.allUsers, &state.startMenu,
                                     &state.dataDir};
  for (std::string* line : fixed) {
    if (at >= lines.size()) return state;
    *line = lines[at++];
  }
  // An odd trailing line is dropped; the WOW64 pair may appear anywhere among the pairs, and if it
  // repeats, the last one wins.
  for (; at + 1 < lines.size(); at += 2) {
    if (lines[at] == kWow64SettingName)
      state.wow64Setting = lines[at + 1];
    else
      state.variables.emplace_back(lines[at], lines[at + 1]);
  }
  return state;
}

std::string FormatEngineState(const EngineState& state) {
  std::string text;
  for (std::size_t list = 0; list < kListCount; ++list) {
    for (const auto& line : *ListOf(state, list)) AppendLine(text, line);
    AppendLine(text, "$");
  }
  for (const std::string* line : {&state.targetDir, &state.allUsers, &state.startMenu, &state.dataDir})
    AppendLine(text, *line);
  for (const auto& [name, value] : state.variables) {
    AppendLine(text, name);
    // Each value must stay on one line, because the parser pairs names and values only by line
    // position.
    AppendLine(text, NewlinesToText(value));
  }
  // The WOW64 pair is always written after every variable pair.
  AppendLine(text, kWow64SettingName);
  AppendLine(text, state.wow64Setting);
  return text;
}

std::optional<std::string> RewritePersistentVariables(
    std::string_view oldText, const std::vector<std::pair<std::string, std::string>>& variables) {
  std::vector<std::string> lines = SplitLines(oldText);
  std::size_t dollars = 0, at = 0;
  while (at < lines.size() && dollars < kListCount)
    if (lines[at++] == "$") ++dollars;
  // There is no result with fewer than six "$" lines or fewer than four lines after them;
  // otherwise at ends just past the fixed lines.
  if (dollars < kListCount || lines.size() - at < kFixedLines) return std::nullopt;
  at += kFixedLines;

  std::string text;
  for (std::size_t i = 0; i < at; ++i) AppendLine(text, lines[i]);
  for (const auto& [name, value] : variables) {
    AppendLine(text, name);
    AppendLine(text, NewlinesToText(value));
  }
  AppendLine(text, kWow64SettingName);
  // The old text's last line is taken as the WOW64 value, which holds for text written by
  // FormatEngineState, where that pair comes last.
  AppendLine(text, lines.back());
  return text;
}

}  // namespace zev
