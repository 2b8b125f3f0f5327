#pragma once
#include <string>

#include "setup/platform/file_system.h"

namespace zev::platform {

// Removes every file below the folder (given with its trailing backslash), read-only and
// hidden ones included, and every sub-folder; the folder itself stays. What cannot be removed
// (a file in use) stays, with the folders that hold it.
// Junctions are removed as links, never emptied.
void EmptyFolder(FileSystem& files, const std::string& folder);

}  // namespace zev::platform
