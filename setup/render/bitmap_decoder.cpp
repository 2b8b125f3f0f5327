#include "setup/render/bitmap_decoder.h"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "setup/platform/error.h"
#include "setup/ui/bitmap_file.h"

namespace zev::render {
namespace {

using ui::BitmapCompression;
using ui::BitmapLayout;

std::uint32_t Byte(std::string_view file, std::size_t at) { return static_cast<unsigned char>(file[at]); }

std::uint32_t Read32(std::string_view file, std::size_t at) {
  return Byte(file, at) | Byte(file, at + 1) << 8 | Byte(file, at + 2) << 16 | Byte(file, at + 3) << 24;
}

std::vector<Rgb> ReadPalette(std::string_view file, const BitmapLayout& layout) {
  std::vector<Rgb> palette;
  for (std::size_t i = 0; i < layout.paletteEntries; ++i) {
    const std::size_t at = layout.paletteOffset + i * layout.paletteEntrySize;
    palette.push_back(Byte(file, at + 2) << 16 | Byte(file, at + 1) << 8 | Byte(file, at));
  }
  return palette;
}

// One colour channel of a pixel taken through its mask, widened or narrowed to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  explicit Channel(std::uint32_t m) : mask(m) {
    if (mask == 0) return;
    shift = std::countr_zero(mask);
    bits = std::bit_width(mask >> shift);
  }
  std::uint32_t Of(std::uint32_t pixel) const {
    if (bits == 0) return 0;
    const std::uint32_t value = (pixel & mask) >> shift;
    if (bits >= 8) return (value >> (bits - 8)) & 0xFF;
    return value * 255 / ((1u << bits) - 1);
  }
};

class Decoder {
 public:
  Decoder(std::string_view file, const BitmapLayout& layout)
      : file_(file), layout_(layout), palette_(ReadPalette(file, layout)) {
    image_.width = layout.width;
    image_.height = layout.height;
    image_.pixels.assign(static_cast<std::size_t>(layout.width) * layout.height, PaletteColour(0));
  }

  PixelImage Run() {
    switch (layout_.compression) {
      case BitmapCompression::Rle8:
      case BitmapCompression::Rle4: RunLengths(layout_.compression == BitmapCompression::Rle4); break;
      case BitmapCompression::Rgb:
      case BitmapCompression::BitFields: Rows(); break;
    }
    return std::move(image_);
  }

 private:
  Rgb PaletteColour(std::uint32_t index) const { return index < palette_.size() ? palette_[index] : 0; }

  // Row `stored` counted in the file's order, which is from the bottom unless stored top-down.
  void Set(std::int64_t x, std::int64_t stored, Rgb colour) {
    if (x < 0 || x >= image_.width || stored < 0 || stored >= image_.height) return;
    const std::int64_t y = layout_.topDown ? stored : image_.height - 1 - stored;
    image_.pixels[static_cast<std::size_t>(y * image_.width + x)] = colour;
  }

  void Rows() {
    const int bits = layout_.bitCount;
    std::uint32_t red = 0x7C00, green = 0x03E0, blue = 0x001F;  // 16 bits without fields: 5-5-5
    if (bits == 32) red = 0xFF0000, green = 0xFF00, blue = 0xFF;
    if (layout_.compression == BitmapCompression::BitFields) {
      red = Read32(file_, layout_.masksOffset);
      green = Read32(file_, layout_.masksOffset + 4);
      blue = Read32(file_, layout_.masksOffset + 8);
    }
    const Channel r(red), g(green), b(blue);
    for (int row = 0; row < layout_.height; ++row) {
      const std::size_t start = layout_.pixelOffset + static_cast<std::size_t>(row) * layout_.stride;
      for (int x = 0; x < layout_.width; ++x) {
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        const std::size_t at = start + bit / 8;
        Rgb colour = 0;
        if (bits < 8) {
          const std::uint32_t shift = 8 - bits - bit % 8;  // the leftmost pixel is in the high bits
          colour = PaletteColour((Byte(file_, at) >> shift) & ((1u << bits) - 1));
        } else if (bits == 8) {
          colour = PaletteColour(Byte(file_, at));
        } else if (bits == 24) {
          colour = Byte(file_, at + 2) << 16 | Byte(file_, at + 1) << 8 | Byte(file_, at);
        } else {
          const std::uint32_t pixel = bits == 16 ? (Byte(file_, at) | Byte(file_, at + 1) << 8) : Read32(file_, at);
          colour = r.Of(pixel) << 16 | g.Of(pixel) << 8 | b.Of(pixel);
        }
        Set(x, row, colour);
      }
    }
  }

  // Pairs of count and colour; a zero count starts an escape: end of row, end of picture, a
  // jump, or a run of literal pixels padded to a 16-bit boundary.
  void RunLengths(bool fourBits) {
    std::size_t at = layout_.pixelOffset;
    const std::size_t end = layout_.pixelOffset + layout_.pixelBytes;
    std::int64_t x = 0, row = 0;
    while (at + 2 <= end && row < layout_.height) {
      const std::uint32_t count = Byte(file_, at), value = Byte(file_, at + 1);
      at += 2;
      if (count > 0) {
        for (std::uint32_t i = 0; i < count; ++i, ++x)
          Set(x, row, PaletteColour(fourBits ? (i % 2 ? value & 0x0F : value >> 4) : value));
      } else if (value == 0) {
        x = 0;
        ++row;
      } else if (value == 1) {
        return;
      } else if (value == 2) {
        if (at + 2 > end) return;
        x += Byte(file_, at);
        row += Byte(file_, at + 1);
        at += 2;
      } else {
        const std::size_t bytes = fourBits ? (value + 1) / 2 : value;
        for (std::uint32_t i = 0; i < value; ++i, ++x) {
          const std::size_t from = at + (fourBits ? i / 2 : i);
          if (from >= end) return;
          const std::uint32_t b = Byte(file_, from);
          Set(x, row, PaletteColour(fourBits ? (i % 2 ? b & 0x0F : b >> 4) : b));
        }
        at += bytes + (bytes & 1);
      }
    }
  }

  std::string_view file_;
  const BitmapLayout& layout_;
  std::vector<Rgb> palette_;
  PixelImage image_;
};

}  // namespace

PixelImage DecodeBitmap(std::string_view file) {
  const BitmapLayout layout = ui::ReadBitmapLayout(file);
  const std::size_t pixels = static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(layout.height);
  if (pixels > kMaxDecodedPixels)
    throw Error("A bitmap of " + std::to_string(layout.width) + " x " + std::to_string(layout.height) +
                " pixels is too large to draw");
  if (layout.topDown && layout.compression != BitmapCompression::Rgb &&
      layout.compression != BitmapCompression::BitFields)
    throw Error("A compressed bitmap cannot be stored top-down");
  return Decoder(file, layout).Run();
}

}  // namespace zev::render
