#pragma once
// CRC-32 of ISO 3309, as zip files, PNG chunks and the form dump's binary values use it.
#include <cstdint>
#include <string_view>

namespace zev {

// `crc` continues an earlier one over more bytes; 0 to start.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

}  // namespace zev
