/*
 * Builds a PNG file in memory. The file holds the signature, an IHDR chunk with the size and
 * format, one IDAT chunk with every row compressed as a single zlib stream, and an empty IEND
 * chunk. Each row is a zero filter byte followed by three bytes per pixel, in red, green, blue
 * order, taken from the 0xRRGGBB value.
 */
#include "setup/render/png_writer.h"

#include <cstdint>

#include "setup/platform/crc32.h"
#include "setup/platform/error.h"
#include "setup/render/deflate.h"

namespace zev::render {
namespace {

void PutBigEndian32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Length, type, data, and the CRC of type and data.
void Chunk(std::string& out, std::string_view type, std::string_view data) {
  PutBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out += type;
  out += data;
  // The CRC covers the type and the data but not the length, so it starts at typeAt.
  PutBigEndian32(out, Crc32(std::string_view(out).substr(typeAt)));
}

}  // namespace

std::string EncodePng(const PixelImage& image) {
  // The size check also keeps image.At inside pixels below.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    throw Error("A picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                " pixels cannot be written as PNG");
  std::string header;
  PutBigEndian32(header, static_cast<std::uint32_t>(image.width));
  PutBigEndian32(header, static_cast<std::uint32_t>(image.height));
  header += std::string{8, 2, 0, 0, 0};  // 8 bits per sample, RGB, deflate, no filter choice, no interlace

  std::string rows;
  // Each row takes one filter byte plus three bytes per pixel, so a 2 by 2 picture needs 14 bytes.
  rows.reserve(static_cast<std::size_t>(image.height) * (1 + 3 * static_cast<std::size_t>(image.width)));
  for (int y = 0; y < image.height; ++y) {
    rows.push_back(0);  // filter: none
    for (int x = 0; x < image.width; ++x) {
      const Rgb colour = image.At(x, y);
      rows.push_back(static_cast<char>((colour >> 16) & 0xFF));
      rows.push_back(static_cast<char>((colour >> 8) & 0xFF));
      rows.push_back(static_cast<char>(colour & 0xFF));
    }
  }
  std::string file = "\x89PNG\r\n\x1A\n";
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", ZlibCompress(rows));
  Chunk(file, "IEND", "");
  return file;
}

}  // namespace zev::render
