#pragma once
#include <memory>
#include <optional>
#include <string>

#include "setup/platform/file_system.h"
#include "setup/platform/text_line_reader.h"

namespace zev {

// The one text file "Read from Text File" keeps open between commands, with its read position.
// Paths are the same when they are equal lower-cased.
class OpenTextFile {
 public:
  // The open reader of the path; opens it (closing any other file) when it is not the open one.
  // Nothing when the file cannot be opened; then no file is open.
  platform::TextLineReader* ReaderFor(platform::FileSystem& files, const std::string& path);
  // Closes the file when it is the path's, so its next read starts at the first line again.
  void CloseIfOpen(const std::string& path);
  void Close();

 private:
  bool IsOpen(const std::string& path) const;

  std::string lowerPath_;
  std::optional<platform::TextLineReader> reader_;
};

}  // namespace zev
