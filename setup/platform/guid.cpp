/*
 * Formats a Guid as braced, upper-case hexadecimal with its fields in Windows order.
 */
#include "setup/platform/guid.h"

#include <cstdio>

namespace zev::platform {

std::string GuidText(const Guid& guid) {
  // The 38 characters plus the terminating zero fill the buffer exactly.
  char text[39];
  const auto& d = guid.data4;
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(guid.data1), static_cast<unsigned>(guid.data2),
                static_cast<unsigned>(guid.data3), d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
  return text;
}

}  // namespace zev::platform
