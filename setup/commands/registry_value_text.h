#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "setup/platform/registry.h"

namespace zev {

// The status words of "Check Registry", exactly as scripts compare them.
inline constexpr std::string_view kNoKey = "NO$KEY";
inline constexpr std::string_view kNoValue = "NO$VALUE";
inline constexpr std::string_view kUnknownType = "UNKNOWN$TYPE";
inline constexpr std::string_view kBinaryValue = "BINARY$VALUE";
inline constexpr std::string_view kReadError = "READ$ERROR";

// The root of a script's root index 0-4; nothing for any other index.
std::optional<platform::RegistryRoot> RegistryRootOf(int index);

// A value as "Check Registry" gives it: strings as stored (never expanded), a DWORD as signed
// decimal, a status word for anything else.
std::string CheckedRegistryValue(platform::Registry& registry, const platform::RegistryKey& key,
                                 const std::string& name);

// True for each of the five status words.
bool IsRegistryStatusWord(std::string_view text);

}  // namespace zev
