#pragma once
// Texts as the report prints them: one line each, control characters escaped.
#include <string>
#include <string_view>

namespace zevsim {

// CR, LF and tab as \r, \n, \t, other control characters as \xHH, backslashes kept.
std::string Escaped(std::string_view text);
// Escaped, in double quotes.
std::string Quote(std::string_view text);

}  // namespace zevsim
