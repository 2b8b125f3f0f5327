// Any input is decoded into a picture of the size its header gives, or refused with zev::Error;
// never a crash or a read outside the input. A file the header check calls complete decodes
// unless it is too large to draw or compressed and stored top-down. What decodes is drawn,
// stretched and with a transparent colour, onto a small canvas.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "setup/platform/error.h"
#include "setup/render/bitmap_decoder.h"
#include "setup/render/canvas.h"
#include "setup/ui/bitmap_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const std::optional<zev::platform::Size> complete = zev::ui::CompleteBitmapSize(file);
  try {
    const zev::render::PixelImage image = zev::render::DecodeBitmap(file);
    if (!complete || complete->width != image.width || complete->height != image.height) std::abort();
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) std::abort();
    zev::render::Canvas canvas(24, 16, 0xD4D0C8);
    canvas.Blit(image, {0, 0, image.width, image.height}, {-3, 2, 30, 11}, image.At(0, image.height - 1));
  } catch (const zev::Error&) {
    if (complete && static_cast<std::size_t>(complete->width) * complete->height <= zev::render::kMaxDecodedPixels) {
      // Only compressed pictures stored top-down are refused after the header check.
      const zev::ui::BitmapLayout layout = zev::ui::ReadBitmapLayout(file);
      if (!layout.topDown || layout.compression == zev::ui::BitmapCompression::Rgb ||
          layout.compression == zev::ui::BitmapCompression::BitFields)
        std::abort();
    }
  }
  return 0;
}
