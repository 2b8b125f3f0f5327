/*
 * Parses the three statement shapes the simulated package accepts. Tokens splits the text into
 * quoted names, quoted values, upper-cased keywords and punctuation marks; Reader consumes them
 * front to back; one function per statement kind checks the exact order and requires every token
 * used. An unexpected character, an unterminated quote, a missing part or a trailing token gives
 * nullopt.
 */
#include "setup/platform/sim/sim_package_sql.h"

#include <cctype>

#include "setup/platform/text_util.h"

namespace zev::sim {

namespace {

struct Token {
  enum class Kind { Name, Value, Word, Mark };  // `name`, 'value', keyword, ( ) , =
  Kind kind;
  std::string text;
};

// Whitespace is skipped and quoted text is kept verbatim with no escapes. Any character outside
// quotes that is not a letter, a mark or whitespace, such as a digit or '*', rejects the whole
// text. E.g. "select `Value` from `Property`" gives Word SELECT, Name Value, Word FROM, Name
// Property.
std::optional<std::vector<Token>> Tokens(std::string_view sql) {
  std::vector<Token> tokens;
  std::size_t at = 0;
  while (at < sql.size()) {
    const char c = sql[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++at;
    } else if (c == '`' || c == '\'') {
      // The closing quote is the next occurrence of the same quote character.
      const std::size_t end = sql.find(c, at + 1);
      if (end == std::string_view::npos) return std::nullopt;  // unterminated
      tokens.push_back({c == '`' ? Token::Kind::Name : Token::Kind::Value, std::string(sql.substr(at + 1, end - at - 1))});
      at = end + 1;
    } else if (c == '(' || c == ')' || c == ',' || c == '=') {
      tokens.push_back({Token::Kind::Mark, std::string(1, c)});
      ++at;
    } else if (std::isalpha(static_cast<unsigned char>(c))) {
      std::size_t end = at;
      while (end < sql.size() && std::isalpha(static_cast<unsigned char>(sql[end]))) ++end;
      tokens.push_back({Token::Kind::Word, ToUpperAscii(sql.substr(at, end - at))});
      at = end;
    } else {
      return std::nullopt;
    }
  }
  return tokens;
}

// Reads the tokens front to back; every Take fails softly so that a statement of another shape
// simply does not parse.
class Reader {
 public:
  explicit Reader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  // Take treats an empty text as "any text", which is how Name and Value accept whatever is
  // quoted.
  bool Word(std::string_view word) { return Take(Token::Kind::Word, word).has_value(); }
  bool Mark(std::string_view mark) { return Take(Token::Kind::Mark, mark).has_value(); }
  std::optional<std::string> Name() { return Take(Token::Kind::Name, {}); }
  std::optional<std::string> Value() { return Take(Token::Kind::Value, {}); }
  bool AtEnd() const { return next_ == tokens_.size(); }

  // `a` , `b` ... or 'x' , 'y' ... inside parentheses.
  std::optional<std::vector<std::string>> List(bool names) {
    // At least one item is needed: "()" fails because the first Name or Value meets ')'.
    if (!Mark("(")) return std::nullopt;
    std::vector<std::string> items;
    do {
      auto item = names ? Name() : Value();
      if (!item) return std::nullopt;
      items.push_back(*item);
    } while (Mark(","));
    if (!Mark(")")) return std::nullopt;
    return items;
  }

  // `column`='value'
  std::optional<std::pair<std::string, std::string>> Assignment() {
    auto column = Name();
    if (!column || !Mark("=")) return std::nullopt;
    auto value = Value();
    if (!value) return std::nullopt;
    return std::make_pair(*column, *value);
  }

  // [WHERE `k`='w'] and the end of the statement.
  bool OptionalWhereThenEnd(PackageStatement& statement) {
    // WHERE takes exactly one `column`='value'; anything after it, such as AND, fails the AtEnd
    // check.
    if (Word("WHERE")) {
      statement.where = Assignment();
      if (!statement.where) return false;
    }
    return AtEnd();
  }

 private:
  // A mismatch leaves the position unchanged, so a caller can test an optional token such as WHERE
  // and then carry on.
  std::optional<std::string> Take(Token::Kind kind, std::string_view text) {
    if (next_ == tokens_.size()) return std::nullopt;
    const Token& token = tokens_[next_];
    if (token.kind != kind || (!text.empty() && token.text != text)) return std::nullopt;
    ++next_;
    return token.text;
  }

  std::vector<Token> tokens_;
  std::size_t next_ = 0;
};

// The column and value lists must be the same length: two columns with one value is rejected.
std::optional<PackageStatement> Insert(Reader& in) {
  PackageStatement statement{PackageStatement::Kind::Insert, {}, {}, {}, {}};
  auto table = in.Word("INTO") ? in.Name() : std::nullopt;
  if (!table) return std::nullopt;
  statement.table = *table;
  auto columns = in.List(true);
  auto values = columns && in.Word("VALUES") ? in.List(false) : std::nullopt;
  if (!values || values->size() != columns->size() || !in.AtEnd()) return std::nullopt;
  statement.columns = std::move(*columns);
  statement.values = std::move(*values);
  return statement;
}

// Exactly one SET assignment, stored as the statement's only column and value.
std::optional<PackageStatement> Update(Reader& in) {
  PackageStatement statement{PackageStatement::Kind::Update, {}, {}, {}, {}};
  auto table = in.Name();
  auto set = table && in.Word("SET") ? in.Assignment() : std::nullopt;
  if (!set) return std::nullopt;
  statement.table = *table;
  statement.columns = {set->first};
  statement.values = {set->second};
  if (!in.OptionalWhereThenEnd(statement)) return std::nullopt;
  return statement;
}

// Selects a single named column.
std::optional<PackageStatement> Select(Reader& in) {
  PackageStatement statement{PackageStatement::Kind::Select, {}, {}, {}, {}};
  auto column = in.Name();
  auto table = column && in.Word("FROM") ? in.Name() : std::nullopt;
  if (!table) return std::nullopt;
  statement.table = *table;
  statement.columns = {*column};
  if (!in.OptionalWhereThenEnd(statement)) return std::nullopt;
  return statement;
}

}  // namespace

// Dispatches on the first keyword; a text that starts any other way is no statement.
std::optional<PackageStatement> ParsePackageStatement(std::string_view sql) {
  auto tokens = Tokens(sql);
  if (!tokens) return std::nullopt;
  Reader in(std::move(*tokens));
  if (in.Word("INSERT")) return Insert(in);
  if (in.Word("UPDATE")) return Update(in);
  if (in.Word("SELECT")) return Select(in);
  return std::nullopt;
}

}  // namespace zev::sim
