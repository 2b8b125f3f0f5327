#pragma once
#include <string>
#include <string_view>

namespace zev {

// How "Parse String" cuts a text in two, by its script number.
enum class SplitMode {
  AtFirst = 0,      // at the first occurrence of the delimiter
  AtLast = 1,       // at its last occurrence
  AfterCount = 2,   // after the first N characters
  BeforeCount = 3,  // before the last N characters
};

struct SplitOptions {
  int mode = 0;
  bool trim = false;        // blanks and control characters off both ends of each part
  bool ignoreCase = false;  // the delimiter is searched for ignoring ANSI letter case
};

struct TextParts {
  std::string left;
  std::string right;
  bool operator==(const TextParts&) const = default;
};

// The two parts of text. delimiterOrCount is the delimiter of modes 0 and 1 and the decimal N of
// modes 2 and 3. An empty delimiter is never found. A count that is no number, a count equal to
// the text's length in mode 3, and an unknown mode give two empty parts.
TextParts SplitText(std::string_view text, std::string_view delimiterOrCount, const SplitOptions& options);

// The text without blanks and control characters (bytes up to 0x20) at either end.
std::string_view TrimBlanks(std::string_view text);

// The text with the first (or every) occurrence of find replaced, scanning from the left and
// going on after each replacement. An empty find text matches nothing.
std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement,
                        bool ignoreCase, bool all);

}  // namespace zev
