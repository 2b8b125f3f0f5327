/*
 * Renders a form tree as the indented text form. Each object becomes a keyword line, its
 * properties as "Name = value" lines two spaces deeper, its children, and a closing "end" at the
 * object's own depth. TextWriter builds everything in out_. Through Name it records whether any
 * identifier, class name or set element left ASCII, and in that case Write prepends the UTF-8 byte
 * order mark. Strings are escaped to ASCII, so they never set that flag. A float with no finite
 * value throws zev::Error.
 */
#include <charconv>
#include <cmath>

#include "setup/platform/error.h"
#include "setup/ui/form_strings.h"
#include "tools/zevform/form_writers.h"

namespace zevform {
namespace {

using zev::ui::FormFile;
using zev::ui::FormObject;
using zev::ui::FormProperty;
using zev::ui::FormValue;

class TextWriter {
 public:
  std::string Write(const FormFile& file) {
    WriteObject(file.root, 0);
    // Names outside ASCII need the UTF-8 mark; strings never do (they use #n codes).
    return nonAscii_ ? "\xEF\xBB\xBF" + out_ : out_;
  }

 private:
  void Indent(int level) { out_.append(static_cast<std::size_t>(2 * level), ' '); }

  void Name(const std::u16string& name) {
    if (!zev::ui::IsAscii(name)) nonAscii_ = true;
    out_ += zev::ui::Utf16ToUtf8(name);
  }

  void WriteObject(const FormObject& object, int level) {
    static constexpr const char* kKeywords[] = {"object", "inherited", "inline"};
    Indent(level);
    // The kind's numeric value indexes kKeywords, so Kind must list object, inherited and inline
    // in that order.
    out_ += kKeywords[static_cast<int>(object.kind)];
    out_.push_back(' ');
    // Without a name the line reads just the keyword and class, e.g. "object TButton".
    if (!object.name.empty()) {
      Name(object.name);
      out_ += ": ";
    }
    Name(object.className);
    if (object.position) out_ += " [" + std::to_string(*object.position) + "]";
    out_.push_back('\n');
    WriteProperties(object.properties, level + 1);
    for (const FormObject& child : object.children) WriteObject(child, level + 1);
    Indent(level);
    out_ += "end\n";
  }

  void WriteProperties(const std::vector<FormProperty>& properties, int level) {
    for (const FormProperty& property : properties) {
      Indent(level);
      Name(property.name);
      out_ += " = ";
      WriteValue(property.value, level);
      out_.push_back('\n');
    }
  }

  void WriteString(std::u16string_view text) {
    // Runs of printable ASCII (32..126) go inside quotes, and every other unit becomes #n with its
    // decimal code. A quote opens or closes at each switch between the two. "a", tab, "b" becomes
    // 'a'#9'b'. An apostrophe inside a run is doubled, and empty text writes ''.
    if (text.empty()) out_ += "''";
    bool quoted = false;
    for (char16_t unit : text) {
      const bool plain = unit >= 32 && unit <= 126;
      if (plain != quoted) {
        out_.push_back('\'');
        quoted = plain;
      }
      if (!plain) out_ += "#" + std::to_string(unit);
      else if (unit == '\'') out_ += "''";
      else out_.push_back(static_cast<char>(unit));
    }
    if (quoted) out_.push_back('\'');
  }

  void WriteValue(const FormValue& value, int level) {
    using Kind = FormValue::Kind;
    switch (value.kind) {
      case Kind::Integer: out_ += std::to_string(value.integer); break;
      case Kind::Float: {
        // isfinite is also false for NaN, so NaN is rejected here as well.
        if (!std::isfinite(value.number)) throw zev::Error("the text form cannot hold an infinite float");
        char buffer[64];
        // to_chars without a format gives the shortest text that reads back to the same double. 64
        // bytes is more than any such text needs.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.number);
        const std::string number(buffer, result.ptr);
        out_ += number;
        // A whole value prints as "3", so ".0" is appended to keep it a float ("3.0"). A result
        // like "1e+20" already contains 'e' and is left as it is.
        if (number.find_first_of(".e") == std::string::npos) out_ += ".0";
        break;
      }
      case Kind::String: WriteString(value.text); break;
      case Kind::Identifier: Name(value.text); break;
      case Kind::Boolean: out_ += value.boolean ? "True" : "False"; break;
      case Kind::Nil: out_ += "nil"; break;
      case Kind::Set:
        out_.push_back('[');
        for (std::size_t i = 0; i < value.set.size(); ++i) {
          if (i > 0) out_ += ", ";
          Name(value.set[i]);
        }
        out_.push_back(']');
        break;
      case Kind::List:
        out_.push_back('(');
        // Each list item goes on its own line one level deeper. The closing parenthesis follows
        // the last item directly, and an empty list prints "()".
        for (const FormValue& item : value.list) {
          out_.push_back('\n');
          Indent(level + 1);
          WriteValue(item, level + 1);
        }
        out_.push_back(')');
        break;
      case Kind::Binary: {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        out_.push_back('{');
        for (std::size_t i = 0; i < value.bytes.size(); ++i) {
          // Uppercase hex, 32 bytes (64 digits) per line, each line indented one level deeper than
          // the property.
          if (i % 32 == 0) {
            out_.push_back('\n');
            Indent(level + 1);
          }
          const auto byte = static_cast<unsigned char>(value.bytes[i]);
          out_.push_back(kDigits[byte >> 4]);
          out_.push_back(kDigits[byte & 0xF]);
        }
        out_.push_back('}');
        break;
      }
      case Kind::Collection:
        out_.push_back('<');
        // Each item is an "item [index]" line, its properties two levels deeper, and "end". The
        // brackets appear only when the item has an index.
        for (const FormValue::Item& item : value.items) {
          out_.push_back('\n');
          Indent(level + 1);
          out_ += "item";
          if (item.index) out_ += " [" + std::to_string(*item.index) + "]";
          out_.push_back('\n');
          WriteProperties(item.properties, level + 2);
          Indent(level + 1);
          out_ += "end";
        }
        out_.push_back('>');
        break;
    }
  }

  std::string out_;
  // Set by Name whenever an identifier is not ASCII, and read once by Write.
  bool nonAscii_ = false;
};

}  // namespace

std::string WriteTextFormFile(const FormFile& file) { return TextWriter().Write(file); }

}  // namespace zevform
