#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zevpack {

// The pieces of a text between separators: "a|b|" gives "a", "b" and "".
inline std::vector<std::string> Fields(std::string_view text, char separator) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t at = text.find(separator);
    fields.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return fields;
    text.remove_prefix(at + 1);
  }
}

}  // namespace zevpack
