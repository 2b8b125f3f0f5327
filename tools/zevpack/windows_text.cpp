/*
 * Converts script text from Windows-1252 bytes into the forms the packer needs: a check that every
 * byte is a defined, non-control character, a UTF-8 copy, an escaped XML attribute value for wixl,
 * and a 7-bit test. Each conversion goes byte by byte through CodePoint. CodePoint looks up only
 * 0x80 to 0x9F in the table and passes every other byte through as its own code point. Those other
 * bytes have the same values in Unicode.
 */
#include "tools/zevpack/windows_text.h"

#include <algorithm>
#include <array>

#include "zevlib/name_text.h"

namespace zevpack {

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where Windows-1252 defines no character.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t CodePoint(unsigned char byte) {
  // Only this range differs from Latin-1. A table entry of 0 marks an undefined byte, which
  // UnrepresentableReason rejects before any conversion.
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

}  // namespace

std::string UnrepresentableReason(std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Tab, carriage return and line feed are below 0x20, so they are rejected like any other
    // control character.
    if (byte < 0x20 || byte == 0x7F) return "it holds a control character";
    if (CodePoint(byte) == 0) return "it holds a byte that Windows-1252 does not define";
  }
  return {};
}

std::string Utf8FromWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) zevlib::AppendUtf8(out, CodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string WixlAttribute(std::string_view text) {
  std::string out;
  // Escaping runs after the UTF-8 conversion. Every escaped character is ASCII, so bytes of
  // multibyte sequences never match a case and pass through unchanged.
  for (char c : Utf8FromWindows1252(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '$': out += "$$"; break;
      default: out += c;
    }
  }
  return out;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace zevpack
