#pragma once
#include <string>
#include <string_view>

namespace zev {

// Letter case by the rules of the Western ANSI code page (Windows-1252), the way CharUpper and
// CharLower treat it there: A-Z, the accented letters of 0xC0-0xFE (not the signs x and /) and
// the pairs S/Z with caron, OE and Y with diaeresis. Letters without a partner in the code page
// (sharp s, micro sign, f with hook) keep their byte.
char AnsiUpper(char c);
char AnsiLower(char c);
std::string AnsiUpperCase(std::string_view text);
std::string AnsiLowerCase(std::string_view text);
bool AnsiEqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace zev
