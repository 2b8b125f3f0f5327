#pragma once
// Versions as scripts write them ("5.1", "2.0.0.5") and as files carry them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "setup/platform/system_facts.h"

namespace zev {

using VersionNumbers = std::array<std::uint32_t, 4>;

// Up to four dotted decimal numbers; missing parts are 0, a part that is not a number counts
// its leading digits (none: 0), a number beyond 32 bits saturates.
VersionNumbers ParseVersionText(std::string_view text);

// "major.minor.build.revision"; "0.0.0.0" for a file without a version.
std::string VersionText(const std::optional<platform::FileVersion>& version);

VersionNumbers NumbersOf(const std::optional<platform::FileVersion>& version);

}  // namespace zev
