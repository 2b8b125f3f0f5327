/*
 * Evaluates a script condition: the operator code is parsed first, "Defined" asks the variable
 * store whether the name exists, and every other operator reads the left variable's value, expands
 * the right text and compares the two. The comparison is numeric when both sides parse as 32-bit
 * integers and textual otherwise. The negate flag inverts the result last, and an operator code
 * that does not parse gives false before that.
 */
#include "setup/engine/condition.h"

#include <algorithm>

#include "setup/core/folded_text.h"
#include "setup/engine/variables.h"
#include "setup/platform/text_util.h"

namespace zev {

namespace {

// Byte order as unsigned numbers, so that characters above 127 sort after ASCII.
bool SortsAfter(std::string_view left, std::string_view right) {
  // The arguments are swapped, so left sorts after right exactly when right sorts before left;
  // equal texts give false, and a prefix such as "ab" sorts before "abc".
  return std::lexicographical_compare(
      right.begin(), right.end(), left.begin(), left.end(),
      [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
}

// An empty needle is never contained.
bool Contains(std::string_view text, std::string_view needle, bool ignoreCase) {
  // An empty needle would be found at position 0 by both searches, so it is ruled out first.
  if (needle.empty()) return false;
  if (!ignoreCase) return text.find(needle) != std::string_view::npos;
  auto equal = [](char a, char b) { return FoldAscii(a) == FoldAscii(b); };
  return std::search(text.begin(), text.end(), needle.begin(), needle.end(), equal) != text.end();
}

// Numbers have no containment: both Contains forms and EqualsIgnoreCase fall back to equality, so
// "10" containing "1" is false when both sides are numbers; Defined and any other value give
// false.
bool CompareNumbers(ConditionOperator op, std::int32_t left, std::int32_t right) {
  switch (op) {
    case ConditionOperator::Equals:
    case ConditionOperator::Contains:
    case ConditionOperator::ContainsIgnoreCase:
    case ConditionOperator::EqualsIgnoreCase:
      return left == right;
    case ConditionOperator::GreaterThan:
      return left > right;
    case ConditionOperator::Defined:
      break;
  }
  return false;
}

bool CompareTexts(ConditionOperator op, std::string_view left, std::string_view right) {
  switch (op) {
    case ConditionOperator::Equals:
      return left == right;
    case ConditionOperator::Contains:
      return Contains(left, right, false);
    case ConditionOperator::GreaterThan:
      return SortsAfter(left, right);
    case ConditionOperator::ContainsIgnoreCase:
      return Contains(left, right, true);
    case ConditionOperator::EqualsIgnoreCase:
      return EqualsIgnoreCase(left, right);
    case ConditionOperator::Defined:
      break;
  }
  return false;
}

}  // namespace

// Only decimal codes from 0 up to Defined's value are accepted; negative or non-numeric text gives
// nothing.
std::optional<ConditionOperator> ParseConditionOperator(std::string_view code) {
  auto number = TextToInt32(code);
  if (!number || *number < 0 || *number > static_cast<int>(ConditionOperator::Defined))
    return std::nullopt;
  return static_cast<ConditionOperator>(*number);
}

bool CompareCondition(ConditionOperator op, std::string_view left, std::string_view right) {
  auto leftNumber = TextToInt32(left);
  auto rightNumber = TextToInt32(right);
  // Both sides must parse: "9" against "10" compares as numbers, and GreaterThan is false; "9"
  // against "10a" compares as text, where '9' sorts after '1', so it is true.
  if (leftNumber && rightNumber) return CompareNumbers(op, *leftNumber, *rightNumber);
  return CompareTexts(op, left, right);
}

bool EvaluateCondition(const Variables& variables, const ConditionParameters& parameters) {
  bool result = false;
  if (auto op = ParseConditionOperator(parameters.operatorCode)) {
    if (*op == ConditionOperator::Defined) {
      // The text is the name as written: a $NAME$ form names a variable with dollar signs.
      result = variables.Store().Exists(parameters.left);
    } else {
      // The left text names the variable whose value is compared, while the right text is expanded
      // in place.
      std::string left = variables.GetVariable(VariableNameOf(parameters.left));
      std::string right = variables.Expand(parameters.right);
      result = CompareCondition(*op, left, right);
    }
  }
  // Negation also applies when the operator code is invalid, so a negated invalid condition is
  // true.
  return IsTrue(parameters.negate) ? !result : result;
}

}  // namespace zev
