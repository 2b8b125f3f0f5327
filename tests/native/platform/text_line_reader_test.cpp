/*
 * Tests a line reader over an InputFile. A fake file hands out its bytes a few at a time so that
 * lines and CR LF pairs split across reads. The checks cover CR LF, LF and CR as line breaks, an
 * optional break after the last line, embedded NUL and high bytes, when AtEnd turns true, and a CR
 * LF split exactly at a 4096-byte read block.
 */
#include "setup/platform/text_line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace zev::platform {
namespace {

// The bytes of a file, handed out a few at a time so lines and line breaks straddle reads.
class BytesFile final : public InputFile {
 public:
  BytesFile(std::string bytes, std::size_t chunk) : bytes_(std::move(bytes)), chunk_(chunk) {}
  std::uint64_t Size() override { return bytes_.size(); }
  void Seek(std::uint64_t offset) override { at_ = static_cast<std::size_t>(offset); }
  std::size_t Read(void* buffer, std::size_t count) override {
    // Each read returns the smallest of the requested count, the chunk size and the bytes left, so
    // a read at the end returns 0.
    const std::size_t n = std::min({count, chunk_, bytes_.size() - at_});
    std::memcpy(buffer, bytes_.data() + at_, n);
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t at_ = 0;
};

std::string Lines(const std::string& bytes, std::size_t chunk) {
  TextLineReader reader(std::make_unique<BytesFile>(bytes, chunk));
  std::string seen;
  // Each line is wrapped in brackets so that empty lines show up in the result.
  for (const std::string& line : reader.RemainingLines()) seen += "[" + line + "]";
  return seen;
}

TEST(TextLineReaderTest, LinesEndAtCrLfLfOrCrAndALastLineNeedsNoBreak) {
  const struct {
    std::string bytes;
    std::string lines;
  } cases[] = {
      {"", ""},
      {"a\r\nb\r\nc\r\n", "[a][b][c]"},
      {"a\nb\nc", "[a][b][c]"},
      {"a\rb\rc\r", "[a][b][c]"},
      {"a\r\n\r\nb", "[a][][b]"},
      {"a\n\rb", "[a][][b]"},
      {"\r\n", "[]"},
      {"\r\r", "[][]"},
      {"one line", "[one line]"},
      {std::string("a\0b\n", 4), std::string("[a\0b]", 5)},
      {"tab\there \xE9\r\n", "[tab\there \xE9]"},
  };
  for (const auto& c : cases) {
    // Chunks of 1 and 2 split every CR LF pair across reads, while 4096 reads each case in a
    // single read.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{4096}}) {
      SCOPED_TRACE(::testing::Message() << "chunk " << chunk << ": " << ::testing::PrintToString(c.bytes));
      EXPECT_EQ(Lines(c.bytes, chunk), c.lines);
    }
  }
}

TEST(TextLineReaderTest, TheEndIsSeenRightAfterTheLastLine) {
  for (const char* bytes : {"a\r\nb\r\n", "a\r\nb", "a\rb\r", "a\nb\n"}) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    TextLineReader reader(std::make_unique<BytesFile>(bytes, 1));
    EXPECT_EQ(reader.ReadLine(), "a");
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_EQ(reader.ReadLine(), "b");
    EXPECT_TRUE(reader.AtEnd());
    // Once the reader has reached the end, further reads return an empty string.
    EXPECT_EQ(reader.ReadLine(), "") << "reading on at the end gives nothing";
  }
}

TEST(TextLineReaderTest, ACrLfAcrossTheReadBlockIsOneBreak) {
  // The 4095 x's plus the CR fill the first 4096-byte read, and the LF arrives in the next read,
  // yet the pair counts as one break.
  const std::string longLine(4095, 'x');
  TextLineReader reader(std::make_unique<BytesFile>(longLine + "\r\nnext", 4096));
  EXPECT_EQ(reader.ReadLine(), longLine);
  EXPECT_EQ(reader.ReadLine(), "next");
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace zev::platform
