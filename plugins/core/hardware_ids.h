#pragma once
// Hardware ids as SetupAPI gives them: a multi-string (each id ends with a zero, the list with
// an empty id).
#include <string_view>
#include <vector>

namespace zev::plugins {

// The ids in order. Data that lacks its terminators ends where the bytes end; nothing after
// the empty id counts.
std::vector<std::string_view> MultiStringItems(std::string_view data);

// Whether one of the ids starts with the prefix, ignoring the case of ASCII letters (hardware
// ids are ASCII). An empty prefix names no device.
bool HasIdWithPrefix(std::string_view multiString, std::string_view prefix);

}  // namespace zev::plugins
