/*
 * Turns the platform's version record into what scripts test. SetupVersion moves a 98 with a late
 * build to minor 11, and OsLevelName looks that pair up in its family's table, so OsLevelName
 * needs the adjusted version to find "98SE". VersionAtLeast and ServicePackNumber stand alone.
 */
#include "setup/commands/os_level.h"

#include <span>

namespace zev {
namespace {

constexpr int kLast98FirstEditionBuild = 2221;

struct NamedVersion {
  int major;
  int minor;
  const char* name;
};

constexpr NamedVersion kNtNames[] = {{4, 0, "NT4"}, {5, 0, "2000"}, {5, 1, "XP"}, {5, 2, "2003"}, {6, 0, "VISTA"}};
constexpr NamedVersion k9xNames[] = {{4, 0, "95"}, {4, 10, "98"}, {4, 11, "98SE"}, {4, 90, "ME"}};

}  // namespace

platform::OsVersion SetupVersion(const platform::OsVersion& version) {
  platform::OsVersion result = version;
  const bool windows98 = !version.ntFamily && version.major == 4 && version.minor == 10;
  if (windows98 && version.build > kLast98FirstEditionBuild) result.minor = 11;
  return result;
}

bool VersionAtLeast(const platform::OsVersion& version, int major, int minor) {
  return version.major > major || (version.major == major && version.minor >= minor);
}

int ServicePackNumber(std::string_view servicePack) {
  // Counting down lets 10 win over the "1" inside its own text: "SP10" matches 10 before the loop
  // reaches 1.
  for (int n = 10; n >= 1; --n)
    if (servicePack.find(std::to_string(n)) != std::string_view::npos) return n;
  return 0;
}

std::string OsLevelName(const platform::OsVersion& version) {
  // Only the table of the version's own family is searched, so NT 4.0 gives "NT4" and never "95".
  for (const NamedVersion& named : version.ntFamily ? std::span<const NamedVersion>(kNtNames) : std::span<const NamedVersion>(k9xNames))
    if (named.major == version.major && named.minor == version.minor) return named.name;
  return "UNKNOWN";
}

}  // namespace zev
