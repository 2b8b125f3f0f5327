#pragma once
// Windows bitmap files as bytes. Pictures come from packages (setup.bmp, dialog files), so their
// headers are checked before anything trusts them: the system's decoders read pixels where the
// headers say, and under Wine a file cut short crashes the process.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/platform/geometry.h"

namespace zev::ui {

// Files larger than this are not taken as pictures.
inline constexpr std::size_t kMaxBitmapFileSize = 64u << 20;

// Width and height of a complete Windows bitmap file (known header, sane dimensions, palette and
// pixel data within the file); nothing for anything else.
std::optional<platform::Size> CompleteBitmapSize(std::string_view file);

// A 24-bit bitmap file of the pixels, given row by row from the top as 0xRRGGBB.
std::string WriteBitmapFile(int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace zev::ui
