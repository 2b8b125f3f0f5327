#pragma once
// Values in script source: "key: text" takes the text as it stands; "key = \"...\"" is the
// escaped form for texts a plain line cannot carry (control characters, blanks at either end).
#include <optional>
#include <string>
#include <string_view>

namespace zevc {

// The text can follow "key: " as it is and read back the same.
bool IsPlainValue(std::string_view text);

// The text in double quotes: backslash, double quote, tab and CR escaped, other control bytes
// as \xHH.
std::string QuoteValue(std::string_view text);

// Reads what QuoteValue writes; the whole of `quoted` must be one quoted text. Gives the reason
// when it is not.
struct Unquoted {
  std::string text;
  std::string error;  // empty when the text was read
};
Unquoted UnquoteValue(std::string_view quoted);

// "key: text" or "key = \"...\"" as the source writer puts it, indented by `indent`.
std::string EntryLine(std::string_view indent, std::string_view key, std::string_view value);

}  // namespace zevc
