/*
 * Serializes a form tree into the binary stream: the "TPF0" signature, then the root object and
 * its descendants, each written as an optional prefix byte, class and name short strings, a
 * property list and its children. BinaryWriter collects every byte in out_, and Write resets it,
 * so one instance builds one stream per call. Each value is a one-byte FormBinaryTag followed by a
 * little-endian payload. Integers take the narrowest width that holds them, and text takes a
 * one-byte-per-unit form when every unit fits. Lists, sets, collections, property lists and child
 * lists all end with a zero byte. A name longer than its limit throws zev::Error out of Write.
 */
#include <cmath>
#include <cstdint>

#include "setup/platform/error.h"
#include "setup/ui/form_binary_reader.h"
#include "setup/ui/form_strings.h"
#include "tools/zevform/form_writers.h"

namespace zevform {
namespace {

using zev::ui::FormBinaryTag;
using zev::ui::FormFile;
using zev::ui::FormObject;
using zev::ui::FormProperty;
using zev::ui::FormValue;

class BinaryWriter {
 public:
  std::string Write(const FormFile& file) {
    out_ = "TPF0";
    WriteObject(file.root);
    return out_;
  }

 private:
  void Tag(FormBinaryTag tag) { out_.push_back(static_cast<char>(tag)); }

  // Emits the low size bytes, least significant first: 0x1234 with size 2 gives 0x34 then 0x12. A
  // negative integer cast to uint64 keeps its two's-complement bits, so -2 with size 1 gives 0xFE.
  void Little(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i, value >>= 8) out_.push_back(static_cast<char>(value & 0xFF));
  }

  // A length byte, then the UTF-8 bytes. The limit counts UTF-8 bytes, not UTF-16 units, so "é"
  // counts 2 toward it.
  void ShortString(const std::u16string& text, std::size_t limit = 255) {
    const std::string bytes = zev::ui::Utf16ToUtf8(text);
    if (bytes.size() > limit) throw zev::Error("a name longer than " + std::to_string(limit) + " bytes");
    out_.push_back(static_cast<char>(bytes.size()));
    out_ += bytes;
  }

  void Integer(std::int64_t value) {
    // Picks the narrowest signed width: 100 goes as Int8, 300 as Int16 (bytes 0x2C 0x01), 70000 as
    // Int32, and anything beyond 32 bits as Int64.
    if (value >= INT8_MIN && value <= INT8_MAX) Tag(FormBinaryTag::Int8), Little(static_cast<std::uint64_t>(value), 1);
    else if (value >= INT16_MIN && value <= INT16_MAX) Tag(FormBinaryTag::Int16), Little(static_cast<std::uint64_t>(value), 2);
    else if (value >= INT32_MIN && value <= INT32_MAX) Tag(FormBinaryTag::Int32), Little(static_cast<std::uint64_t>(value), 4);
    else Tag(FormBinaryTag::Int64), Little(static_cast<std::uint64_t>(value), 8);
  }

  // Doubles fit the 80-bit extended format exactly.
  void Extended(double value) {
    const std::uint64_t sign = std::signbit(value) ? 0x8000 : 0;
    std::uint64_t mantissa = 0;
    std::uint64_t exponent = 0;
    // NaN and infinity both take the all-ones exponent 0x7FFF. They differ in the mantissa's
    // second-highest bit: it is set for NaN and clear for infinity.
    if (std::isnan(value)) {
      mantissa = 0xC000000000000000u, exponent = 0x7FFF;
    } else if (std::isinf(value)) {
      mantissa = 0x8000000000000000u, exponent = 0x7FFF;
    } else if (value != 0) {
      int power = 0;
      // frexp returns a fraction in [0.5, 1) with |value| = fraction·2^power. Scaling it by 2^64
      // puts the leading 1 in bit 63, the format's explicit integer bit, and the exponent is
      // rebiased to 16383. For 1.0: fraction 0.5 and power 1 give mantissa 0x8000000000000000 and
      // exponent 0x3FFF.
      const double fraction = std::frexp(std::fabs(value), &power);
      mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
      exponent = static_cast<std::uint64_t>(power - 1 + 16383);
    }
    Tag(FormBinaryTag::Extended);
    Little(mantissa, 8);
    // The sign sits in bit 15, above the 15-bit exponent. Zero keeps mantissa and exponent 0, and
    // -0.0 still sets the sign.
    Little(sign | exponent, 2);
  }

  void String(const std::u16string& text) {
    // When every unit is at most 0xFF, each unit is written as one raw byte, not as UTF-8. That is
    // String with a length byte up to 255 units, otherwise LString with a 4-byte length.
    if (Is8Bit(text)) {
      if (text.size() <= 255) Tag(FormBinaryTag::String), out_.push_back(static_cast<char>(text.size()));
      else Tag(FormBinaryTag::LString), Little(text.size(), 4);
      for (char16_t unit : text) out_.push_back(static_cast<char>(unit));
      return;
    }
    // Any unit above 0xFF sends the whole text to WString: a 4-byte unit count, then two
    // little-endian bytes per UTF-16 unit.
    Tag(FormBinaryTag::WString);
    Little(text.size(), 4);
    for (char16_t unit : text) Little(unit, 2);
  }

  static bool Is8Bit(std::u16string_view text) {
    for (char16_t unit : text) {
      if (unit > 0xFF) return false;
    }
    return true;
  }

  void Properties(const std::vector<FormProperty>& properties) {
    for (const FormProperty& property : properties) {
      ShortString(property.name);
      Value(property.value);
    }
    // The zero byte ends the property list.
    out_.push_back('\0');
  }

  void WriteObject(const FormObject& object) {
    unsigned char flags = 0;
    if (object.kind == FormObject::Kind::Inherited) flags |= zev::ui::kFormInheritedFlag;
    if (object.kind == FormObject::Kind::Inline) flags |= zev::ui::kFormInlineFlag;
    if (object.position) flags |= zev::ui::kFormChildPositionFlag;
    // The flags occupy the low nibble, and the 0xF0 high nibble marks the byte as a prefix. No
    // prefix byte is written when no flag applies.
    if (flags != 0) out_.push_back(static_cast<char>(0xF0 | flags));
    // The child position follows the prefix byte as a tagged integer.
    if (object.position) Integer(*object.position);
    // A length byte of 0xF0 or more would read as the prefix flags.
    ShortString(object.className, 0xEF);
    ShortString(object.name);
    Properties(object.properties);
    for (const FormObject& child : object.children) WriteObject(child);
    // This zero closes the children list. The one written inside Properties closed the property
    // list.
    out_.push_back('\0');
  }

  void Value(const FormValue& value) {
    using Kind = FormValue::Kind;
    switch (value.kind) {
      case Kind::Integer: Integer(value.integer); break;
      case Kind::Float: Extended(value.number); break;
      case Kind::String: String(value.text); break;
      case Kind::Identifier: Tag(FormBinaryTag::Ident), ShortString(value.text); break;
      case Kind::Boolean: Tag(value.boolean ? FormBinaryTag::True : FormBinaryTag::False); break;
      case Kind::Nil: Tag(FormBinaryTag::Nil); break;
      case Kind::Set:
        Tag(FormBinaryTag::Set);
        for (const std::u16string& element : value.set) ShortString(element);
        out_.push_back('\0');
        break;
      case Kind::List:
        Tag(FormBinaryTag::List);
        for (const FormValue& item : value.list) Value(item);
        out_.push_back('\0');
        break;
      case Kind::Binary:
        Tag(FormBinaryTag::Binary);
        Little(value.bytes.size(), 4);
        out_ += value.bytes;
        break;
      case Kind::Collection:
        Tag(FormBinaryTag::Collection);
        for (const FormValue::Item& item : value.items) {
          // Each collection item is an optional tagged index, then a List tag that opens its
          // properties, which Properties closes with a zero. The zero after the loop ends the
          // collection.
          if (item.index) Integer(*item.index);
          Tag(FormBinaryTag::List);
          Properties(item.properties);
        }
        out_.push_back('\0');
        break;
    }
  }

  std::string out_;
};

}  // namespace

// A fresh writer per call, so no output is carried over between files.
std::string WriteBinaryFormFile(const FormFile& file) { return BinaryWriter().Write(file); }

}  // namespace zevform
