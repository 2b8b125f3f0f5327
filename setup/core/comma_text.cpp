/*
 * Writes lists as one delimited line and reads comma lines back into lists. DelimitedText quotes
 * only the items that need it. SplitCommaText walks the text with one shared position, taking
 * quoted items through TakeQuoted and unquoted ones up to a blank or a comma.
 */
#include "setup/core/comma_text.h"

namespace zev {
namespace {

constexpr char kQuote = '"';
constexpr char kDelimiter = ',';

// NUL is excluded here, but SplitCommaText has already cut the text at its first NUL.
bool IsBlank(char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; }

bool NeedsQuotes(std::string_view item, char delimiter) {
  for (char c : item)
    if (static_cast<unsigned char>(c) <= ' ' || c == kQuote || c == delimiter) return true;
  return false;
}

std::string Quoted(std::string_view item) {
  std::string quoted(1, kQuote);
  for (char c : item) {
    quoted += c;
    // An inner quote is doubled. For example, say "hi" is written as "say ""hi""".
    if (c == kQuote) quoted += kQuote;
  }
  quoted += kQuote;
  return quoted;
}

// A quoted item starting at `at` (its opening quote); `at` ends after the closing quote.
std::string TakeQuoted(std::string_view text, std::size_t& at) {
  std::string item;
  ++at;
  while (at < text.size()) {
    char c = text[at++];
    if (c != kQuote) {
      item += c;
    } else if (at < text.size() && text[at] == kQuote) {
      item += kQuote;
      ++at;
    } else {
      break;
    }
  }
  return item;
}

}  // namespace

std::string DelimitedText(const std::vector<std::string>& items, char delimiter) {
  // Without this, a single empty item would be written as nothing, and that would read back as no
  // items at all. In longer lists, empty items stay unquoted: {"a", ""} gives "a,", which reads
  // back as two items.
  if (items.size() == 1 && items.front().empty()) return std::string(2, kQuote);
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) text += delimiter;
    text += NeedsQuotes(items[i], delimiter) ? Quoted(items[i]) : items[i];
  }
  return text;
}

std::string CommaText(const std::vector<std::string>& items) { return DelimitedText(items, kDelimiter); }

std::vector<std::string> SplitCommaText(std::string_view text) {
  // A NUL ends the text, as it ends the strings this format comes from.
  text = text.substr(0, text.find('\0'));
  std::vector<std::string> items;
  std::size_t at = 0;
  auto skipBlanks = [&] {
    while (at < text.size() && IsBlank(text[at])) ++at;
  };
  skipBlanks();
  while (at < text.size()) {
    if (text[at] == kQuote) {
      // Text that directly follows a closing quote, with no comma in between, becomes a separate
      // item. For example, "a"b,c reads as a, b and c.
      items.push_back(TakeQuoted(text, at));
    } else {
      std::size_t start = at;
      while (at < text.size() && !IsBlank(text[at]) && text[at] != kDelimiter) ++at;
      items.emplace_back(text.substr(start, at - start));
    }
    skipBlanks();
    if (at < text.size() && text[at] == kDelimiter) {
      // The comma ends the text, so the empty last item it separates is added here. A comma
      // between two items adds nothing at this point.
      if (at + 1 == text.size()) items.emplace_back();
      ++at;
      skipBlanks();
    }
  }
  return items;
}

}  // namespace zev
