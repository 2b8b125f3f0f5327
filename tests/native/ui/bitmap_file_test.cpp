/*
 * Checks CompleteBitmapSize, which returns the picture size only for a whole and sensible bitmap
 * file, and checks WriteBitmapFile. Helpers build files with the writer and then patch single
 * header fields at fixed byte offsets: a 14-byte file header followed by a 40-byte info header.
 * The tests cover accepted variants, data cut short, impossible header values, and the writer's
 * row order, byte order and argument checks.
 */
#include "setup/ui/bitmap_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "setup/platform/error.h"

namespace zev::ui {
namespace {

constexpr std::size_t kInfoHeader = 14;  // where BITMAPINFOHEADER starts

// Writes in the machine's byte order, and the tests expect it to match the file's little-endian
// fields.
void Put32(std::string& file, std::size_t at, std::uint32_t value) {
  std::memcpy(file.data() + at, &value, sizeof(value));
}
void Put16(std::string& file, std::size_t at, std::uint16_t value) {
  std::memcpy(file.data() + at, &value, sizeof(value));
}

std::string Filled(int width, int height, std::uint32_t rgb) {
  return WriteBitmapFile(width, height,
                         std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, rgb));
}

// A negative height at info offset 8 marks rows stored top down. The pixel bytes stay the same, so
// the file remains complete.
std::string TopDown(std::string file) {
  std::int32_t height = 0;
  std::memcpy(&height, file.data() + kInfoHeader + 8, 4);
  Put32(file, kInfoHeader + 8, static_cast<std::uint32_t>(-height));
  return file;
}

// 7 pixels of 3 bytes give 21-byte rows padded to 24, so 5 rows make 120 bytes of pixels after the
// 54 header bytes.
std::string Valid24Bit() { return Filled(7, 5, 0x010203); }

bool IsCompleteBitmapFile(std::string_view file) { return CompleteBitmapSize(file).has_value(); }

// An 8-bit picture with a full palette, compressed or not.
std::string EightBit(int width, int height, bool rle) {
  std::string file = Filled(width, height, 0);
  // Keeps only the writer's two headers and drops its 24-bit pixels.
  file.resize(kInfoHeader + 40);
  std::string palette(256 * 4, '\x7F');
  std::string pixels;
  if (rle) {
    // Each row is one run: width copies of palette index 9, then the end-of-line code 0, 0.
    for (int y = 0; y < height; ++y) pixels += std::string{static_cast<char>(width), 9, 0, 0};
    pixels += std::string{0, 1};  // end of picture
  } else {
    // Rows are padded to 4 bytes, so width 6 takes 8 bytes and 4 rows hold 32.
    pixels.assign(static_cast<std::size_t>((width + 3) & ~3) * height, '\x09');
  }
  // Info offsets 14, 16 and 20 hold bits per pixel, compression (1 for RLE8) and pixel data size.
  // File offset 10 points past the palette, at 54 + 1024 = 1078.
  Put16(file, kInfoHeader + 14, 8);
  Put32(file, kInfoHeader + 16, rle ? 1 : 0);
  Put32(file, kInfoHeader + 20, static_cast<std::uint32_t>(pixels.size()));
  Put32(file, 10, static_cast<std::uint32_t>(file.size() + palette.size()));
  file += palette + pixels;
  Put32(file, 2, static_cast<std::uint32_t>(file.size()));
  return file;
}

TEST(BitmapFileCheckTest, AcceptsCompleteFiles) {
  EXPECT_EQ(CompleteBitmapSize(Valid24Bit()), (platform::Size{7, 5}));
  EXPECT_EQ(CompleteBitmapSize(TopDown(Valid24Bit())), (platform::Size{7, 5}));
  EXPECT_TRUE(IsCompleteBitmapFile(Filled(1, 1, 0x010203)));
  EXPECT_TRUE(IsCompleteBitmapFile(EightBit(6, 4, false)));
  EXPECT_TRUE(IsCompleteBitmapFile(EightBit(6, 4, true)));

  // The old OS/2 header: 16-bit width and height, no compression field.
  std::string core = "BM" + std::string(12, '\0');
  // A 12-byte core header with width 2, height 3, one plane and 24 bits per pixel, so pixels start
  // at 14 + 12 = 26.
  core += std::string{12, 0, 0, 0, 2, 0, 3, 0, 1, 0, 24, 0};
  Put32(core, 10, 26);
  core += std::string(2 * 3 + 2, '\0') + std::string(2 * 3 + 2, '\0') + std::string(8, '\0');
  EXPECT_TRUE(IsCompleteBitmapFile(core));
}

TEST(BitmapFileCheckTest, RejectsDataCutShort) {
  std::string file = Valid24Bit();
  EXPECT_FALSE(IsCompleteBitmapFile(file.substr(0, file.size() - 1)));
  EXPECT_FALSE(IsCompleteBitmapFile(file.substr(0, 30)));
  EXPECT_FALSE(IsCompleteBitmapFile(file.substr(0, 2)));
  EXPECT_FALSE(IsCompleteBitmapFile(""));

  std::string paletted = EightBit(6, 4, false);
  // Stops 100 bytes into the 1024-byte palette.
  std::string noPalette = paletted.substr(0, kInfoHeader + 40 + 100);
  EXPECT_FALSE(IsCompleteBitmapFile(noPalette));
  std::string rle = EightBit(6, 4, true);
  Put32(rle, kInfoHeader + 20, 0);  // compressed data without a size
  EXPECT_FALSE(IsCompleteBitmapFile(rle));
  Put32(rle, kInfoHeader + 20, 1000);  // more than the file holds
  EXPECT_FALSE(IsCompleteBitmapFile(rle));
}

TEST(BitmapFileCheckTest, RejectsHeadersThatMakeNoSense) {
  auto with = [](std::size_t at, std::uint32_t value, bool wide = true) {
    std::string file = Valid24Bit();
    wide ? Put32(file, at, value) : Put16(file, at, static_cast<std::uint16_t>(value));
    return file;
  };
  std::string notBm = Valid24Bit();
  notBm[0] = 'X';
  EXPECT_FALSE(IsCompleteBitmapFile(notBm));
  EXPECT_FALSE(IsCompleteBitmapFile(with(kInfoHeader, 20))) << "unknown header size";
  EXPECT_FALSE(IsCompleteBitmapFile(with(kInfoHeader + 4, 0))) << "zero width";
  EXPECT_FALSE(IsCompleteBitmapFile(with(kInfoHeader + 8, 0))) << "zero height";
  EXPECT_FALSE(IsCompleteBitmapFile(with(kInfoHeader + 4, 0x7FFFFFFF))) << "huge width";
  EXPECT_FALSE(IsCompleteBitmapFile(with(kInfoHeader + 8, 0x80000000))) << "huge top-down height";
  EXPECT_FALSE(IsCompleteBitmapFile(with(kInfoHeader + 12, 2, false))) << "two planes";
  EXPECT_FALSE(IsCompleteBitmapFile(with(kInfoHeader + 14, 7, false))) << "7 bits per pixel";
  EXPECT_FALSE(IsCompleteBitmapFile(with(kInfoHeader + 16, 4))) << "JPEG inside";
  EXPECT_FALSE(IsCompleteBitmapFile(with(kInfoHeader + 16, 1))) << "RLE8 on 24 bits";
  EXPECT_FALSE(IsCompleteBitmapFile(with(10, 0))) << "pixels inside the headers";
  EXPECT_FALSE(IsCompleteBitmapFile(with(10, 0xFFFFFFF0))) << "pixels beyond the file";
}

TEST(BitmapFileWriterTest, RowsGoBottomUpAndPixelsBlueGreenRed) {
  // 2 x 2: top row red, green; bottom row blue, white. Rows are padded to 4 bytes.
  std::string file = WriteBitmapFile(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
  ASSERT_EQ(CompleteBitmapSize(file), (platform::Size{2, 2}));
  // The pixels start right after the 54 header bytes, because 24-bit files carry no palette.
  const std::string pixels = file.substr(54);
  // The bottom row comes first: blue as FF 00 00, then white, then two pad bytes. Red follows as
  // 00 00 FF, then green and two pad bytes.
  EXPECT_EQ(pixels, std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00"
                                "\x00\x00\xFF\x00\xFF\x00\x00\x00", 16));
}

TEST(BitmapFileWriterTest, RefusesPixelsThatDoNotFitTheSize) {
  EXPECT_THROW(WriteBitmapFile(2, 2, {1, 2, 3}), Error);
  EXPECT_THROW(WriteBitmapFile(0, 1, {}), Error);
  EXPECT_THROW(WriteBitmapFile(1, -1, {1}), Error);
}

}  // namespace
}  // namespace zev::ui
