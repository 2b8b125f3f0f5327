#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// Splits text into lines ended by CR LF or a bare LF; a last line without an end counts.
std::vector<std::string> SplitLines(std::string_view text);
// The lines as a text file holds them: each one, the last included, ended by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace zev
