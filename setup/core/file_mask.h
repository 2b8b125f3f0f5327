#pragma once
// File name masks as the Windows file search reads them: "*" any run of characters, "?" any
// one character, letters compared without regard to case. "*.*" matches every name, also one
// without a dot; a mask ending in ".*" matches the name without any extension too, and one
// ending in "." only names without a dot.
#include <string_view>

namespace zev {

bool MatchesFileMask(std::string_view name, std::string_view mask);

}  // namespace zev
