#pragma once
// A plug-in fuzz input: the variables text up to the first NUL, the parameter text after it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zev::plugins::fuzz {

struct PluginInput {
  std::string_view variables;
  std::string_view parameters;
};

inline PluginInput SplitPluginInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = std::min(input.find('\0'), input.size());
  return {input.substr(0, split), input.substr(std::min(split + 1, input.size()))};
}

}  // namespace zev::plugins::fuzz
