#pragma once
#include <memory>
#include <string>
#include <vector>

#include "setup/platform/file_system.h"

namespace zev::platform {

// Reads a text file line by line, as Windows programs of the engine's time do: a line ends at
// CR LF, at LF alone or at CR alone, and a last line without a line break is still a line.
class TextLineReader {
 public:
  explicit TextLineReader(std::unique_ptr<InputFile> file);

  // Nothing is left to read: also right after the last line, with or without its line break.
  bool AtEnd();
  // The next line without its line break; empty at the end.
  std::string ReadLine();
  // Every line not read yet.
  std::vector<std::string> RemainingLines();

 private:
  // Reads the next block into the buffer; false at the end of the file.
  bool Fill();
  // The byte at the read position, reading on when the buffer is used up; none at the end.
  int Peek();

  std::unique_ptr<InputFile> file_;
  std::string buffer_;
  std::size_t at_ = 0;
};

}  // namespace zev::platform
