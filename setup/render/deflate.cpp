/*
 * Compresses bytes into one final deflate block that uses the fixed Huffman codes, so no code
 * tables are written, and wraps the block in a zlib stream. Deflate walks the input once. At each
 * position it follows a chain of earlier places whose first three bytes hash alike, looking at no
 * more than kChainSteps of them within 32 KiB. It then writes the longest match as a length and
 * distance, or else a literal. Every position it passes is entered into the chains so later
 * matches can reach it.
 */
#include "setup/render/deflate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace zev::render {
namespace {

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr std::size_t kWindow = 32768;
constexpr int kHashBits = 15;
constexpr int kChainSteps = 32;  // candidates tried per position: plenty for flat pictures

// Symbol 257 + i covers lengths from kLengthBase[i] upward; kLengthExtra[i] bits carry the offset
// from that base.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Distance code i covers distances from kDistanceBase[i] upward, with kDistanceExtra[i] extra
// bits.
constexpr std::array<int, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                               33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bits go into bytes from the lowest bit up; Huffman codes are sent from their highest bit.
class BitWriter {
 public:
  // The buffer holds fewer than 8 bits between calls, so adding up to 32 more always fits in 64.
  // The block header Bits(1, 1) followed by Bits(1, 2) leaves 0b011 in the buffer.
  void Bits(std::uint32_t value, int count) {
    buffer_ |= static_cast<std::uint64_t>(value) << filled_;
    filled_ += count;
    while (filled_ >= 8) {
      out_.push_back(static_cast<char>(buffer_ & 0xFF));
      buffer_ >>= 8;
      filled_ -= 8;
    }
  }
  void Code(std::uint32_t code, int length) {
    std::uint32_t reversed = 0;
    // The code is reversed so its highest bit goes out first: code 0b110 of length 3 becomes
    // 0b011.
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    Bits(reversed, length);
  }
  std::string Finish() {
    // The last partial byte is padded with zero bits.
    if (filled_ > 0) Bits(0, 8 - filled_);
    return std::move(out_);
  }

 private:
  std::string out_;
  std::uint64_t buffer_ = 0;
  int filled_ = 0;
};

// The fixed literal/length code of a symbol (0-255 literals, 256 end, 257-285 lengths).
void Symbol(BitWriter& out, int symbol) {
  // Literals 0–143 use 8 bits from 0x30, 144–255 use 9 bits from 0x190, 256–279 use 7 bits from 0,
  // and the rest use 8 bits from 0xC0. For example, 'A' (65) is sent as 0x71, and the end symbol
  // is seven zero bits.
  if (symbol < 144) out.Code(0x30 + symbol, 8);
  else if (symbol < 256) out.Code(0x190 + symbol - 144, 9);
  else if (symbol < 280) out.Code(symbol - 256, 7);
  else out.Code(0xC0 + symbol - 280, 8);
}

// Index of the last base not above the value.
template <std::size_t N>
std::size_t BaseIndex(const std::array<int, N>& bases, int value) {
  // upper_bound finds the first base above the value. For length 12 that is 13 at index 9, so the
  // result is index 8 (base 11, one extra bit, offset 1). Values must be at least the first base;
  // lengths here are at least 3 and distances at least 1.
  return static_cast<std::size_t>(std::upper_bound(bases.begin(), bases.end(), value) - bases.begin() - 1);
}

void Match(BitWriter& out, int length, int distance) {
  const std::size_t l = BaseIndex(kLengthBase, length);
  Symbol(out, 257 + static_cast<int>(l));
  out.Bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
  const std::size_t d = BaseIndex(kDistanceBase, distance);
  // Blocks with fixed codes send every distance code as 5 plain bits.
  out.Code(static_cast<std::uint32_t>(d), 5);
  out.Bits(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

std::uint32_t HashAt(std::string_view data, std::size_t at) {
  const std::uint32_t three = static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8 |
                              static_cast<unsigned char>(data[at + 2]) << 16;
  // The three bytes are combined multiplicatively and the top kHashBits bits are kept as the head
  // index. Callers make sure three bytes remain.
  return (three * 2654435761u) >> (32 - kHashBits);
}

}  // namespace

std::string Deflate(std::string_view data) {
  BitWriter out;
  out.Bits(1, 1);  // the last block
  out.Bits(1, 2);  // fixed Huffman codes
  // Positions + 1 of the latest place of each hash, and of the place before each one.
  std::vector<std::uint32_t> head(std::size_t{1} << kHashBits, 0);
  std::vector<std::uint32_t> previous(kWindow, 0);
  // Positions with fewer than three bytes left are not hashed, because HashAt reads three.
  // previous is indexed modulo the window, so a slot is overwritten 32768 positions later.
  auto remember = [&](std::size_t at) {
    if (at + kMinMatch > data.size()) return;
    const std::uint32_t hash = HashAt(data, at);
    previous[at % kWindow] = head[hash];
    head[hash] = static_cast<std::uint32_t>(at + 1);
  };
  std::size_t at = 0;
  while (at < data.size()) {
    int bestLength = 0;
    std::size_t bestDistance = 0;
    if (at + kMinMatch <= data.size()) {
      // longest is capped by the bytes that remain, so the comparison never reads past the end.
      // The source may overlap the current position, so a run of one byte matches itself at
      // distance 1.
      const std::size_t longest = std::min<std::size_t>(kMaxMatch, data.size() - at);
      std::uint32_t candidate = head[HashAt(data, at)];
      for (int step = 0; candidate != 0 && step < kChainSteps; ++step) {
        const std::size_t from = candidate - 1;
        // Chains run from newer to older places, so once one candidate is too far back for a
        // distance code, all the rest are too.
        if (at - from > kWindow) break;
        std::size_t length = 0;
        while (length < longest && data[from + length] == data[at + length]) ++length;
        if (static_cast<int>(length) > bestLength) {
          bestLength = static_cast<int>(length);
          bestDistance = at - from;
          if (length == longest) break;
        }
        const std::uint32_t before = previous[from % kWindow];
        if (before == 0 || before >= candidate) break;  // the slot was taken by a newer place
        candidate = before;
      }
    }
    if (bestLength >= kMinMatch) {
      Match(out, bestLength, static_cast<int>(bestDistance));
      // Matching is greedy: the match is taken at once and every position it covers is hashed
      // before moving on.
      for (int i = 0; i < bestLength; ++i) remember(at + i);
      at += bestLength;
    } else {
      Symbol(out, static_cast<unsigned char>(data[at]));
      remember(at);
      ++at;
    }
  }
  Symbol(out, 256);
  return out.Finish();
}

std::uint32_t Adler32(std::string_view bytes) {
  constexpr std::uint32_t kModulus = 65521;
  std::uint32_t a = 1, b = 0;
  for (char byte : bytes) {
    // Taking the modulus at each step keeps both sums below 65521. The single byte 97 gives a = 98
    // and b = 98, so the result is 0x00620062.
    a = (a + static_cast<unsigned char>(byte)) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

std::string ZlibCompress(std::string_view data) {
  // Deflate with a 32 KiB window, no dictionary; the check bits make the header a multiple of 31.
  std::string stream = "\x78\x01";
  stream += Deflate(data);
  const std::uint32_t adler = Adler32(data);
  // The checksum goes out with its most significant byte first.
  for (int shift = 24; shift >= 0; shift -= 8) stream.push_back(static_cast<char>((adler >> shift) & 0xFF));
  return stream;
}

}  // namespace zev::render
