/*
 * Keeps at most one text reader open across commands, keyed by the lower-cased path. Asking for a
 * different path closes the current reader first.
 */
#include "setup/engine/open_text_file.h"

#include "setup/core/ansi_case.h"
#include "setup/platform/error.h"

namespace zev {

bool OpenTextFile::IsOpen(const std::string& path) const {
  // Close clears both the reader and the path, so an empty reader never matches.
  return reader_ && lowerPath_ == AnsiLowerCase(path);
}

platform::TextLineReader* OpenTextFile::ReaderFor(platform::FileSystem& files, const std::string& path) {
  if (IsOpen(path)) return &*reader_;
  // The old reader is closed before opening, so a failed open leaves no reader and no path.
  Close();
  try {
    reader_.emplace(files.OpenForReading(path));
  } catch (const Error&) {
    return nullptr;
  }
  // The path is recorded only after the open succeeded.
  lowerPath_ = AnsiLowerCase(path);
  return &*reader_;
}

void OpenTextFile::CloseIfOpen(const std::string& path) {
  if (IsOpen(path)) Close();
}

void OpenTextFile::Close() {
  reader_.reset();
  lowerPath_.clear();
}

}  // namespace zev
