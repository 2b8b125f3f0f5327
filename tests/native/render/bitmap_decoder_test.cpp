// The bitmap decoder against files built by hand, one per kind of pixel storage, each stored
// bottom-up and top-down; compressed data of every escape; damaged and hostile files.
#include "setup/render/bitmap_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "setup/platform/error.h"
#include "setup/ui/bitmap_file.h"

namespace zev::render {
namespace {

// Appends the low `bytes` bytes of value, least significant first, as the bitmap headers store
// numbers: Put(s, 0x0A0B, 2) appends 0x0B then 0x0A.
void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Turns a list of ints into raw bytes, each cut to its low eight bits by the cast, so byte values
// above 127 can be written as plain numbers.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// One hand-built bitmap; File turns it into the bytes of a file stored either way up.
struct BitmapRecipe {
  int width = 0;
  int height = 0;  // rows
  int bits = 0;
  // Written into the header's compression field unchanged; the cases use 0 for stored rows, 1 and
  // 2 for the two run-length kinds and 3 for bit fields.
  std::uint32_t compression = 0;
  // Each colour goes out as four bytes, low byte first, so 0x123456 becomes 56 34 12 00.
  std::vector<Rgb> palette;
  std::string masks;     // written after the info header
  std::vector<std::string> rows;  // top row first, unpadded
  std::string compressed;         // RLE data instead of rows
};

// A file with a 40-byte info header; rows padded to 4 bytes and stored in the asked order.
std::string File(const BitmapRecipe& recipe, bool topDown) {
  // Compressed data, when there is any, comes first and stored rows are appended after it, so a
  // recipe fills only one of the two.
  std::string pixels = recipe.compressed;
  for (std::size_t i = 0; i < recipe.rows.size(); ++i) {
    // Recipe rows are top row first, but a bottom-up file stores the bottom row first, so the
    // index runs backwards: with two rows, i = 0 takes rows[1].
    std::string row = recipe.rows[topDown ? i : recipe.rows.size() - 1 - i];
    // Pads each row with zero bytes to a multiple of four: a 1-bit row of 10 pixels (2 bytes)
    // becomes 4 bytes, and a 24-bit row of 3 pixels (9 bytes) becomes 12.
    row.resize((row.size() + 3) / 4 * 4, '\0');
    pixels += row;
  }
  std::string palette;
  for (Rgb colour : recipe.palette) Put(palette, colour, 4);
  // Pixels start after the 14-byte file header, the 40-byte info header, the masks and the
  // palette, in the same order they are joined at the end.
  const std::uint32_t pixelOffset = static_cast<std::uint32_t>(14 + 40 + recipe.masks.size() + palette.size());
  std::string file = "BM";
  // Total file size: everything before the pixels plus the pixel bytes.
  Put(file, pixelOffset + static_cast<std::uint32_t>(pixels.size()), 4);
  Put(file, 0, 4);
  Put(file, pixelOffset, 4);
  Put(file, 40, 4);
  Put(file, static_cast<std::uint32_t>(recipe.width), 4);
  // A top-down file carries a negative height, and the cast keeps its two's-complement bits, so
  // height 2 is written as 0xFFFFFFFE.
  Put(file, static_cast<std::uint32_t>(topDown ? -recipe.height : recipe.height), 4);
  Put(file, 1, 2);
  Put(file, static_cast<std::uint32_t>(recipe.bits), 2);
  Put(file, recipe.compression, 4);
  // The image-size field holds the compressed byte count and is 0 for stored rows.
  Put(file, static_cast<std::uint32_t>(recipe.compressed.size()), 4);
  Put(file, 2835, 4);
  Put(file, 2835, 4);
  // The colour count is written only when the palette is shorter than the bits allow, and 0
  // otherwise. At 8 bits, the four kFour colours write 4; at 1 bit, two colours write 0. Testing
  // bits <= 8 first means the shift is never evaluated for 16, 24 or 32 bits.
  const bool shortPalette = recipe.bits <= 8 && recipe.palette.size() < (1u << recipe.bits);
  Put(file, static_cast<std::uint32_t>(shortPalette ? recipe.palette.size() : 0), 4);
  Put(file, 0, 4);
  // The same order pixelOffset assumes: headers, masks, palette, pixels.
  return file + recipe.masks + palette + pixels;
}

// Sixteen greys where entry i is i * 0x101010, so index 3 is 0x303030 and index 15 is 0xF0F0F0.
std::vector<Rgb> Grey16() {
  std::vector<Rgb> palette;
  for (Rgb i = 0; i < 16; ++i) palette.push_back(i * 0x101010);
  return palette;
}

// Four colours, fewer than a 4-bit or 8-bit picture allows, so files that use them carry a short
// palette.
const std::vector<Rgb> kFour = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080};
constexpr Rgb kYellow = 0xFFEE00, kNavy = 0x0000AA;

struct Case {
  const char* name;
  BitmapRecipe recipe;
  std::vector<Rgb> expected;  // top row first
};

std::vector<Case> StoredCases() {
  std::string masks565, masksHigh;
  // The red, green and blue masks for compression 3, written after the info header: 0xF800 keeps 5
  // bits of red, 0x07E0 keeps 6 of green and 0x001F keeps 5 of blue.
  for (std::uint32_t mask : {0xF800u, 0x07E0u, 0x001Fu}) Put(masks565, mask, 4);
  // Masks on the top three bytes of each 32-bit pixel, so the low byte is the one left out.
  for (std::uint32_t mask : {0xFF000000u, 0x00FF0000u, 0x0000FF00u}) Put(masksHigh, mask, 4);
  const Rgb n = kNavy, y = kYellow;
  // In the 1-bit case, 0xCC is 11001100, giving y y n n y y n n, and 0xC0 gives the last two
  // pixels. In the 5-5-5 case, 0x4104 holds red 16, green 8 and blue 4, expected as 0x83, 0x41 and
  // 0x20: each field is scaled to 0..255 with the fraction dropped (16 * 255 / 31 = 131). In the
  // 5-6-5 case, 0x041F has green 32 of 63, read as 0x81. Index 9 lies past the four-colour palette
  // and is expected as black. At 24 bits the bytes are blue, green, red, so 56 34 12 reads
  // 0x123456.
  return {
      {"1 bit, ten pixels over two bytes",
       {10, 2, 1, 0, {kNavy, kYellow}, "", {Bytes({0xCC, 0xC0}), Bytes({0x55, 0x40})}, ""},
       {y, y, n, n, y, y, n, n, y, y, n, y, n, y, n, y, n, y, n, y}},
      {"4 bits",
       {3, 2, 4, 0, Grey16(), "", {Bytes({0x12, 0xF0}), Bytes({0x07, 0x80})}, ""},
       {0x101010, 0x202020, 0xF0F0F0, 0x000000, 0x707070, 0x808080}},
      {"8 bits, a short palette, an index past it",
       {3, 2, 8, 0, kFour, "", {Bytes({0, 1, 2}), Bytes({3, 3, 9})}, ""},
       {0x0000FF, 0x00FF00, 0xFF0000, 0x808080, 0x808080, 0x000000}},
      {"16 bits, 5-5-5",
       {2, 2, 16, 0, {}, "", {Bytes({0x00, 0x7C, 0xE0, 0x03}), Bytes({0x1F, 0x00, 0x04, 0x41})}, ""},
       {0xFF0000, 0x00FF00, 0x0000FF, 0x834120}},
      {"16 bits, fields 5-6-5",
       {2, 1, 16, 3, {}, masks565, {Bytes({0xE0, 0xFF, 0x1F, 0x04})}, ""},
       {0xFFFF00, 0x0081FF}},
      {"24 bits",
       {3, 2, 24, 0, {}, "",
        {Bytes({0x56, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 0x01, 0x00, 0x00}),
         Bytes({0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00})}, ""},
       {0x123456, 0xABCDEF, 0x000001, 0xFF0000, 0x00FF00, 0x0000FF}},
      {"32 bits, the fourth byte unused",
       {2, 2, 32, 0, {}, "",
        {Bytes({0x10, 0x20, 0x30, 0x99, 0x01, 0x02, 0x03, 0xFF}), Bytes({0, 0, 0, 7, 0xFF, 0xFF, 0xFF, 0})}, ""},
       {0x302010, 0x030201, 0x000000, 0xFFFFFF}},
      {"32 bits, fields in the high bytes",
       {1, 1, 32, 3, {}, masksHigh, {Bytes({0x44, 0x33, 0x22, 0x11})}, ""},
       {0x112233}},
  };
}

// Both storage orders of each case must decode to the same positive width and height and the same
// pixels, top row first.
TEST(BitmapDecoderTest, EachStorageBothWaysUp) {
  for (const Case& c : StoredCases()) {
    for (bool topDown : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (topDown ? ", top-down" : ", bottom-up"));
      const PixelImage image = DecodeBitmap(File(c.recipe, topDown));
      EXPECT_EQ(image.width, c.recipe.width);
      EXPECT_EQ(image.height, c.recipe.height);
      EXPECT_EQ(image.pixels, c.expected);
    }
  }
}

// A round trip through the program's own 24-bit writer. At 7 pixels wide the rows are 21 bytes and
// need padding, and every pixel differs, so a swapped row or column would show.
TEST(BitmapDecoderTest, ReadsWhatTheBitmapWriterWrites) {
  std::vector<std::uint32_t> pixels;
  for (std::uint32_t i = 0; i < 7 * 5; ++i) pixels.push_back(i * 0x030507 + 0x102030);
  const PixelImage image = DecodeBitmap(ui::WriteBitmapFile(7, 5, pixels));
  EXPECT_EQ(image.width, 7);
  EXPECT_EQ(image.pixels, pixels);
}

TEST(BitmapDecoderTest, ReadsTheOldHeader) {
  // OS/2 1.x: 12-byte header, 16-bit sizes, palette entries of three bytes.
  std::string file = "BM";
  Put(file, 0, 4);
  Put(file, 0, 4);
  // The pixel offset covers both headers plus two palette entries of three bytes, 32 bytes in all;
  // the file-size field before it is left 0, and the file is still expected to decode.
  Put(file, 14 + 12 + 2 * 3, 4);
  // A header size of 12 selects the old layout, whose width, height, planes and bits take two
  // bytes each.
  Put(file, 12, 4);
  // Width 2, height 1, one plane, 1 bit per pixel.
  Put(file, 2, 2);
  Put(file, 1, 2);
  Put(file, 1, 2);
  Put(file, 1, 2);
  // Palette entries are blue, green, red: index 0 is 0x112233 and index 1 is 0x445566.
  file += Bytes({0x33, 0x22, 0x11, 0x66, 0x55, 0x44});
  // One row: 0x80 holds bit 1 then bit 0, so index 1 then index 0, padded to four bytes.
  file += Bytes({0x80, 0, 0, 0});
  EXPECT_EQ(DecodeBitmap(file).pixels, (std::vector<Rgb>{0x445566, 0x112233}));
}

// Each case goes through File bottom-up, so the data fills the bottom row of the expected pixels
// first; pixels the data never reaches are expected as palette entry 0.
std::vector<Case> CompressedCases() {
  const std::vector<Rgb>& c = kFour;
  std::vector<Rgb> grey = Grey16();
  // In the first RLE8 case, 3,1 runs index 1 three times and 1,2 adds one index 2 on the bottom
  // row, then 0,0 ends the row. Next, 0,3 is a literal of three (2, 3, 1) padded with one byte to
  // an even length, which leaves the fourth pixel at index 0. Then 0,2,2,0 jumps two pixels right,
  // 2,3 paints two of index 3, and 0,1 ends the picture. In RLE4, 4,0x12 paints the two nibbles
  // alternately: 1, 2, 1, 2.
  return {
      {"RLE8: runs, literals, a jump, ends of rows and picture",
       {4, 3, 8, 1, kFour, "", {},
        Bytes({3, 1, 1, 2, 0, 0, /**/ 0, 3, 2, 3, 1, 0, 0, 0, /**/ 0, 2, 2, 0, 2, 3, 0, 1})},
       {c[0], c[0], c[3], c[3], c[2], c[3], c[1], c[0], c[1], c[1], c[1], c[2]}},
      {"RLE4: alternating runs and literals",
       {4, 2, 4, 2, grey, "", {}, Bytes({4, 0x12, 0, 0, /**/ 0, 3, 0x34, 0x50, 1, 0xF0, 0, 1})},
       {grey[3], grey[4], grey[5], grey[15], grey[1], grey[2], grey[1], grey[2]}},
      {"RLE8: a run past its row is cut there",
       {4, 2, 8, 1, kFour, "", {}, Bytes({255, 1, 0, 0, 5, 2, 0, 1})},
       {c[2], c[2], c[2], c[2], c[1], c[1], c[1], c[1]}},
      {"RLE8: a jump past the picture ends it",
       {2, 2, 8, 1, kFour, "", {}, Bytes({1, 3, 0, 2, 255, 255, 2, 1, 0, 1})},
       {c[0], c[0], c[3], c[0]}},
      {"RLE8: literals past the data's end",
       {3, 1, 8, 1, kFour, "", {}, Bytes({0, 255, 1, 2})},
       {c[1], c[2], c[0]}},
      {"RLE8: data without its end",
       {2, 2, 8, 1, kFour, "", {}, Bytes({2, 3, 0})},
       {c[0], c[0], c[3], c[3]}},
  };
}

// Compressed files are built bottom-up only; a top-down compressed file is among the refusals
// below.
TEST(BitmapDecoderTest, CompressedData) {
  for (const Case& c : CompressedCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeBitmap(File(c.recipe, false)).pixels, c.expected);
  }
}

// A valid 24-bit file of 4 x 2 with one field changed.
std::string Changed(std::size_t at, std::uint32_t value, int bytes = 4) {
  // Starts from the writer's decodable output, so each refusal differs from a good file by one
  // field. The offsets used are 10 for the pixel offset, 14 header size, 18 width, 22 height, 26
  // planes, 28 bits and 30 compression.
  std::string file = ui::WriteBitmapFile(4, 2, std::vector<std::uint32_t>(8, 0x808080));
  std::string field;
  Put(field, value, bytes);
  // Overwrites the field in place, little-endian and with the same byte count, so the file's
  // length and every other field stay as written.
  return file.replace(at, static_cast<std::size_t>(bytes), field);
}

TEST(BitmapDecoderTest, DamagedAndHostileFilesAreRefusedSayingWhy) {
  const std::string valid = ui::WriteBitmapFile(4, 2, std::vector<std::uint32_t>(8, 0x808080));
  // 4096 x 1025 pixels with data that only ends the picture: the file is a few dozen bytes, so its
  // size in pixels is all that can be refused.
  BitmapRecipe huge{4096, 1025, 8, 1, kFour, "", {}, Bytes({0, 1})};
  struct Refusal {
    const char* name;
    std::string file;
    const char* says;
  };
  // Each file must throw an Error whose message contains the quoted words. "The lowest height" is
  // the most negative 32-bit value, whose negation does not fit in an int, and "pixels far past
  // the end" puts the pixel offset near 4 GB.
  const Refusal refusals[] = {
      {"nothing", "", "no bitmap signature"},
      {"another format", "\x89PNG\r\n\x1A\n....................", "no bitmap signature"},
      {"cut in the header", valid.substr(0, 30), "cut short in its headers"},
      {"cut in the pixels", valid.substr(0, valid.size() - 1), "cut short in its pixels (1 bytes missing)"},
      {"an unknown header", Changed(14, 20), "header of 20 bytes"},
      {"no width", Changed(18, 0), "0 x 2 pixels is out of range"},
      {"a negative width", Changed(18, 0xFFFFFFFF), "-1 x 2 pixels is out of range"},
      {"the lowest height", Changed(22, 0x80000000), "out of range"},
      {"two planes", Changed(26, 2, 2), "2 planes"},
      {"seven bits", Changed(28, 7, 2), "7 bits per pixel"},
      {"JPEG inside", Changed(30, 4), "compression 4 is of no known kind"},
      {"RLE8 on 24 bits", Changed(30, 1), "compression 1 on 24 bits"},
      {"pixels inside the headers", Changed(10, 20), "start inside its headers"},
      {"pixels far past the end", Changed(10, 0xFFFFFF00), "bytes missing"},
      {"a palette longer than the bits allow", [] {
         // A 1-bit file with two colours, whose colour-count field at offset 46 (32 bytes into the
         // info header) is then overwritten with 3, one more than a 1-bit picture can index.
         BitmapRecipe s{1, 1, 1, 0, {0, 0xFFFFFF}, "", {Bytes({0})}, ""};
         std::string f = File(s, false);
         std::string used;
         Put(used, 3, 4);
         return f.replace(46, 4, used);
       }(), "palette of 3 colours"},
      {"compressed top-down", File(CompressedCases()[0].recipe, true), "top-down"},
      {"more pixels than a page shows", File(huge, false), "4096 x 1025 pixels is too large"},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    // A return from DecodeBitmap fails the case. A thrown Error passes only if its message holds
    // the expected words, and the message is printed when it does not.
    try {
      DecodeBitmap(r.file);
      ADD_FAILURE() << "decoded";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find(r.says), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace zev::render
