#pragma once
// The rules a page's rules file holds, one per line:
//   IF (Name1.Property1 = Value1)  THEN  Name2.Property2 := Value2;
// (" <> " instead of " = " compares for a difference). When Name1's Property1 compares with
// Value1 as the operator asks, Name2's Property2 takes Value2. A value holding a "." is a
// reference Name.Property to another control's property; any other value is literal.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev::ui {

struct PageRule {
  std::string name;  // the control whose property is compared
  std::string property;
  bool different = false;  // " <> " rather than " = "
  std::string value;
  std::string targetName;  // the control whose property is set
  std::string targetProperty;
  std::string targetValue;
  bool operator==(const PageRule&) const = default;
};

// One line as the rules format cuts it: the first four characters dropped, then cut at the
// first ".", at the operator, at ")  THEN  ", at the next ".", at " := " and at ";". Nothing
// when a cut finds nothing to cut at.
std::optional<PageRule> ParsePageRule(std::string_view line);

// The properties rules read and set, by control name and published property name, both
// compared ignoring case. Reading a control or property that does not exist gives nothing;
// setting one does nothing. Texts are as property editors show them: "True"/"False", decimal
// integers, enumeration names.
class RuleTarget {
 public:
  virtual ~RuleTarget() = default;
  virtual std::optional<std::string> ReadProperty(const std::string& control, const std::string& property) = 0;
  // False when the control or property does not exist or the text does not fit the property.
  virtual bool WriteProperty(const std::string& control, const std::string& property, const std::string& text) = 0;
};

// Evaluates the rules in order, each once.
void EvaluatePageRules(const std::vector<PageRule>& rules, RuleTarget& target);

// The rules of a rules file's lines; lines that are not rules go to `skipped` (blank lines are
// neither).
std::vector<PageRule> ParsePageRules(const std::vector<std::string>& lines, std::vector<std::string>& skipped);

}  // namespace zev::ui
