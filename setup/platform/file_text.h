#pragma once
#include <string>
#include <string_view>

#include "setup/platform/file_system.h"

namespace zev::platform {

// The whole file as bytes; Error when it cannot be opened.
std::string ReadWholeFile(FileSystem& files, const std::string& path);

// Creates or replaces the file with the bytes; false when it cannot be written.
bool WriteWholeFile(FileSystem& files, const std::string& path, std::string_view bytes);

// Writes the bytes to a file beside the path and only then moves it over the path, so a failed
// write leaves the old file as it was; false (and nothing left behind) when either step fails.
bool ReplaceWholeFile(FileSystem& files, const std::string& path, std::string_view bytes);

}  // namespace zev::platform
