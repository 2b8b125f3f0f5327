/*
 * Cuts texts in two and replaces parts of them for the string commands. SplitText sends modes 0
 * and 1 to AtDelimiter and modes 2 and 3 to AtCount, then trims each part if asked.
 * Case-insensitive searches run on folded copies, but every cut and every copied piece comes from
 * the text as written, so the results keep their original case.
 */
#include "setup/commands/text_parts.h"

#include <algorithm>

#include "setup/core/ansi_case.h"
#include "setup/engine/variables.h"

namespace zev {

namespace {

// Covers NUL and every control byte as well as the space.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Searches run on copies folded to one case: the code page maps byte to byte, so positions in
// the folded text are positions in the text as written.
struct Search {
  std::string text;
  std::string delimiter;
};

Search Folded(std::string_view text, std::string_view delimiter, bool ignoreCase) {
  if (!ignoreCase) return {std::string(text), std::string(delimiter)};
  return {AnsiLowerCase(text), AnsiLowerCase(delimiter)};
}

TextParts Cut(std::string_view text, std::size_t leftLength, std::size_t rightStart) {
  return {std::string(text.substr(0, leftLength)), std::string(text.substr(rightStart))};
}

TextParts AtDelimiter(std::string_view text, std::string_view delimiter, const SplitOptions& options) {
  const bool last = static_cast<SplitMode>(options.mode) == SplitMode::AtLast;
  if (!delimiter.empty()) {
    const Search search = Folded(text, delimiter, options.ignoreCase);
    const std::size_t at = last ? search.text.rfind(search.delimiter) : search.text.find(search.delimiter);
    // The folded delimiter has the same length as the given one, so the cut skips exactly the
    // matched bytes of the original text.
    if (at != std::string::npos) return Cut(text, at, at + delimiter.size());
  }
  // Not found: the whole text is the part that would have come before the first occurrence or
  // after the last one.
  return last ? TextParts{{}, std::string(text)} : TextParts{std::string(text), {}};
}

TextParts AtCount(std::string_view text, std::string_view countText, SplitMode mode) {
  const auto count = TextToInt32(countText);
  // A count that is not a number gives two empty parts, and no trimming follows.
  if (!count) return {};
  // A negative count counts as none.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(*count, 0)), text.size());
  // For "abcdef" with count 2: "ab" and "cdef".
  if (mode == SplitMode::AfterCount) return Cut(text, n, n);
  if (*count >= 0 && static_cast<std::size_t>(*count) == text.size()) return {};
  // For "abcdef" with count 2: "abcd" and "ef". A count larger than the text clamps n to the whole
  // length, giving "" and the whole text. A negative count gives the whole text and "".
  return Cut(text, text.size() - n, text.size() - n);
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

TextParts SplitText(std::string_view text, std::string_view delimiterOrCount, const SplitOptions& options) {
  TextParts parts;
  switch (static_cast<SplitMode>(options.mode)) {
    case SplitMode::AtFirst:
    case SplitMode::AtLast: parts = AtDelimiter(text, delimiterOrCount, options); break;
    case SplitMode::AfterCount:
    case SplitMode::BeforeCount:
      parts = AtCount(text, delimiterOrCount, static_cast<SplitMode>(options.mode));
      break;
    // An unknown mode returns at once, so trimming never applies to it.
    default: return {};
  }
  if (options.trim) parts = {std::string(TrimBlanks(parts.left)), std::string(TrimBlanks(parts.right))};
  return parts;
}

std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement,
                        bool ignoreCase, bool all) {
  if (find.empty()) return std::string(text);
  const Search search = Folded(text, find, ignoreCase);
  std::string result;
  std::size_t from = 0;
  // Each search restarts after the previous match, so matches never overlap, and the inserted
  // replacement is never searched again. For example, "aaa" with "aa" replaced by "X" gives "Xa".
  for (std::size_t at = search.text.find(search.delimiter); at != std::string::npos;
       at = search.text.find(search.delimiter, from)) {
    result.append(text.substr(from, at - from)).append(replacement);
    from = at + find.size();
    // Only the first occurrence is replaced when `all` is false.
    if (!all) break;
  }
  return result.append(text.substr(from));
}

}  // namespace zev
