/*
 * Provides the Variables layer over the variable store and the text helpers around it: reference
 * stripping, path cleanup, newline markers, truth text and integer parsing. Writes go through
 * SetVariable or AssignVariable. In silent mode, AssignVariable keeps a variable named on the
 * command line from being overwritten, except by a command-line override.
 */
#include "setup/engine/variables.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "setup/platform/text_util.h"

namespace zev {

void CreateProgressVariables(TVariableManager& store) {
  store.Set(kProgressVariable, "0");
  store.Set(kProgressMaxVariable, "100");
  store.Set(kProgressMinVariable, "0");
  store.Set(kProgressTextVariable, "");
  store.Set(kFinishedVariable, "FALSE");
  store.Set(kCancelledVariable, "FALSE");
}

std::string Variables::GetVariable(std::string_view name) const { return store_.Get(name); }

void Variables::SetVariable(std::string_view name, std::string_view value,
                            std::string_view origin) {
  if (name.empty()) return;
  // Only an existing name reaches the silent-mode guard; a new name is stored whatever its origin.
  if (store_.Exists(name))
    AssignVariable(name, value, origin);
  else
    store_.Set(name, value);
}

void Variables::AssignVariable(std::string_view name, std::string_view value,
                               std::string_view origin) {
  if (Silent() && origin != kOriginCommandLineOverride && IsCommandLineName(name)) return;
  store_.Set(name, value);
}

bool Variables::IsCommandLineName(std::string_view name) const {
  // Only the NAME positions count; a VALUE that happens to equal the name does not.
  for (std::size_t i = 0; i < process_.Overrides().size(); i += 2)
    if (EqualsIgnoreCase(process_.Overrides()[i], name)) return true;
  return false;
}

std::string Variables::ExpandPath(std::string_view text) const { return CollapseBackslashes(Expand(text)); }

std::string CollapseBackslashes(std::string_view expanded) {
  // A leading double backslash is kept for UNC paths by adding one extra in front, since the loop
  // folds each doubled pair into one. For example, C:\Dir\\file gives C:\Dir\file, and three
  // backslashes give two.
  bool unc = expanded.starts_with("\\\\");
  std::string result;
  result.reserve(expanded.size() + 1);
  if (unc) result += '\\';
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    result += expanded[i];
    if (expanded[i] == '\\' && i + 1 < expanded.size() && expanded[i + 1] == '\\') ++i;
  }
  return result;
}

std::optional<std::string> Variables::ExpandedValue(std::string_view text) const {
  auto value = store_.Find(VariableNameOf(text));
  if (!value) return std::nullopt;
  // The stored value is itself expanded; an absent name gives nothing rather than empty text, so
  // callers can tell the two apart.
  return Expand(*value);
}

std::string Variables::VariableValue(std::string_view text) const {
  return ExpandedValue(text).value_or(std::string());
}

std::string Variables::VariableValueOrMarker(std::string_view text) const {
  return ExpandedValue(text).value_or(std::string(kAbsentVariableMarker));
}

std::string StripReference(std::string_view text) {
  // Only text with a leading $ whose next $ is the last character counts as a reference: $NAME$
  // gives NAME, while $A$B$ and $$ give empty text, so VariableNameOf uses them unchanged.
  if (text.size() < 2 || text.front() != '$' || text.find('$', 1) != text.size() - 1) return {};
  return std::string(text.substr(1, text.size() - 2));
}

std::string VariableNameOf(std::string_view text) {
  std::string name = StripReference(text);
  return name.empty() ? std::string(text) : name;
}

bool IsTrue(std::string_view text) { return EqualsIgnoreCase(text, "TRUE") || text == "-1"; }

std::string BoolText(bool value) { return value ? "TRUE" : "FALSE"; }

std::string NewlinesToText(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only CR LF pairs become the marker; a lone CR or LF is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      result += kNewlineMarker;
      ++i;
    } else {
      result += text[i];
    }
  }
  return result;
}

std::string TextToNewlines(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // The marker matches in any case; the test for $ only skips the comparison where no match can
    // start.
    if (text[i] == '$' && EqualsIgnoreCase(text.substr(i, kNewlineMarker.size()), kNewlineMarker)) {
      result += "\r\n";
      i += kNewlineMarker.size();
    } else {
      result += text[i++];
    }
  }
  return result;
}

std::optional<std::int32_t> TextToInt32(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Empty text or a lone sign is no number; spaces and other characters fail in the loop.
  if (text.empty()) return std::nullopt;
  // Accumulate the magnitude in 64 bits and stop as soon as it leaves the 32-bit range.
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return std::nullopt;
  }
  // limit is 2147483648: as a negative magnitude it gives -2147483648, but as a positive one it is
  // out of range.
  if (!negative && magnitude == limit) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::int64_t> TextToInt64(std::string_view text) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  // The digits are checked by hand first, so a second sign such as +-5 is rejected; from_chars
  // then reports values outside the 64-bit range.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(),
                                     [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  // from_chars takes "-" but not "+"; the digits were checked above.
  if (text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace zev
