#pragma once
// Deleting what is still in use when the engine cache is removed: the system does it at the
// next start.
#include <string>
#include <string_view>

#include "setup/platform/platform.h"

namespace zev::install {

// WININIT.INI's text with "NUL=" + shortPath added at the end of its [Rename] section, which is
// appended when the file has none. Windows 9x carries out such entries when it next starts;
// several may name "NUL", so the file is edited as text rather than as key and value.
std::string WithDeletionEntry(std::string_view wininitText, std::string_view shortPath);

// Asks for a file or an empty folder to be deleted at the next restart: through the system's
// pending list on the NT family, through WININIT.INI in the Windows folder (with the short
// path, all that Windows 9x reads there) otherwise. False when the system or the file refuses.
bool DeleteAtRestart(platform::Platform& platform, const std::string& path);

}  // namespace zev::install
