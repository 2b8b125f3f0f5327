#pragma once
// Comma text: a list of strings in one line, as rules files, property stores and component
// lists keep them. An item holding a blank, a control character, a comma or a double quote is
// quoted with double quotes (inner quotes doubled); a list of one empty item is "".
#include <string>
#include <string_view>
#include <vector>

namespace zev {

std::string CommaText(const std::vector<std::string>& items);
// The same list with another delimiter (which then takes the comma's place in the quoting
// rule).
std::string DelimitedText(const std::vector<std::string>& items, char delimiter);

// The items of a comma text. Blanks and control characters around items are skipped; an
// unquoted item ends at a comma or a blank; a quoted one at its closing quote (or at the end
// of the text when it has none); a comma at the very end adds an empty item.
std::vector<std::string> SplitCommaText(std::string_view text);

}  // namespace zev
