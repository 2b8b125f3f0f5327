/*
 * Finds where a program image ends by reading its section table: the largest end of raw data among
 * all sections. Both functions return nothing rather than read past the header bytes they are
 * given.
 */
#include "setup/core/stub_size.h"

#include <algorithm>

namespace zev {

namespace {

constexpr std::size_t kNewHeaderOffsetField = 60;
constexpr std::size_t kSectionCountField = 2;
// The section table follows the 20-byte file header and the 224-byte optional header of a
// 32-bit image.
constexpr std::size_t kSectionTableOffset = 20 + 224;
constexpr std::size_t kSectionEntrySize = 40;
constexpr std::size_t kRawSizeField = 16;
constexpr std::size_t kRawPointerField = 20;

// Reads a little-endian value of width bytes. The offset is compared first so that size minus
// offset cannot wrap.
std::optional<std::uint32_t> ReadUInt(std::span<const std::byte> bytes, std::size_t offset,
                                      std::size_t width) {
  if (offset > bytes.size() || bytes.size() - offset < width) return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i)
    value |= std::to_integer<std::uint32_t>(bytes[offset + i]) << (8 * i);
  return value;
}

}  // namespace

std::optional<std::uint32_t> StubSizeFromHeaders(std::span<const std::byte> headers) {
  auto signature = ReadUInt(headers, kNewHeaderOffsetField, 4);
  if (!signature) return std::nullopt;
  // The value read is an offset. Four bytes past it, after the signature, the file header begins.
  std::size_t fileHeader = std::size_t{*signature} + 4;
  auto sections = ReadUInt(headers, fileHeader + kSectionCountField, 2);
  if (!sections) return std::nullopt;
  std::uint64_t largest = 0;
  // Each section entry must lie inside the given bytes; an entry that is cut off gives nothing
  // rather than a partial size. A section at raw offset 0x400 holding 0x200 bytes ends at 0x600.
  for (std::uint32_t i = 0; i < *sections; ++i) {
    std::size_t entry = fileHeader + kSectionTableOffset + i * kSectionEntrySize;
    auto rawSize = ReadUInt(headers, entry + kRawSizeField, 4);
    auto rawPointer = ReadUInt(headers, entry + kRawPointerField, 4);
    if (!rawSize || !rawPointer) return std::nullopt;
    largest = std::max<std::uint64_t>(largest, std::uint64_t{*rawPointer} + *rawSize);
  }
  // Pointer plus size of two 32-bit fields can exceed 32 bits, which is why the sum is kept in 64
  // bits and checked here.
  if (largest > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(largest);
}

std::optional<std::uint32_t> GetStubSize(platform::LoadedModule& module) {
  return StubSizeFromHeaders(module.MappedHeaders());
}

}  // namespace zev
