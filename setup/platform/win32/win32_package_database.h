#pragma once
#include <memory>
#include <string>

#include "setup/platform/installer.h"

namespace zev::win32 {

// The package opened in direct mode through msi.dll; nothing when it cannot be opened or
// msi.dll lacks a function the database needs. The object keeps msi.dll loaded.
std::unique_ptr<platform::PackageDatabase> OpenPackageDatabase(const std::string& path);

}  // namespace zev::win32
