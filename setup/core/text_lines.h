#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// Splits text into lines ended by CR LF or a bare LF; a last line without an end counts.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace zev
