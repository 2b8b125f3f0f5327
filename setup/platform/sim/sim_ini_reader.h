#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zev::sim {

// GetPrivateProfileString's buffer of 260 characters holds 259 and the terminating null.
inline constexpr std::size_t kIniValueLimit = 259;

// The value GetPrivateProfileString finds in the text of an INI file: the first section of that
// name, then its first key of that name (both ignoring case and surrounding blanks); the value
// without surrounding blanks and without one pair of matching surrounding quotes, cut at
// kIniValueLimit. Lines starting with ';' are comments. Empty when nothing matches.
std::string IniValue(std::string_view text, std::string_view section, std::string_view key);

}  // namespace zev::sim
