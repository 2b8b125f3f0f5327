/*
 * Converts values between the plain and quoted forms of a source entry. IsPlainValue decides
 * whether a text can follow "key: " unchanged. EntryLine uses it to pick either that plain form or
 * QuoteValue's escaped form, and UnquoteValue reverses QuoteValue when the reader meets "key =
 * ...".
 */
#include "tools/zevc/source_values.h"

#include <cstdio>

namespace zevc {

namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// A tab or any other control byte fails the control check, so only spaces need the test at the
// ends. An empty value counts as plain and is written as a bare "key:".
bool IsPlainValue(std::string_view text) {
  if (text.empty()) return true;
  if (text.front() == ' ' || text.back() == ' ') return false;
  for (char c : text)
    if (IsControl(c)) return false;
  return true;
}

std::string QuoteValue(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    switch (c) {
      case '\\': quoted += "\\\\"; break;
      case '"': quoted += "\\\""; break;
      case '\t': quoted += "\\t"; break;
      case '\r': quoted += "\\r"; break;
      default:
        // Any other control byte, line feed among them, becomes \xHH with upper-case digits.
        if (IsControl(c)) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
          quoted += escape;
        } else {
          quoted += c;
        }
    }
  }
  return quoted + "\"";
}

Unquoted UnquoteValue(std::string_view quoted) {
  if (quoted.empty() || quoted.front() != '"') return {"", "expected a text in double quotes"};
  std::string text;
  for (std::size_t i = 1; i < quoted.size(); ++i) {
    const char c = quoted[i];
    if (c == '"') {
      if (i + 1 != quoted.size()) return {"", "text after the closing double quote"};
      return {std::move(text), ""};
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    // A backslash as the last character ends the loop, which then reports a missing closing quote.
    if (++i == quoted.size()) break;
    switch (quoted[i]) {
      case '\\': text += '\\'; break;
      case '"': text += '"'; break;
      case 't': text += '\t'; break;
      case 'r': text += '\r'; break;
      case 'x': {
        // Both digits must lie before the last character. Upper- or lower-case digits are read, so
        // \x1B gives 1*16+11 = 27.
        const int high = i + 2 < quoted.size() ? HexDigit(quoted[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(quoted[i + 2]) : -1;
        if (low < 0) return {"", "\\x needs two hexadecimal digits"};
        const char byte = static_cast<char>(high * 16 + low);
        if (byte == '\n') return {"", "a value cannot hold a line feed"};
        text += byte;
        i += 2;
        break;
      }
      default: return {"", std::string("unknown escape \\") + quoted[i]};
    }
  }
  return {"", "no closing double quote"};
}

std::string EntryLine(std::string_view indent, std::string_view key, std::string_view value) {
  std::string line = std::string(indent) + std::string(key);
  if (IsPlainValue(value)) return value.empty() ? line + ":" : line + ": " + std::string(value);
  return line + " = " + QuoteValue(value);
}

}  // namespace zevc
