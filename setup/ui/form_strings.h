#pragma once
// Text conversions of the form-file readers and writers (UTF-16 code units inside the tree).
#include <optional>
#include <string>
#include <string_view>

namespace zev::ui {

// Each byte becomes the code point of the same value (an 8-bit string, whatever its code page).
std::u16string BytesToUtf16(std::string_view bytes);

// Decodes UTF-8; nullopt when the bytes are not well-formed UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes);

std::string Utf16ToUtf8(std::u16string_view text);

// Appends code point `code` (up to U+10FFFF) as one or two code units.
void AppendCodePoint(std::u16string& text, char32_t code);

// Windows-1252 text, as the dialogs show it. A code unit below 0x100 becomes the byte of the same
// value, so an 8-bit string of the file comes back byte for byte (what an ANSI program reading the
// file saw); the code page's characters above U+00FF become their byte; anything else (a
// surrogate pair counts once) becomes '?'.
std::string Utf16ToWindows1252(std::u16string_view text);

// True when every code unit is below 0x80.
bool IsAscii(std::u16string_view text);

}  // namespace zev::ui
