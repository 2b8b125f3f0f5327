#pragma once
// Names that script source may use for the parameters of the common commands, beside the
// numbers every parameter can be given by.
#include <optional>
#include <string_view>

namespace zevc {

// The position (from 1) of the named parameter of the command, if it has that name.
std::optional<int> ParameterPosition(std::string_view command, std::string_view name);
// The name of the command's parameter at the position; empty when it has none.
std::string_view ParameterName(std::string_view command, int position);

}  // namespace zevc
