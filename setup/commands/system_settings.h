#pragma once
#include <string>

#include "setup/commands/system_sources.h"

namespace zev {

// The answer of "Get System Settings" for a setting index: "TRUE"/"FALSE", a number or a name.
// An index outside 0 to 75 gives an empty text.
std::string SystemSetting(SystemSources& sources, int index);

}  // namespace zev
