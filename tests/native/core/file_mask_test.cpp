/*
 * Tests MatchesFileMask on a table of names and masks. Matching ignores letter case, and * and ?
 * are wildcards. A mask ending in *. matches only names without an extension, and an empty mask
 * matches nothing.
 */
#include "setup/core/file_mask.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

TEST(FileMaskTest, MatchesAsTheWindowsFileSearchDoes) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  } cases[] = {
      {"readme.txt", "*.txt", true},
      {"README.TXT", "*.txt", true},
      {"readme.txt.bak", "*.txt", false},
      {"readme", "*.*", true},
      {"readme", "read*.*", true},
      {"readme.txt", "*.", false},
      {"readme", "*.", true},
      {"a.txt", "?.txt", true},
      {"ab.txt", "?.txt", false},
      {"setup.exe", "s*p.e?e", true},
      {"setup.exe", "setup.exe", true},
      {"setup.exe", "", false},
      {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*c", false},
  };
  // readme matches *.* and read*.*, so a mask's dot may match the end of a name that has none.
  // readme.txt.bak fails *.txt because the mask must cover the whole name.
  for (const Case& c : cases) EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

}  // namespace
}  // namespace zev
