// The deflate compressor checked by zlib's inflater on data of every shape it meets: nothing,
// literals of all 256 values, long runs, repeats at the window's far end and beyond, noise.
#include "setup/render/deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

namespace zev::render {
namespace {

// Raw deflate data inflated by zlib; nullopt when zlib finds it damaged.
std::optional<std::string> InflateRaw(const std::string& data, std::size_t expectedSize) {
  // Zero-initialised, so zlib uses its own allocator.
  z_stream stream{};
  // A negative window size of 15 asks zlib for raw deflate data, with no zlib header or checksum.
  if (inflateInit2(&stream, -15) != Z_OK) return std::nullopt;
  // Leaves room beyond the expected size, so output that runs a little long is returned and fails
  // the comparison rather than stopping zlib short.
  std::string out(expectedSize + 64, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // One call with all the input and all the output room; Z_FINISH requires the stream to end
  // within it.
  const int result = inflate(&stream, Z_FINISH);
  // Input left over after the final block also counts as damage.
  const bool complete = result == Z_STREAM_END && stream.avail_in == 0;
  // Shrinks the buffer to the bytes actually produced.
  out.resize(stream.total_out);
  inflateEnd(&stream);
  if (!complete) return std::nullopt;
  return out;
}

// One linear congruential step per byte, keeping the top eight bits; the same seed always gives
// the same bytes.
std::string Noise(std::size_t size, std::uint32_t seed) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes.push_back(static_cast<char>(seed >> 24));
  }
  return bytes;
}

std::string AllByteValues() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

struct Case {
  const char* name;
  std::string data;
};

TEST(DeflateTest, ZlibInflatesWhatItWrites) {
  const std::string block = Noise(300, 7);
  const Case cases[] = {
      {"nothing", ""},
      {"one byte", "a"},
      {"three bytes", "abc"},
      {"every byte value twice", AllByteValues() + AllByteValues()},
      {"a long run", std::string(100000, 'x')},
      {"runs of each length up to 300", [] {
         std::string s;
         for (int n = 1; n <= 300; ++n) s += std::string(static_cast<std::size_t>(n), static_cast<char>('a' + n % 26));
         return s;
       }()},
      {"a repeat at the window's far end", block + Noise(32768 - 300, 9) + block},
      {"a repeat just beyond the window", block + Noise(32769 - 300, 9) + block},
      {"noise", Noise(200000, 3)},
      {"rows that repeat", [] {
         std::string s;
         // Each row is a zero byte and one of three noise rows (seeds 0, 1, 2), so each row
         // repeats the one three rows back, 4503 bytes earlier.
         for (int row = 0; row < 200; ++row) s += std::string(1, '\0') + Noise(1500, static_cast<std::uint32_t>(row % 3));
         return s;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Deflate's output must be raw data that zlib inflates completely, back to the input.
    const std::optional<std::string> back = InflateRaw(Deflate(c.data), c.data.size());
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == c.data);
  }
}

TEST(DeflateTest, FlatDataShrinks) {
  // A page is mostly runs of one colour: matches, not literals, carry it.
  const std::string flat(3 * 640 * 480, '\xD4');
  // 921600 bytes of one value must compress to under 9216 bytes, a hundredth of the input.
  EXPECT_LT(Deflate(flat).size(), flat.size() / 100);
}

TEST(DeflateTest, ZlibStreamHasHeaderAndChecksum) {
  const std::string data = "page " + std::string(5000, '.') + " end";
  const std::string stream = ZlibCompress(data);
  ASSERT_GE(stream.size(), 6u);
  // A zlib header's first two bytes, read big-endian, form a multiple of 31.
  EXPECT_EQ((static_cast<unsigned char>(stream[0]) * 256 + static_cast<unsigned char>(stream[1])) % 31, 0);
  std::string out(data.size(), '\0');
  uLongf size = static_cast<uLongf>(out.size());
  // uncompress reads the zlib header and checks the trailing Adler-32.
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
                       static_cast<uLong>(stream.size())),
            Z_OK);
  EXPECT_EQ(out, data);
  std::string damaged = stream;
  damaged.back() ^= 1;  // the Adler-32 no longer matches
  size = static_cast<uLongf>(out.size());
  EXPECT_NE(uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(damaged.data()),
                       static_cast<uLong>(damaged.size())),
            Z_OK);
}

}  // namespace
}  // namespace zev::render
