/*
 * Turns rule lines into PageRule records and evaluates them against a RuleTarget. Parsing cuts
 * each line at fixed separators in sequence. Evaluation compares one property with a literal or
 * referenced value, then writes the target property.
 */
#include "setup/ui/page_rules.h"

namespace zev::ui {
namespace {

constexpr std::string_view kDifferent = " <> ";
constexpr std::string_view kEqual = " = ";
constexpr std::string_view kThen = ")  THEN  ";
constexpr std::string_view kAssign = " := ";

// The text before `at` in `rest`, `rest` moving past it; nothing when `at` is not there.
std::optional<std::string> CutAt(std::string_view& rest, std::string_view at) {
  std::size_t found = rest.find(at);
  if (found == std::string_view::npos) return std::nullopt;
  std::string piece(rest.substr(0, found));
  rest.remove_prefix(found + at.size());
  return piece;
}

std::string Resolve(const std::string& value, RuleTarget& target) {
  std::size_t dot = value.find('.');
  if (dot == std::string::npos) return value;
  // A reference to a missing control or property resolves to the empty string.
  return target.ReadProperty(value.substr(0, dot), value.substr(dot + 1)).value_or("");
}

}  // namespace

std::optional<PageRule> ParsePageRule(std::string_view line) {
  // Four characters are dropped before cutting, so shorter lines cannot hold a rule.
  if (line.size() < 4) return std::nullopt;
  PageRule rule;
  // A " <> " anywhere in the line selects the difference operator, even one past the THEN.
  rule.different = line.find(kDifferent) != std::string_view::npos;
  const std::string_view op = rule.different ? kDifferent : kEqual;
  // For "IF (A.Checked = True)  THEN  B.Enabled := False;" this leaves "A.Checked = True)  THEN
  // B.Enabled := False;". That is cut into A, Checked, True, B, Enabled and False; any text after
  // ";" is ignored.
  std::string_view rest = line.substr(4);
  auto name = CutAt(rest, ".");
  auto property = name ? CutAt(rest, op) : std::nullopt;
  auto value = property ? CutAt(rest, kThen) : std::nullopt;
  auto targetName = value ? CutAt(rest, ".") : std::nullopt;
  auto targetProperty = targetName ? CutAt(rest, kAssign) : std::nullopt;
  auto targetValue = targetProperty ? CutAt(rest, ";") : std::nullopt;
  if (!targetValue) return std::nullopt;
  rule.name = *name;
  rule.property = *property;
  rule.value = *value;
  rule.targetName = *targetName;
  rule.targetProperty = *targetProperty;
  rule.targetValue = *targetValue;
  return rule;
}

std::vector<PageRule> ParsePageRules(const std::vector<std::string>& lines, std::vector<std::string>& skipped) {
  std::vector<PageRule> rules;
  for (const std::string& line : lines) {
    // Lines of only spaces and tabs are dropped without being reported as skipped.
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (std::optional<PageRule> rule = ParsePageRule(line))
      rules.push_back(std::move(*rule));
    else
      skipped.push_back(line);
  }
  return rules;
}

void EvaluatePageRules(const std::vector<PageRule>& rules, RuleTarget& target) {
  for (const PageRule& rule : rules) {
    const std::string expected = Resolve(rule.value, target);
    const std::string actual = target.ReadProperty(rule.name, rule.property).value_or("");
    // The write is skipped when the outcome does not satisfy the operator: equal under " <> ",
    // unequal under " = ".
    if ((actual == expected) == rule.different) continue;
    // Rules run in order against the present state, so a later rule sees what an earlier one set.
    target.WriteProperty(rule.targetName, rule.targetProperty, Resolve(rule.targetValue, target));
  }
}

}  // namespace zev::ui
