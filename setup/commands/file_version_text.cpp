/*
 * Turns dotted version text into four numbers, and a file's version into four-number text, both
 * through the same four-element array.
 */
#include "setup/commands/file_version_text.h"

#include <limits>

namespace zev {

VersionNumbers ParseVersionText(std::string_view text) {
  VersionNumbers numbers{};
  std::size_t part = 0;
  bool inDigits = true;
  for (char c : text) {
    if (c == '.') {
      // A fifth part is ignored: "1.2.3.4.5" stops at the fourth dot.
      if (++part == numbers.size()) break;
      inDigits = true;
    } else if (inDigits && c >= '0' && c <= '9') {
      std::uint64_t next = std::uint64_t{numbers[part]} * 10 + static_cast<std::uint64_t>(c - '0');
      // Working in 64 bits lets each new digit be checked before clamping, so "99999999999" stays
      // at 4294967295.
      numbers[part] = next > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                                       : static_cast<std::uint32_t>(next);
    } else {
      // A non-digit ends this part's digits until the next dot: "12a3.4" gives 12 and 4.
      inDigits = false;
    }
  }
  return numbers;
}

VersionNumbers NumbersOf(const std::optional<platform::FileVersion>& version) {
  if (!version) return {};
  return {version->major, version->minor, version->build, version->revision};
}

std::string VersionText(const std::optional<platform::FileVersion>& version) {
  const VersionNumbers n = NumbersOf(version);
  return std::to_string(n[0]) + "." + std::to_string(n[1]) + "." + std::to_string(n[2]) + "." + std::to_string(n[3]);
}

}  // namespace zev
