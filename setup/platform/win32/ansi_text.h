#pragma once
// ANSI texts of the setup in the UTF-16 the wide Windows functions take.
#include <windows.h>

#include <string>
#include <string_view>

namespace zev::win32 {

// The text in the ANSI code page as UTF-16; empty when it does not convert.
inline std::wstring WideFromAnsi(std::string_view text) {
  if (text.empty()) return {};
  const int inputLength = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), inputLength, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), inputLength, wide.data(), length);
  return wide;
}

}  // namespace zev::win32
