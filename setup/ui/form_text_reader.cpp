/*
 * Parses the text form of a form file into a FormFile tree of objects, their properties and typed
 * values. One TextReader walks the bytes with a position and a line counter. Read takes the root
 * keyword and ReadObjectBody reads an object's header, then its properties, then its nested
 * objects, recursing for each child. ReadValue picks a reader from the value's first character and
 * recurses for lists and collection items. Each error throws Error naming the file and current
 * line, and a leading UTF-8 byte-order mark switches name and string decoding from one unit per
 * byte to UTF-8.
 */
#include "setup/ui/form_text_reader.h"

#include <charconv>

#include "setup/platform/error.h"
#include "setup/ui/form_strings.h"

namespace zev::ui {
namespace {

bool IsNameByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '_' || byte >= 0x80;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only ASCII letters are folded, so keyword matching does not depend on the file's code page.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

class TextReader {
 public:
  TextReader(std::string_view bytes, const std::string& fileName)
      : text_(bytes), fileName_(fileName) {
    // The mark is dropped so position 0 is the first real character; without it every byte later
    // becomes one code unit.
    if (text_.starts_with("\xEF\xBB\xBF")) {
      text_.remove_prefix(3);
      utf8_ = true;
    }
  }

  FormFile Read() {
    SkipSpace();
    const std::string_view keyword = Word();
    FormFile file;
    if (!ObjectKind(keyword, file.root.kind)) Fail("expected 'object', 'inherited' or 'inline'");
    ReadObjectBody(file.root, 1);
    SkipSpace();
    if (pos_ != text_.size()) Fail("text after the root object's 'end'");
    return file;
  }

 private:
  [[noreturn]] void Fail(const std::string& message) const {
    // line_ starts at 1 and only SkipSpace advances it; every rewind of pos_ also restores line_
    // or stays within the line, so messages name the right line.
    throw Error(fileName_ + ":" + std::to_string(line_) + ": " + message);
  }

  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
  bool AtEnd() const { return pos_ >= text_.size(); }

  void SkipBlanks() {  // within the line
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r')) ++pos_;
  }
  void SkipSpace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n')) {
      if (Peek() == '\n') ++line_;
      ++pos_;
    }
  }

  void Expect(char c, const char* what) {
    SkipSpace();
    if (Peek() != c) Fail(std::string("expected ") + what);
    ++pos_;
  }

  // A run of name bytes; empty when none.
  std::string_view Word() {
    const std::size_t start = pos_;
    while (!AtEnd() && IsNameByte(Peek())) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  // A name with dots (Font.Name, Form1.Menu1) decoded to code units.
  std::u16string DottedName(const char* what) {
    SkipSpace();
    const std::size_t start = pos_;
    while (!AtEnd() && (IsNameByte(Peek()) || (Peek() == '.' && pos_ > start))) ++pos_;
    if (pos_ == start) Fail(std::string("expected ") + what);
    return Decode(text_.substr(start, pos_ - start));
  }

  std::u16string Decode(std::string_view bytes) const {
    if (!utf8_) return BytesToUtf16(bytes);
    auto decoded = Utf8ToUtf16(bytes);
    if (!decoded) Fail("bytes that are not UTF-8 in a UTF-8 file");
    return *decoded;
  }

  static bool ObjectKind(std::string_view word, FormObject::Kind& kind) {
    if (EqualsIgnoringCase(word, "object")) kind = FormObject::Kind::Object;
    else if (EqualsIgnoringCase(word, "inherited")) kind = FormObject::Kind::Inherited;
    else if (EqualsIgnoringCase(word, "inline")) kind = FormObject::Kind::Inline;
    else return false;
    return true;
  }

  void CheckDepth(int depth) const {
    // The root object is depth 1; each nested object, property value and list element adds one, so
    // deep lists and deep objects hit the same limit.
    if (depth > kMaxFormNesting) Fail("nested deeper than " + std::to_string(kMaxFormNesting));
  }

  // After the keyword: [Name:] TClass [N], properties, children, end.
  void ReadObjectBody(FormObject& object, int depth) {
    CheckDepth(depth);
    object.line = line_;
    std::u16string first = DottedName("a class name");
    SkipBlanks();
    // SkipBlanks stays within the line, so the colon must follow the first name on the same line;
    // otherwise that name is the class name and the object has none.
    if (Peek() == ':') {
      ++pos_;
      object.name = std::move(first);
      object.className = DottedName("a class name");
    } else {
      object.className = std::move(first);
    }
    SkipBlanks();
    if (Peek() == '[') {
      ++pos_;
      SkipSpace();
      object.position = ReadInteger();
      Expect(']', "']' after the child position");
    }
    while (true) {
      SkipSpace();
      if (AtEnd()) Fail("file ends inside an object (missing 'end')");
      const std::size_t start = pos_;
      const int startLine = line_;
      const std::string_view word = Word();
      if (EqualsIgnoringCase(word, "end")) return;
      FormObject::Kind kind;
      SkipBlanks();
      // A keyword followed by '=' or '.' is a property such as Inline = True, not a nested object;
      // kind is read only when ObjectKind succeeded.
      if (ObjectKind(word, kind) && Peek() != '=' && Peek() != '.') {
        FormObject& child = object.children.emplace_back();
        child.kind = kind;
        ReadObjectBody(child, depth + 1);
        continue;
      }
      // The word is rewound with its line so ReadProperty reads it again as the property name.
      pos_ = start;
      line_ = startLine;
      // All properties must come before the first child object; a property after one is refused.
      if (!object.children.empty()) Fail("a property after a child object");
      object.properties.push_back(ReadProperty(depth));
    }
  }

  FormProperty ReadProperty(int depth) {
    FormProperty property;
    property.name = DottedName("a property name");
    Expect('=', "'=' after the property name");
    property.value = ReadValue(depth + 1);
    return property;
  }

  FormValue ReadValue(int depth) {
    CheckDepth(depth);
    SkipSpace();
    FormValue value;
    const char c = Peek();
    // The first character picks the value's type: a quote or # a string, a sign, $ or digit a
    // number, brackets a set, parentheses a list, a brace binary data, an angle bracket a
    // collection, and a name byte a word handed to WordValue.
    if (c == '\'' || c == '#') {
      value.kind = FormValue::Kind::String;
      value.text = ReadString();
    } else if (c == '-' || c == '+' || c == '$' || IsDigit(c)) {
      ReadNumber(value);
    } else if (c == '[') {
      ++pos_;
      value.kind = FormValue::Kind::Set;
      SkipSpace();
      if (Peek() != ']') {
        while (true) {
          value.set.push_back(DottedName("a set element"));
          SkipSpace();
          if (Peek() == ']') break;
          Expect(',', "',' or ']' in a set");
        }
      }
      // Consumes the ']' the loop stopped at; an unclosed set fails earlier, in DottedName or
      // Expect.
      ++pos_;
    } else if (c == '(') {
      ++pos_;
      value.kind = FormValue::Kind::List;
      while (true) {
        SkipSpace();
        if (AtEnd()) Fail("file ends inside a list");
        if (Peek() == ')') break;
        value.list.push_back(ReadValue(depth + 1));
      }
      ++pos_;
    } else if (c == '{') {
      ++pos_;
      value.kind = FormValue::Kind::Binary;
      ReadBinary(value.bytes);
    } else if (c == '<') {
      ++pos_;
      value.kind = FormValue::Kind::Collection;
      ReadCollection(value.items, depth);
    } else if (IsNameByte(c)) {
      value = WordValue(DottedName("a value"));
    } else {
      Fail(AtEnd() ? "file ends where a value is expected" : "expected a value");
    }
    return value;
  }

  // 'quoted' and #n parts, joined directly or by '+' across lines.
  std::u16string ReadString() {
    std::u16string text;
    while (true) {
      if (Peek() == '\'') {
        std::string bytes;
        ++pos_;
        while (true) {
          if (AtEnd() || Peek() == '\n') Fail("string not closed on its line");
          if (Peek() == '\'') {
            // Two quotes in a row stand for one, so 'it''s' gives it's.
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
              bytes.push_back('\'');
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          bytes.push_back(text_[pos_++]);
        }
        // Each quoted part is decoded on its own, so in a UTF-8 file a character's bytes cannot be
        // split across two parts.
        text += Decode(bytes);
      } else if (Peek() == '#') {
        ++pos_;
        std::int64_t code = 0;
        // The code is a code point in both encodings, decimal or $hex: #65 and #$41 both append
        // U+0041.
        if (Peek() == '$' || IsDigit(Peek())) code = ReadInteger();
        else Fail("expected a character code after '#'");
        if (code < 0 || code > 0x10FFFF) Fail("character code out of range");
        AppendCodePoint(text, static_cast<char32_t>(code));
      } else {
        SkipBlanks();
        // Adjacent parts join directly, as 'a'#13'b'; a '+' also joins them across line breaks,
        // and anything else ends the string.
        if (Peek() != '+') return text;
        ++pos_;
        SkipSpace();
        if (Peek() != '\'' && Peek() != '#') Fail("expected a string after '+'");
      }
    }
  }

  // Decimal or $hex, no sign.
  std::int64_t ReadInteger() {
    if (Peek() == '$') {
      ++pos_;
      std::uint64_t number = 0;
      int digits = 0;
      for (int d; (d = HexDigit(Peek())) >= 0; ++pos_, ++digits) {
        // At most 16 hex digits, so the value fits 64 bits; $FFFFFFFFFFFFFFFF becomes -1 through
        // the cast.
        if (digits == 16) Fail("hexadecimal number too long");
        number = number * 16 + static_cast<unsigned>(d);
      }
      if (digits == 0) Fail("expected hexadecimal digits after '$'");
      return static_cast<std::int64_t>(number);
    }
    const std::size_t start = pos_;
    while (IsDigit(Peek())) ++pos_;
    std::int64_t number = 0;
    const auto result = std::from_chars(text_.data() + start, text_.data() + pos_, number);
    // from_chars reports a decimal past the int64 maximum as out of range, and pos_ == start
    // catches a missing number.
    if (result.ec != std::errc() || pos_ == start) Fail("integer out of range");
    return number;
  }

  void ReadNumber(FormValue& value) {
    const std::size_t start = pos_;
    bool negative = false;
    if (Peek() == '-' || Peek() == '+') negative = text_[pos_++] == '-';
    if (Peek() == '$') {
      value.kind = FormValue::Kind::Integer;
      const std::int64_t number = ReadInteger();
      // Negating in unsigned arithmetic wraps instead of overflowing, so -$8000000000000000 gives
      // the int64 minimum.
      value.integer = negative ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(number)) : number;
      return;
    }
    if (!IsDigit(Peek())) Fail("expected a number");
    while (IsDigit(Peek())) ++pos_;
    bool isFloat = false;
    if (Peek() == '.') {
      isFloat = true;
      ++pos_;
      while (IsDigit(Peek())) ++pos_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      isFloat = true;
      ++pos_;
      if (Peek() == '-' || Peek() == '+') ++pos_;
      if (!IsDigit(Peek())) Fail("expected digits in the exponent");
      while (IsDigit(Peek())) ++pos_;
    }
    // from_chars takes a leading '-' but not '+', so a '+' is skipped while a '-' stays in the
    // range.
    const char* first = text_.data() + start + (text_[start] == '+' ? 1 : 0);
    const char* last = text_.data() + pos_;
    if (isFloat) {
      value.kind = FormValue::Kind::Float;
      const auto result = std::from_chars(first, last, value.number);
      if (result.ec != std::errc() || result.ptr != last) Fail("number out of range");
    } else {
      value.kind = FormValue::Kind::Integer;
      // For example, -12 becomes Integer -12, while 1.5 and 2e3 become Float.
      const auto result = std::from_chars(first, last, value.integer);
      if (result.ec != std::errc() || result.ptr != last) Fail("integer out of range");
    }
  }

  void ReadBinary(std::string& bytes) {
    // high holds the first digit of a pending pair, -1 when none; blanks and line breaks may fall
    // anywhere, so {0A 1 F} gives bytes 0x0A and 0x1F.
    int high = -1;
    while (true) {
      SkipSpace();
      if (AtEnd()) Fail("file ends inside binary data");
      if (Peek() == '}') break;
      const int digit = HexDigit(Peek());
      if (digit < 0) Fail("expected a hexadecimal digit in binary data");
      ++pos_;
      if (high < 0) {
        high = digit;
      } else {
        bytes.push_back(static_cast<char>(high * 16 + digit));
        high = -1;
      }
    }
    if (high >= 0) Fail("odd number of hexadecimal digits in binary data");
    ++pos_;
  }

  void ReadCollection(std::vector<FormValue::Item>& items, int depth) {
    while (true) {
      SkipSpace();
      if (AtEnd()) Fail("file ends inside a collection");
      if (Peek() == '>') break;
      // Word does not skip space first, so a run of name bytes that is not exactly "item" is
      // refused here.
      if (!EqualsIgnoringCase(Word(), "item")) Fail("expected 'item' or '>' in a collection");
      FormValue::Item& item = items.emplace_back();
      SkipBlanks();
      if (Peek() == '[') {
        ++pos_;
        SkipSpace();
        const bool negative = Peek() == '-';
        if (negative) ++pos_;
        const std::int64_t index = ReadInteger();
        // Only an item index takes a leading '-', as in item[-1]; ReadInteger itself accepts no
        // sign.
        item.index = negative ? -index : index;
        Expect(']', "']' after the item index");
      }
      while (true) {
        SkipSpace();
        if (AtEnd()) Fail("file ends inside a collection item");
        const std::size_t start = pos_;
        // The position is rewound when the word is not 'end' so ReadProperty reads it as the
        // property name; line_ needs no rewind because Word never crosses a line.
        if (EqualsIgnoringCase(Word(), "end")) break;
        pos_ = start;
        item.properties.push_back(ReadProperty(depth + 1));
      }
    }
    ++pos_;
  }

  std::string_view text_;
  // Held by reference, so the caller's name must outlive the reader; ReadTextFormFile keeps both
  // within one call.
  const std::string& fileName_;
  bool utf8_ = false;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

FormFile ReadTextFormFile(std::string_view bytes, const std::string& fileName) {
  return TextReader(bytes, fileName).Read();
}

}  // namespace zev::ui
