#pragma once
#include <windows.h>

#include <string>

namespace zev::win32 {

// The system's text for an error code as FormatMessage gives it; empty when it has none.
std::string SystemMessageText(DWORD code);
// The system's text for an error code, without the trailing line break; a made-up text naming
// the code when the system has none.
std::string SystemErrorText(DWORD code);

}  // namespace zev::win32
