#pragma once
// "Delete Files Recursive": a mask's matching files anywhere below its folder, and every
// sub-folder that ends up empty, removed at once.
#include <optional>
#include <string>

#include "setup/platform/file_system.h"

namespace zev {

// Why a mask must not be deleted: it is empty, names no folder, or its folder is the root of a
// drive or share (a variable that expanded to nothing gives "\*.*" or "C:\*.*"). Nothing for a
// mask that may be.
std::optional<std::string> RefusalOfDeleteMask(const std::string& mask);

// Deletes pass by pass until a pass removes nothing: files (made writable first) from the
// deepest up, then the emptied sub-folders. The mask's own folder stays; what cannot be
// deleted stays and the rest goes on; junctions are removed as links, never entered.
void DeleteRecursive(platform::FileSystem& files, const std::string& mask);

}  // namespace zev
