#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "setup/platform/file_system.h"
#include "setup/core/stub_size.h"
#include "setup/platform/libraries.h"

namespace zev {

// Copies what follows the first stubSize bytes of filePath to outputPath. With stubSize 0 the
// module's own image size is used. Returns false, writing nothing, when nothing is appended.
// Throws zev::Error when the file cannot be read or the output cannot be written.
bool CopyAppendedData(platform::FileSystem& files, const std::string& filePath,
                      platform::LoadedModule& module, const std::string& outputPath,
                      std::uint32_t stubSize = 0);

}  // namespace zev
