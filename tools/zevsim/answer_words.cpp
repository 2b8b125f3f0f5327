/*
 * Translates the words of the answer list: box button names to and from Answer values, page
 * answers into a PageAnswer, and button captions into the word a user would type. Each table is
 * searched in order and the first match wins.
 */
#include "tools/zevsim/answer_words.h"

#include <array>
#include <utility>

namespace zevsim {
namespace {

using zev::platform::Answer;

constexpr std::array<std::pair<std::string_view, Answer>, 7> kBoxWords = {{
    {"ok", Answer::Ok},
    {"cancel", Answer::Cancel},
    {"abort", Answer::Abort},
    {"retry", Answer::Retry},
    {"ignore", Answer::Ignore},
    {"yes", Answer::Yes},
    {"no", Answer::No},
}};

constexpr std::array<std::pair<std::string_view, int>, 3> kRoles = {{{"next", 1}, {"back", 2}, {"cancel", 3}}};

// Prefixes are tried in this order. radio: is a plain click on the named control.
constexpr std::array<std::pair<std::string_view, PageAnswer::Kind>, 5> kControlActions = {{
    {"check:", PageAnswer::Kind::Check},
    {"uncheck:", PageAnswer::Kind::Uncheck},
    {"click:", PageAnswer::Kind::Click},
    {"radio:", PageAnswer::Kind::Click},
    {"type:", PageAnswer::Kind::Type},
}};

// A caption answer must be non-empty and made only of lower-case letters and digits, so Next or a
// word with a blank is no page answer.
bool IsCaptionWord(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<Answer> BoxAnswerNamed(std::string_view word) {
  for (const auto& [name, answer] : kBoxWords)
    if (name == word) return answer;
  return std::nullopt;
}

std::string BoxAnswerName(Answer answer) {
  for (const auto& [name, known] : kBoxWords)
    if (known == answer) return std::string(name);
  // An Answer outside the table, such as None, prints as none.
  return "none";
}

std::optional<PageAnswer> ParsePageAnswer(const std::string& answer) {
  // Role words are checked first, so next always means the button tagged 1, never a caption.
  for (const auto& [word, tag] : kRoles)
    if (answer == word) return PageAnswer{.kind = PageAnswer::Kind::Role, .tag = tag};
  for (const auto& [prefix, kind] : kControlActions) {
    if (!answer.starts_with(prefix)) continue;
    std::string name = answer.substr(prefix.size());
    std::string text;
    if (kind == PageAnswer::Kind::Type) {
      // Splits at the first equals sign, so type:Name=a=b types a=b into Name.
      const std::size_t equals = name.find('=');
      if (equals == std::string::npos) return std::nullopt;
      text = name.substr(equals + 1);
      name.resize(equals);
    }
    if (name.empty()) return std::nullopt;
    return PageAnswer{.kind = kind, .name = name, .text = text};
  }
  if (IsCaptionWord(answer)) return PageAnswer{.kind = PageAnswer::Kind::Caption, .name = answer};
  return std::nullopt;
}

std::string ShownCaption(std::string_view caption) {
  std::string shown;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      shown += caption[i];
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      shown += '&';
      ++i;
    }
  }
  return shown;
}

std::string CaptionWord(std::string_view caption) {
  std::string word;
  for (char c : ShownCaption(caption))
    if (c != '<' && c != '>') word += Lower(c);
  // Trims blanks only after the arrows are removed, so < Back becomes back.
  const auto first = word.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return word.substr(first, word.find_last_not_of(' ') - first + 1);
}

}  // namespace zevsim
