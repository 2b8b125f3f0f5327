#pragma once
// Where a setup program's own image ends and the script appended to it begins.
#include <cstdint>
#include <optional>
#include <span>

#include "setup/platform/libraries.h"

namespace zev {

// The size of a program image as its headers describe it: the end of the section whose raw
// data ends last. Whatever the file holds beyond that is appended payload. Nothing when the
// headers are cut short or do not describe an image.
std::optional<std::uint32_t> StubSizeFromHeaders(std::span<const std::byte> headers);

// The stub size of a loaded module.
std::optional<std::uint32_t> GetStubSize(platform::LoadedModule& module);

}  // namespace zev
