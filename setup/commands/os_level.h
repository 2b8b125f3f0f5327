#pragma once
#include <string>
#include <string_view>

#include "setup/platform/system_info.h"

namespace zev {

// The version scripts reason with: the system's, except that Windows 98 Second Edition (a 98
// with a build above 2221) counts as 4.11, so that it can be told from the first edition.
platform::OsVersion SetupVersion(const platform::OsVersion& version);

// major > M, or major = M and minor >= m.
bool VersionAtLeast(const platform::OsVersion& version, int major, int minor);

// The largest N from 10 down to 1 whose decimal text occurs in the service pack text; 0 when
// none does. "Service Pack 1a" is 1, " A " (98 SE) is 0.
int ServicePackNumber(std::string_view servicePack);

// "95", "98", "98SE", "ME", "NT4", "2000", "XP", "2003", "VISTA", or "UNKNOWN" for any other
// version (Windows 7 included); from a SetupVersion.
std::string OsLevelName(const platform::OsVersion& version);

}  // namespace zev
