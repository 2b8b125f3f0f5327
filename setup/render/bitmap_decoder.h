#pragma once
// The pixels of Windows bitmap files: 1, 4 and 8 bits with a palette (RLE8 and RLE4 too), 16 and
// 32 bits with or without bit fields, 24 bits; rows stored either way up.
#include <cstddef>
#include <string_view>

#include "setup/render/canvas.h"

namespace zev::render {

// Larger pictures are not drawn: no dialog holds one, and a damaged header must not make the
// decoder ask for gigabytes.
inline constexpr std::size_t kMaxDecodedPixels = std::size_t{1} << 22;

// The picture a bitmap file holds. Error saying what is wrong for a file that is not a complete
// bitmap of a kind drawn here, or one over kMaxDecodedPixels. Compressed data that runs past its
// rows or ends early leaves the rest in the palette's first colour, as Windows draws it.
PixelImage DecodeBitmap(std::string_view file);

}  // namespace zev::render
