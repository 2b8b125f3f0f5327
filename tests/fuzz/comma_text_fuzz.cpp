// Any comma text must split without a crash, and the items must write back to a text that
// splits into the same items.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "setup/core/comma_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> items = zev::SplitCommaText(text);
  // A NUL ends a comma text, so items holding one do not come back whole; none can hold one.
  for (const std::string& item : items)
    if (item.find('\0') != std::string::npos) std::abort();
  if (zev::SplitCommaText(zev::CommaText(items)) != items) std::abort();
  return 0;
}
