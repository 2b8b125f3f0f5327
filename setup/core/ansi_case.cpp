/*
 * Single-byte case mapping for the Windows-1252 code page, used for case-insensitive searches and
 * comparisons. Every mapping keeps the text's length and byte positions. That lets callers search
 * a folded copy and then cut the text as written.
 */
#include "setup/core/ansi_case.h"

#include <algorithm>

namespace zev {

namespace {

// Bytes are compared as unsigned, because char may be signed, which would make 0xE0 and above
// negative.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
char Char(unsigned b) { return static_cast<char>(static_cast<unsigned char>(b)); }

// Lower-case partners outside the Latin-1 block: s caron, oe, z caron, y diaeresis.
constexpr unsigned char kSCaronUpper = 0x8A, kSCaronLower = 0x9A;
constexpr unsigned char kOeUpper = 0x8C, kOeLower = 0x9C;
constexpr unsigned char kZCaronUpper = 0x8E, kZCaronLower = 0x9E;
constexpr unsigned char kYDiaeresisUpper = 0x9F, kYDiaeresisLower = 0xFF;
constexpr unsigned char kMultiplication = 0xD7, kDivision = 0xF7;

}  // namespace

char AnsiUpper(char c) {
  const unsigned b = Byte(c);
  if (b >= 'a' && b <= 'z') return Char(b - 32);
  // 0xE0 to 0xFE, minus the division sign, moves down by 32 into 0xC0 to 0xDE. For example, 0xE9
  // becomes 0xC9.
  if (b >= 0xE0 && b <= 0xFE && b != kDivision) return Char(b - 32);
  switch (b) {
    case kSCaronLower: return Char(kSCaronUpper);
    case kOeLower: return Char(kOeUpper);
    case kZCaronLower: return Char(kZCaronUpper);
    // 0xFF has no partner 32 below it, so its upper case is listed separately.
    case kYDiaeresisLower: return Char(kYDiaeresisUpper);
    default: return c;
  }
}

char AnsiLower(char c) {
  const unsigned b = Byte(c);
  if (b >= 'A' && b <= 'Z') return Char(b + 32);
  if (b >= 0xC0 && b <= 0xDE && b != kMultiplication) return Char(b + 32);
  switch (b) {
    case kSCaronUpper: return Char(kSCaronLower);
    case kOeUpper: return Char(kOeLower);
    case kZCaronUpper: return Char(kZCaronLower);
    case kYDiaeresisUpper: return Char(kYDiaeresisLower);
    default: return c;
  }
}

std::string AnsiUpperCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), AnsiUpper);
  return result;
}

std::string AnsiLowerCase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), AnsiLower);
  return result;
}

bool AnsiEqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Both sides are compared in upper case. Bytes without a partner match only themselves.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AnsiUpper(x) == AnsiUpper(y);
         });
}

}  // namespace zev
