#pragma once
// A small deflate compressor (one block of the fixed Huffman codes, matches found through a hash
// of three bytes) and the zlib stream around it, enough for the pictures of pages: wide runs
// of one colour and rows that repeat.
#include <cstdint>
#include <string>
#include <string_view>

namespace zev::render {

// Raw deflate data of the bytes.
std::string Deflate(std::string_view data);
// zlib's checksum of the bytes.
std::uint32_t Adler32(std::string_view bytes);
// A zlib stream: header, the deflate data, the Adler-32 of the bytes.
std::string ZlibCompress(std::string_view data);

}  // namespace zev::render
