/*
 * Escapes text for the report so that each text stays on one printed line.
 */
#include "tools/zevsim/report_text.h"

#include <cstdio>

namespace zevsim {

// For example, "a\tb" becomes a, backslash, t, b, and byte 0x01 becomes \x01. Bytes 0x80 and
// above, and backslashes, are copied unchanged.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      // "\x7F" plus its terminator needs 5 bytes, which fits in 8.
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Quote(std::string_view text) { return "\"" + Escaped(text) + "\""; }

}  // namespace zevsim
