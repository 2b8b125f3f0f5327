/*
 * Splits an InputFile's bytes into lines through a 4096-byte buffer refilled on demand: Peek
 * refills when the read position passes the buffer's end, ReadLine consumes bytes up to a line
 * break, and AtEnd and RemainingLines ask Peek whether any byte is left.
 */
#include "setup/platform/text_line_reader.h"

namespace zev::platform {
namespace {

constexpr std::size_t kBlockSize = 4096;
constexpr int kNone = -1;

}  // namespace

TextLineReader::TextLineReader(std::unique_ptr<InputFile> file) : file_(std::move(file)) {}

bool TextLineReader::Fill() {
  buffer_.resize(kBlockSize);
  buffer_.resize(file_->Read(buffer_.data(), buffer_.size()));
  at_ = 0;
  return !buffer_.empty();
}

int TextLineReader::Peek() {
  if (at_ >= buffer_.size() && !Fill()) return kNone;
  // Cast through unsigned char so bytes above 127 stay positive and never equal kNone.
  return static_cast<unsigned char>(buffer_[at_]);
}

bool TextLineReader::AtEnd() { return Peek() == kNone; }

std::string TextLineReader::ReadLine() {
  std::string line;
  for (int c = Peek(); c != kNone; c = Peek()) {
    ++at_;
    if (c == '\n') break;
    if (c == '\r') {
      // A CR followed by LF, even across a buffer refill, counts as one line break.
      if (Peek() == '\n') ++at_;
      break;
    }
    line += static_cast<char>(c);
  }
  return line;
}

std::vector<std::string> TextLineReader::RemainingLines() {
  std::vector<std::string> lines;
  while (!AtEnd()) lines.push_back(ReadLine());
  return lines;
}

}  // namespace zev::platform
