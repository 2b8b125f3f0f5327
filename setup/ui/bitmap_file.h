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

enum class BitmapCompression { Rgb, Rle8, Rle4, BitFields };

// Where the parts of a complete bitmap file lie, as its headers say.
struct BitmapLayout {
  int width = 0;
  int height = 0;
  bool topDown = false;  // rows stored from the top (a negative height in the header)
  int bitCount = 0;
  BitmapCompression compression = BitmapCompression::Rgb;
  std::size_t paletteOffset = 0;
  std::size_t paletteEntries = 0;
  std::size_t paletteEntrySize = 4;  // 3 in the old OS/2 header
  std::size_t masksOffset = 0;       // BitFields: the red, green and blue masks, 32 bits each
  std::size_t pixelOffset = 0;
  std::size_t pixelBytes = 0;        // compressed data: the size the header gives
  std::size_t stride = 0;            // uncompressed rows, padded to 4 bytes
};

// The layout of a complete Windows bitmap file (known header, sane dimensions, palette and pixel
// data within the file); Error saying what is wrong with anything else.
BitmapLayout ReadBitmapLayout(std::string_view file);

// Width and height of a complete Windows bitmap file; nothing for anything else.
std::optional<platform::Size> CompleteBitmapSize(std::string_view file);

// A 24-bit bitmap file of the pixels, given row by row from the top as 0xRRGGBB.
std::string WriteBitmapFile(int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace zev::ui
