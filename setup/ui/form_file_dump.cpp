/*
 * Writes a form-file tree as text, one line per object in depth-first order, each child following
 * its parent with a depth one greater. Each value is written in a notation that shows its kind:
 * quoted strings, a float: prefix, counts for lists and collections, and size plus CRC-32 for
 * binary data. As a result, a difference in kind or content between two readings shows up as a
 * differing line.
 */
#include "setup/ui/form_file_dump.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "setup/platform/crc32.h"

namespace zev::ui {
namespace {

// Writes the most significant digit first and pads with zeros: 0xAB with 4 digits gives "00ab".
void AppendHex(std::string& out, std::uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
}

// ASCII 32..126 as it stands (quote and backslash escaped when quoted), all else \uXXXX.
void AppendEscaped(std::string& out, std::u16string_view text, bool quoted) {
  for (char16_t unit : text) {
    if (quoted && (unit == '"' || unit == '\\')) {
      out.push_back('\\');
      out.push_back(static_cast<char>(unit));
    } else if (unit >= 32 && unit <= 126) {
      out.push_back(static_cast<char>(unit));
    } else {
      out += "\\u";
      AppendHex(out, unit, 4);
    }
  }
}

void AppendValue(std::string& out, const FormValue& value);

void AppendProperties(std::string& out, const std::vector<FormProperty>& properties, char separator) {
  for (std::size_t i = 0; i < properties.size(); ++i) {
    // With '\t', a tab also comes before the first property, because it follows the name field.
    // With ';', separators appear only between properties.
    if (i > 0 || separator == '\t') out.push_back(separator);
    AppendEscaped(out, properties[i].name, false);
    out.push_back('=');
    AppendValue(out, properties[i].value);
  }
}

void AppendValue(std::string& out, const FormValue& value) {
  using Kind = FormValue::Kind;
  switch (value.kind) {
    case Kind::Integer: out += std::to_string(value.integer); break;
    case Kind::Float: {
      char buffer[64];
      // Without a precision, to_chars writes the shortest text that reads back to the same double,
      // so floats from both readers compare exactly.
      const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.number);
      out += "float:";
      out.append(buffer, result.ptr);
      break;
    }
    case Kind::String:
      out.push_back('"');
      AppendEscaped(out, value.text, true);
      out.push_back('"');
      break;
    case Kind::Identifier: AppendEscaped(out, value.text, false); break;
    case Kind::Boolean: out += value.boolean ? "True" : "False"; break;
    case Kind::Nil: out += "nil"; break;
    case Kind::Set:
      out.push_back('[');
      for (std::size_t i = 0; i < value.set.size(); ++i) {
        if (i > 0) out.push_back(',');
        AppendEscaped(out, value.set[i], false);
      }
      out.push_back(']');
      break;
    case Kind::List:
      out += "(" + std::to_string(value.list.size()) + ":";
      for (std::size_t i = 0; i < value.list.size(); ++i) {
        if (i > 0) out.push_back(',');
        AppendValue(out, value.list[i]);
      }
      out.push_back(')');
      break;
    case Kind::Binary:
      out += "{" + std::to_string(value.bytes.size()) + ":";
      // Binary data is compared by its size and checksum, not byte by byte.
      AppendHex(out, Crc32(value.bytes), 8);
      out.push_back('}');
      break;
    case Kind::Collection:
      out += "<" + std::to_string(value.items.size()) + ":";
      for (std::size_t i = 0; i < value.items.size(); ++i) {
        const FormValue::Item& item = value.items[i];
        if (i > 0) out.push_back(',');
        out += "item";
        if (item.index) out += "[" + std::to_string(*item.index) + "]";
        out.push_back('{');
        AppendProperties(out, item.properties, ';');
        out.push_back('}');
      }
      out.push_back('>');
      break;
  }
}

void AppendObject(std::string& out, const FormObject& object, int depth) {
  static constexpr const char* kKinds[] = {"object", "inherited", "inline"};
  // kKinds is indexed by FormObject::Kind, so its order must match the enum: Object, Inherited,
  // Inline.
  out += std::to_string(depth) + "\t" + kKinds[static_cast<int>(object.kind)];
  if (object.position) out += "@" + std::to_string(*object.position);
  out.push_back('\t');
  AppendEscaped(out, object.className, false);
  out.push_back('\t');
  AppendEscaped(out, object.name, false);
  AppendProperties(out, object.properties, '\t');
  out.push_back('\n');
  for (const FormObject& child : object.children) AppendObject(out, child, depth + 1);
}

}  // namespace

std::string DumpFormFile(const FormFile& file) {
  std::string out;
  AppendObject(out, file.root, 0);
  return out;
}

}  // namespace zev::ui
