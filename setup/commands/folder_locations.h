#pragma once
#include <string>

#include "setup/commands/system_sources.h"

namespace zev {

// The folder of "Get Folder Location" for a folder index (0 to 27): the user's, or with
// allUsers the one shared by all users where there is one; with a trailing backslash. Empty
// when the system has no such folder, and for an index outside the table.
std::string FolderLocation(SystemSources& sources, int index, bool allUsers);

}  // namespace zev
