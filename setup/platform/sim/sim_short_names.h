#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zev::sim {

// Short (8.3) names as NTFS makes them, simplified: a name that already fits 8.3 (one to eight
// characters, at most one period followed by one to three, no blank, only plain printable ASCII
// allowed in DOS names) has no other name. Any other name gets one: leading periods dropped,
// blanks and other periods removed, bytes DOS names cannot hold made "_", upper-cased; the first
// six characters of what comes before the last period, "~N", and the first three of the
// extension. N counts the folder's entries with the same stem in listing order (Windows numbers
// them by creation and switches to a hash after ~4; the simulated disk does neither).
bool FitsShortName(std::string_view name);

// The short name of entries[index] among the folder's entries, as listed.
std::string ShortNameOf(const std::vector<std::string>& entries, std::size_t index);

}  // namespace zev::sim
