// Any multi-string: ids that are neither empty nor hold a NUL, and every id matches a prefix
// of itself in other letter case.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plugins/core/hardware_ids.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zev::plugins;
  const std::string_view multiString(reinterpret_cast<const char*>(data), size);
  for (std::string_view id : MultiStringItems(multiString)) {
    if (id.empty() || id.find('\0') != std::string_view::npos) std::abort();
    std::string prefix(id.substr(0, (id.size() + 1) / 2));
    for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!HasIdWithPrefix(multiString, prefix)) std::abort();
  }
  return 0;
}
