/*
 * Matches file names against wildcard masks, comparing ASCII letters without regard to case.
 * MatchesFileMask first handles masks ending in ".*" or "." and hands every other case to Glob,
 * which walks the name and the mask side by side.
 */
#include "setup/core/file_mask.h"

namespace zev {
namespace {

char Folded(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Wildcards over the whole name; linear backtracking on the last star, so a hostile mask costs
// at most length(name) * length(mask).
bool Glob(std::string_view name, std::string_view mask) {
  // On a mismatch after a star, the star takes one more name character and matching resumes just
  // after it. For the name "ab.txt" and the mask "*.txt", the star ends up covering "ab".
  std::size_t n = 0, m = 0;
  std::size_t starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || Folded(mask[m]) == Folded(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // Stars left at the end of the mask match the empty rest, so "abc" matches "abc*".
  return m == mask.size();
}

}  // namespace

bool MatchesFileMask(std::string_view name, std::string_view mask) {
  if (mask.empty() || name.empty()) return false;
  const bool dotless = name.find('.') == std::string_view::npos;
  // For "readme" and "*.*", the stem "*" matches. When the stem does not match, the whole mask is
  // still tried below.
  if (mask.ends_with(".*") && dotless && Glob(name, mask.substr(0, mask.size() - 2))) return true;
  // A mask such as "*." has its trailing dots cut to give "*", and then matches only dotless
  // names. A mask made only of dots skips this and is globbed as written.
  if (mask.ends_with('.') && mask.find_first_not_of('.') != std::string_view::npos) {
    std::string_view stem = mask.substr(0, mask.find_last_not_of('.') + 1);
    return dotless && Glob(name, stem);
  }
  return Glob(name, mask);
}

}  // namespace zev
