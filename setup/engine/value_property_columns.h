#pragma once
#include <span>
#include <string_view>

namespace zev {

// Where value property n of an installation-changing command comes from: the parameter, and
// the translation slot of a visible text (0: not translated).
struct ValueColumn {
  int parameter;
  int slot;
};

// The columns _1, _2 ... of a command, in order; empty for a command without value properties.
std::span<const ValueColumn> ValuePropertyColumns(std::string_view commandName);

}  // namespace zev
