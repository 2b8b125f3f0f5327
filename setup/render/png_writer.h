#pragma once
// PNG files of pictures: 8-bit RGB, no interlace, every row unfiltered.
#include <string>

#include "setup/render/canvas.h"

namespace zev::render {

// The PNG file's bytes. Error for a picture without pixels.
std::string EncodePng(const PixelImage& image);

}  // namespace zev::render
