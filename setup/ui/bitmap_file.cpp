/*
 * Reads and writes Windows bitmap files as little-endian bytes. ReadBitmapLayout works through the
 * file header, then the info or OS/2 core header, then the optional bit-field masks and palette.
 * At each step it checks that what the headers point to lies inside the file, and it either
 * returns the offsets or throws Error with the reason. WriteBitmapFile goes the other way and
 * produces an uncompressed 24-bit bottom-up file.
 */
#include "setup/ui/bitmap_file.h"

#include "setup/platform/error.h"

namespace zev::ui {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;      // OS/2 1.x
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kLargestInfoHeader = 124;  // BITMAPV5HEADER
// Far beyond any screen; keeps the size arithmetic clear of overflow.
constexpr std::uint64_t kMaxDimension = 1u << 15;

enum Compression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// The caller must have checked that bytes at to at + 1 (at + 3 for Read32) lie inside the view.
std::uint32_t Read16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]) | (static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

std::uint32_t Read32(std::string_view bytes, std::size_t at) {
  return Read16(bytes, at) | (Read16(bytes, at + 2) << 16);
}

void Put16(std::string& bytes, std::size_t at, std::uint32_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  Put16(bytes, at, value & 0xFFFF);
  Put16(bytes, at + 2, value >> 16);
}

}  // namespace

BitmapLayout ReadBitmapLayout(std::string_view file) {
  // refuse never returns; its declared return type only lets each check read as a return
  // statement.
  auto refuse = [](const std::string& why) -> BitmapLayout { throw Error(why); };
  if (file.size() < 2 || file[0] != 'B' || file[1] != 'M') return refuse("The file has no bitmap signature (BM)");
  if (file.size() < kFileHeaderSize + kCoreHeaderSize) return refuse("The bitmap is cut short in its headers");
  const std::uint64_t pixelOffset = Read32(file, 10);
  const std::uint32_t headerSize = Read32(file, kFileHeaderSize);
  // A 12-byte header is the OS/2 core kind, with 16-bit unsigned sizes. Any size from 40 to 124 is
  // read as an info header, whose first 40 bytes have the same layout in every kind.
  const bool core = headerSize == kCoreHeaderSize;
  if (!core && (headerSize < kInfoHeaderSize || headerSize > kLargestInfoHeader))
    return refuse("A bitmap header of " + std::to_string(headerSize) + " bytes is of no known kind");
  // After this check, the info-header reads, which reach at most byte 50, stay inside the file.
  if (kFileHeaderSize + headerSize > file.size()) return refuse("The bitmap is cut short in its headers");

  const std::size_t info = kFileHeaderSize + 4;
  // Info headers hold signed sizes (negative height: rows stored top-down).
  auto signedAt = [&](std::size_t at) -> std::int64_t {
    return static_cast<std::int32_t>(Read32(file, at));
  };
  std::int64_t width = core ? std::int64_t{Read16(file, info)} : signedAt(info);
  std::int64_t height = core ? std::int64_t{Read16(file, info + 2)} : signedAt(info + 4);
  const std::uint32_t planes = Read16(file, core ? info + 4 : info + 8);
  const std::uint32_t bitCount = Read16(file, core ? info + 6 : info + 10);
  const std::uint32_t compression = core ? kRgb : Read32(file, info + 12);
  const std::uint64_t imageSize = core ? 0 : Read32(file, info + 16);
  const std::uint64_t colorsUsed = core ? 0 : Read32(file, info + 28);
  BitmapLayout layout;
  layout.topDown = height < 0;
  // Example: a stored height of -32 becomes 32 with topDown set. The width must be positive in
  // either row order.
  if (height < 0) height = -height;
  if (width <= 0 || height == 0 || static_cast<std::uint64_t>(width) > kMaxDimension ||
      static_cast<std::uint64_t>(height) > kMaxDimension)
    return refuse("A bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels is out of range");
  if (planes != 1) return refuse("The bitmap has " + std::to_string(planes) + " planes");
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32)
    return refuse("The bitmap has " + std::to_string(bitCount) + " bits per pixel");
  layout.width = static_cast<int>(width);
  layout.height = static_cast<int>(height);
  layout.bitCount = static_cast<int>(bitCount);

  std::uint64_t tableEnd = kFileHeaderSize + headerSize;
  const std::string compressedAs = "compression " + std::to_string(compression) + " on " +
                                   std::to_string(bitCount) + " bits per pixel";
  // The three masks always start at offset 54. They lie either inside a header of 52 bytes or
  // more, or right after a 40-byte header, in which case they move the palette 12 bytes on. A
  // header of 41 to 51 bytes would split them, so it is refused.
  if (compression == kBitFields) {
    // The masks end the info header, or follow it when it is the short one.
    if ((bitCount != 16 && bitCount != 32) ||
        (headerSize > kInfoHeaderSize && headerSize < kInfoHeaderSize + 12))
      return refuse("The bitmap has " + compressedAs);
    layout.compression = BitmapCompression::BitFields;
    layout.masksOffset = kFileHeaderSize + kInfoHeaderSize;
    if (headerSize == kInfoHeaderSize) tableEnd += 3 * 4;
  } else if (compression == kRle8 || compression == kRle4) {
    if (bitCount != (compression == kRle8 ? 8u : 4u)) return refuse("The bitmap has " + compressedAs);
    layout.compression = compression == kRle8 ? BitmapCompression::Rle8 : BitmapCompression::Rle4;
  } else if (compression != kRgb) {
    return refuse("The bitmap's compression " + std::to_string(compression) + " is of no known kind");
  }
  layout.paletteOffset = static_cast<std::size_t>(tableEnd);
  layout.paletteEntrySize = core ? 3 : 4;
  // Only 1-, 4- and 8-bit images get a palette. A colours-used count of 0 means the full
  // 2^bitCount entries, for example 256 four-byte entries (1024 bytes) at 8 bits.
  if (bitCount <= 8) {
    std::uint64_t entries = colorsUsed ? colorsUsed : (1u << bitCount);
    if (entries > (1u << bitCount))
      return refuse("A bitmap palette of " + std::to_string(entries) + " colours is too long");
    layout.paletteEntries = static_cast<std::size_t>(entries);
    tableEnd += entries * layout.paletteEntrySize;
  }
  if (tableEnd > file.size()) return refuse("The bitmap is cut short in its palette");
  if (pixelOffset < tableEnd) return refuse("The bitmap's pixels start inside its headers");

  std::uint64_t pixelBytes = 0;
  // RLE data leaves stride at 0 and takes its length from the header's image size.
  if (layout.compression == BitmapCompression::Rle8 || layout.compression == BitmapCompression::Rle4) {
    pixelBytes = imageSize;  // compressed data has no size of its own
    if (pixelBytes == 0) return refuse("The bitmap's compressed data has no size");
  } else {
    // Rows round up to whole 32-bit words: 5 pixels at 24 bits is 120 bits, and (120 + 31) / 32 =
    // 4 words gives a stride of 16 bytes. At the 32768-pixel limit the image holds at most 2^32
    // bytes, so the 64-bit sum below does not wrap.
    layout.stride = static_cast<std::size_t>((static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4);
    pixelBytes = layout.stride * static_cast<std::uint64_t>(height);
  }
  if (pixelOffset + pixelBytes > file.size())
    return refuse("The bitmap is cut short in its pixels (" +
                  std::to_string(pixelOffset + pixelBytes - file.size()) + " bytes missing)");
  layout.pixelOffset = static_cast<std::size_t>(pixelOffset);
  layout.pixelBytes = static_cast<std::size_t>(pixelBytes);
  return layout;
}

std::optional<platform::Size> CompleteBitmapSize(std::string_view file) {
  try {
    const BitmapLayout layout = ReadBitmapLayout(file);
    return platform::Size{layout.width, layout.height};
  } catch (const Error&) {
    return std::nullopt;
  }
}

std::string WriteBitmapFile(int width, int height, const std::vector<std::uint32_t>& pixels) {
  if (width <= 0 || height <= 0 || static_cast<std::uint64_t>(width) > kMaxDimension ||
      static_cast<std::uint64_t>(height) > kMaxDimension ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw Error("A bitmap of " + std::to_string(width) + " x " + std::to_string(height) +
                " cannot be made of " + std::to_string(pixels.size()) + " pixels");
  // 24-bit rows padded to 4 bytes: 32 pixels take 96 bytes, and 5 pixels take 15 bytes plus 1 byte
  // of padding.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  const std::size_t pixelOffset = kFileHeaderSize + kInfoHeaderSize;
  // The zero fill leaves compression at 0 (uncompressed), the image size, the colour counts and
  // the row padding all at zero. A 32 x 32 picture comes to 54 + 96 * 32 = 3126 bytes.
  std::string file(pixelOffset + stride * static_cast<std::size_t>(height), '\0');
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, static_cast<std::uint32_t>(file.size()));
  Put32(file, 10, static_cast<std::uint32_t>(pixelOffset));
  Put32(file, kFileHeaderSize, kInfoHeaderSize);
  Put32(file, kFileHeaderSize + 4, static_cast<std::uint32_t>(width));
  Put32(file, kFileHeaderSize + 8, static_cast<std::uint32_t>(height));
  Put16(file, kFileHeaderSize + 12, 1);
  Put16(file, kFileHeaderSize + 14, 24);
  for (int y = 0; y < height; ++y) {
    // Rows are stored from the bottom up, each pixel as blue, green, red.
    std::size_t row = pixelOffset + stride * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t rgb = pixels[static_cast<std::size_t>(y) * width + x];
      std::size_t at = row + static_cast<std::size_t>(x) * 3;
      file[at] = static_cast<char>(rgb & 0xFF);
      file[at + 1] = static_cast<char>((rgb >> 8) & 0xFF);
      file[at + 2] = static_cast<char>((rgb >> 16) & 0xFF);
    }
  }
  return file;
}

}  // namespace zev::ui
