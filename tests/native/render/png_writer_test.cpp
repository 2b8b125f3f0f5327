// The PNG writer's files read back with zlib, an independent reader: signature, header, every
// chunk's CRC, and the rows inflated to the pixels written.
#include "setup/render/png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "setup/platform/error.h"
#include "setup/platform/crc32.h"
#include "setup/render/deflate.h"

namespace zev::render {
namespace {

// One PNG chunk's four-letter type and its data.
struct Chunk {
  std::string type;
  std::string data;
};

// Reads four bytes most significant first, as PNG stores numbers: 00 00 00 0D gives 13.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The chunks after the signature; each CRC checked with zlib's own.
std::vector<Chunk> ReadChunks(const std::string& file) {
  std::vector<Chunk> chunks;
  // Skips the 8-byte signature.
  std::size_t at = 8;
  // A chunk takes 12 bytes besides its data: length, type and CRC.
  while (at + 12 <= file.size()) {
    const std::uint32_t length = BigEndian32(file, at);
    Chunk chunk{file.substr(at + 4, 4), file.substr(at + 8, length)};
    // The CRC covers the type and the data, not the length.
    const std::string typeAndData = file.substr(at + 4, 4 + length);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size()));
    EXPECT_EQ(BigEndian32(file, at + 8 + length), crc) << "CRC of " << chunk.type;
    chunks.push_back(chunk);
    // The next chunk begins after the length, type, data and CRC.
    at += 12 + length;
  }
  // The loop must land exactly on the end, so a partial chunk left at the end is caught.
  EXPECT_EQ(at, file.size()) << "nothing after the last chunk";
  return chunks;
}

// The IDAT data is a zlib stream, so uncompress also checks its header and Adler-32; 16 spare
// bytes let a stream that is too long show as a size mismatch.
std::string Inflate(const std::string& stream, std::size_t expectedSize) {
  std::string out(expectedSize + 16, '\0');
  uLongf size = static_cast<uLongf>(out.size());
  const int result = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()));
  EXPECT_EQ(result, Z_OK);
  out.resize(size);
  return out;
}

// Each pixel's colour comes from its position: (1, 0) gives red 37, green 1 and blue 0, that is
// 0x250100. Steps of 37 across and 101 down are odd, so red differs between neighbours and shifted
// bytes or rows show.
PixelImage Pattern(int width, int height) {
  PixelImage image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.pixels.push_back(static_cast<Rgb>((x * 37 + y * 101) & 0xFF) << 16 | static_cast<Rgb>(x & 0xFF) << 8 |
                             static_cast<Rgb>((x / 7 + y) & 0xFF));
  return image;
}

TEST(ChecksumTest, KnownValues) {
  // The "123456789" and "IEND" values are fixed reference results of this CRC.
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32("IEND"), 0xAE426082u) << "the CRC every PNG file ends with";
  // Passing the CRC of "1234" as the running value continues it, giving the result for the whole
  // string.
  EXPECT_EQ(Crc32("56789", Crc32("1234")), 0xCBF43926u) << "continued";
  EXPECT_EQ(Crc32(""), 0u);
  EXPECT_EQ(Adler32("Wikipedia"), 0x11E60398u);
  // Adler-32 starts its first sum at 1 and its second at 0, so empty input gives 1.
  EXPECT_EQ(Adler32(""), 1u);
  // Past the modulus: 4000 bytes of 0xFF wrap both sums.
  const std::string high(4000, '\xFF');
  // 4000 x 255 = 1020000 passes 65521, so the modulus must be applied; zlib's adler32 starting
  // from 1 is the reference.
  EXPECT_EQ(Adler32(high), adler32(1, reinterpret_cast<const Bytef*>(high.data()), static_cast<uInt>(high.size())));
}

TEST(PngWriterTest, RowsInflateToThePixels) {
  struct Case {
    int width;
    int height;
  };
  // Sizes cover a single pixel, odd widths, a tall thin picture and rows of 12000 pixels, 36001
  // bytes each.
  for (const Case& c : {Case{1, 1}, Case{3, 2}, Case{640, 480}, Case{1, 300}, Case{12000, 3}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const PixelImage image = Pattern(c.width, c.height);
    const std::string file = EncodePng(image);
    ASSERT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    const std::vector<Chunk> chunks = ReadChunks(file);
    // Exactly three chunks, so all the pixel data sits in one IDAT.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_EQ(chunks[2].data, "");
    ASSERT_EQ(chunks[0].data.size(), 13u);
    EXPECT_EQ(BigEndian32(chunks[0].data, 0), static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(BigEndian32(chunks[0].data, 4), static_cast<std::uint32_t>(c.height));
    // After width and height come bit depth 8, colour type 2, and compression, filter and
    // interlace, all 0.
    EXPECT_EQ(chunks[0].data.substr(8), std::string("\x08\x02\x00\x00\x00", 5)) << "8-bit RGB";

    // One filter byte plus three bytes per pixel: width 3 gives 10 bytes a row.
    const std::size_t stride = 1 + 3 * static_cast<std::size_t>(c.width);
    const std::string rows = Inflate(chunks[1].data, stride * c.height);
    ASSERT_EQ(rows.size(), stride * c.height);
    for (int y = 0; y < c.height; ++y) {
      // Filter byte 0 means the row's bytes are the colours as they are.
      ASSERT_EQ(rows[y * stride], 0) << "row " << y << " unfiltered";
      for (int x = 0; x < c.width; ++x) {
        const std::size_t at = y * stride + 1 + 3 * static_cast<std::size_t>(x);
        // Red, green and blue, in that order.
        const Rgb read = static_cast<Rgb>(static_cast<unsigned char>(rows[at])) << 16 |
                         static_cast<Rgb>(static_cast<unsigned char>(rows[at + 1])) << 8 |
                         static_cast<unsigned char>(rows[at + 2]);
        ASSERT_EQ(read, image.At(x, y)) << x << ", " << y;
      }
    }
  }
}

TEST(PngWriterTest, RefusesAPictureWithoutPixels) {
  // An empty picture, and a 2 x 2 picture that has only three of its four pixels, must both throw
  // Error.
  EXPECT_THROW(EncodePng(PixelImage{}), Error);
  EXPECT_THROW(EncodePng(PixelImage{2, 2, {1, 2, 3}}), Error);
}

}  // namespace
}  // namespace zev::render
