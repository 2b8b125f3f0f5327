/*
 * Gets an error code's text from the system message table; SystemErrorText trims the trailing CR,
 * LF and spaces and substitutes "System error N." when nothing is left.
 */
#include "setup/platform/win32/system_error.h"

#include <array>

namespace zev::win32 {

std::string SystemMessageText(DWORD code) {
  std::array<char, 1024> buffer{};
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, buffer.data(),
                                static_cast<DWORD>(buffer.size()), nullptr);
  // FormatMessage returns 0 on failure, so the text is then empty.
  return std::string(buffer.data(), length);
}

std::string SystemErrorText(DWORD code) {
  std::string text = SystemMessageText(code);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  if (text.empty()) text = "System error " + std::to_string(code) + ".";
  return text;
}

}  // namespace zev::win32
