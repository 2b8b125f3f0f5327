// The string commands' text work (and the web media password's reading) on any input: no crash, no hang, and results of the shapes the
// commands promise. Input: one byte of options (mode in bits 0-2, trim, ignore case, all), then
// the text, NUL, the delimiter or find text, NUL, the replacement.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "setup/commands/long_path.h"
#include "setup/commands/media_commands.h"
#include "setup/commands/text_parts.h"
#include "setup/core/ansi_case.h"
#include "setup/core/path_parts.h"
#include "support/memory_file_system.h"

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

std::string_view NextField(std::string_view& rest) {
  const std::size_t end = rest.find('\0');
  const std::string_view field = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return field;
}

bool HasBlankEnd(std::string_view part) { return part != zev::TrimBlanks(part); }

void CheckSplit(std::string_view text, std::string_view delimiter, int mode, bool trim, bool ignoreCase) {
  const zev::TextParts parts = zev::SplitText(text, delimiter, {mode, trim, ignoreCase});
  if (trim) {
    Require(!HasBlankEnd(parts.left) && !HasBlankEnd(parts.right));
    // Trimming only takes off what the untrimmed split gave.
    const zev::TextParts untrimmed = zev::SplitText(text, delimiter, {mode, false, ignoreCase});
    Require(untrimmed.left.find(parts.left) != std::string::npos);
    Require(untrimmed.right.find(parts.right) != std::string::npos);
    return;
  }
  if (parts.left.empty() && parts.right.empty()) return;  // also what bad counts and modes give
  Require(text.starts_with(parts.left) && text.ends_with(parts.right));
  const std::size_t cut = text.size() - parts.left.size() - parts.right.size();
  if (mode >= 2 || cut == 0) {
    Require(cut == 0);
    return;
  }
  // The delimiter was cut out, as written in the text.
  Require(mode <= 1 && cut == delimiter.size());
  const std::string_view found = text.substr(parts.left.size(), cut);
  Require(ignoreCase ? zev::AnsiEqualsIgnoreCase(found, delimiter) : found == delimiter);
}

void CheckReplace(std::string_view text, std::string_view find, std::string_view replacement, bool ignoreCase,
                  bool all) {
  const std::string result = zev::ReplaceText(text, find, replacement, ignoreCase, all);
  const bool present = !find.empty() && (ignoreCase ? zev::AnsiLowerCase(text).find(zev::AnsiLowerCase(find))
                                                    : text.find(find)) != std::string::npos;
  if (!present) Require(result == text);
  if (!ignoreCase && find == replacement) Require(result == text);
  const std::size_t matches = find.empty() ? 0 : text.size() / find.size();
  Require(result.size() <= text.size() + matches * replacement.size());
}

void CheckPath(std::string_view path) {
  using zev::ExtractPathPart;
  const std::string name = ExtractPathPart(path, 0);
  const std::string folder = ExtractPathPart(path, 3);
  Require(folder + name == path);
  Require(name.starts_with(ExtractPathPart(path, 1)));
  Require(name.ends_with(ExtractPathPart(path, 2)));
  const std::string parent = ExtractPathPart(path, 4);
  Require(parent.empty() || parent.back() == '\\' || parent.back() == ':');
  const std::string drive = ExtractPathPart(path, 5);
  Require(drive.empty() || (drive.back() == '\\' && path.starts_with(drive.substr(0, drive.size() - 1))));
  Require(ExtractPathPart(path, 6).size() <= path.size());
  Require(ExtractPathPart(path, 7) == path);
  // Nothing to list: the path stays as written.
  zev::testing::MemoryFileSystem files("");
  Require(zev::LongPathForm(files, path) == path);
}

void CheckCase(std::string_view text) {
  const std::string upper = zev::AnsiUpperCase(text);
  const std::string lower = zev::AnsiLowerCase(text);
  Require(upper.size() == text.size() && lower.size() == text.size());
  Require(zev::AnsiEqualsIgnoreCase(upper, lower) && zev::AnsiEqualsIgnoreCase(text, upper));
  Require(zev::AnsiUpperCase(lower) == upper && zev::AnsiLowerCase(upper) == lower);
}

// A stored web media password: half the length when it reads, else nothing.
void CheckPassword(std::string_view stored) {
  const std::optional<std::string> password = zev::UnscrambledPassword(stored);
  Require(!password || password->size() * 2 == stored.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned options = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string_view text = NextField(rest);
  const std::string_view delimiter = NextField(rest);
  const std::string_view replacement = NextField(rest);
  const bool trim = (options & 8) != 0;
  const bool ignoreCase = (options & 16) != 0;
  CheckSplit(text, delimiter, static_cast<int>(options & 7), trim, ignoreCase);
  CheckReplace(text, delimiter, replacement, ignoreCase, (options & 32) != 0);
  CheckPath(text);
  CheckCase(text);
  CheckPassword(text);
  return 0;
}
