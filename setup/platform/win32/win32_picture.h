#pragma once
#include <windows.h>

#include <optional>
#include <string_view>

#include "setup/platform/win32/unique_handles.h"

namespace zev::win32 {

// A 24-bit picture of a bitmap file, decoded from memory. With a background colour, the
// picture's transparent colour (its bottom-left pixel's) is replaced by it. Error when the bytes
// are not a complete bitmap file or the system cannot draw them.
UniqueBitmap CreatePicture(std::string_view bitmapFile, std::optional<COLORREF> background);

}  // namespace zev::win32
