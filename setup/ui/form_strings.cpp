/*
 * Converts text between the byte encodings of form files and the UTF-16 code units the tree keeps.
 * Reading goes through BytesToUtf16 for 8-bit text or Utf8ToUtf16 for UTF-8, which builds
 * surrogate pairs through AppendCodePoint. Writing goes back through Utf16ToUtf8, or down to
 * Windows-1252 for display through a fixed table of that code page's characters above U+00FF. No
 * state is shared: each function reads only its argument.
 */
#include "setup/ui/form_strings.h"

#include <iterator>

namespace zev::ui {

std::u16string BytesToUtf16(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  // The cast through unsigned char makes byte 0xE9 become U+00E9; without it a signed char would
  // sign-extend into a unit such as 0xFFE9.
  for (char byte : bytes) text.push_back(static_cast<unsigned char>(byte));
  return text;
}

void AppendCodePoint(std::u16string& text, char32_t code) {
  if (code < 0x10000) {
    text.push_back(static_cast<char16_t>(code));
    return;
  }
  // For example, U+1F600 less 0x10000 is 0xF600, whose top ten bits 0x3D give the unit 0xD83D and
  // whose low ten bits 0x200 give 0xDE00.
  code -= 0x10000;
  text.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
  text.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes) {
  std::u16string text;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int extra = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
      return std::nullopt;
    }
    // The continuation bytes are counted before any is read, and since i is below size the
    // subtraction cannot wrap; a lead byte 0xE2 as the last byte leaves 0 of the 2 it needs and
    // returns nullopt.
    if (bytes.size() - i - 1 < static_cast<std::size_t>(extra)) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    AppendCodePoint(text, code);
    i += 1 + extra;
  }
  return text;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    // A lone surrogate is written as it stands (CESU-like), so no unit is lost.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the ++i consumes
      // the low unit.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (code < 0x80) {
      bytes.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      bytes.push_back(static_cast<char>(0xC0 | (code >> 6)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      bytes.push_back(static_cast<char>(0xE0 | (code >> 12)));
      bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      // Only a joined pair reaches this branch, so the code is at most U+10FFFF and fits in four
      // bytes.
      bytes.push_back(static_cast<char>(0xF0 | (code >> 18)));
      bytes.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      bytes.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return bytes;
}

bool IsAscii(std::u16string_view text) {
  for (char16_t unit : text) {
    if (unit >= 0x80) return false;
  }
  return true;
}

namespace {

// Bytes 0x80..0x9F of Windows-1252 whose characters lie above U+00FF.
struct Cp1252Extra {
  char16_t unit;
  unsigned char byte;
};
// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no entry, so their units are handled by the
// below-0x100 rule like any other.
constexpr Cp1252Extra kCp1252Extras[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};

char Windows1252Byte(char16_t unit) {
  if (unit < 0x100) return static_cast<char>(unit);
  for (const Cp1252Extra& extra : kCp1252Extras)
    if (extra.unit == unit) return static_cast<char>(extra.byte);
  return '?';
}

}  // namespace

std::string Utf16ToWindows1252(std::u16string_view text) {
  std::string ansi;
  ansi.reserve(text.size());
  for (auto it = text.begin(); it != text.end(); ++it) {
    // A high surrogate followed by a low one is a single character outside the code page, so both
    // units are consumed and one '?' is written.
    const bool pair = *it >= 0xD800 && *it < 0xDC00 && std::next(it) != text.end() &&
                      *std::next(it) >= 0xDC00 && *std::next(it) < 0xE000;
    if (pair) ++it;
    ansi.push_back(pair ? '?' : Windows1252Byte(*it));
  }
  return ansi;
}

}  // namespace zev::ui
