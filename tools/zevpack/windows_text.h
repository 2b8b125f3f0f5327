#pragma once
// Script texts are in the authoring machine's ANSI code page, Windows-1252; wixl reads UTF-8
// XML, and the setup database is stored in code page 1252 again.
#include <string>
#include <string_view>

namespace zevpack {

// Why the text cannot go into the setup database (a control character, a byte Windows-1252
// leaves undefined), or empty when it can.
std::string UnrepresentableReason(std::string_view text);

// The text in UTF-8. Only for texts UnrepresentableReason accepts.
std::string Utf8FromWindows1252(std::string_view text);

// The text as an XML attribute value for wixl: UTF-8, markup escaped, and every "$" doubled,
// because wixl's preprocessor drops a lone "$" and reads "$(...)" as a variable.
std::string WixlAttribute(std::string_view text);

// The text holds only 7-bit characters.
bool IsAscii(std::string_view text);

}  // namespace zevpack
