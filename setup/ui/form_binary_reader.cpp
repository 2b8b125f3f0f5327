/*
 * Parses the binary form of a form file into the FormFile tree. BinaryReader reads a byte view
 * through a cursor, pos_, and an end, end_, which the resource header can move in. Every read goes
 * through Take, which will not pass end_, so a cut-short file becomes an Error that names the byte
 * offset. Read checks the signature and calls ReadObject, which reads the header, properties and
 * children of each object in turn. ReadObject calls ReadValue for each tagged value, and ReadValue
 * calls itself for lists and collections. Each of these recursions passes a depth that is checked
 * against kMaxFormNesting.
 */
#include "setup/ui/form_binary_reader.h"

#include <cmath>
#include <cstring>

#include "setup/platform/error.h"
#include "setup/ui/form_strings.h"

namespace zev::ui {
namespace {

// A one-shot reader that holds a view of the bytes and a reference to the file name, so both must
// outlive it; ReadBinaryFormFile uses it only within a single call.
class BinaryReader {
 public:
  BinaryReader(std::string_view bytes, const std::string& fileName)
      : bytes_(bytes), fileName_(fileName) {}

  FormFile Read() {
    // With the resource header present, reading starts after it and end_ shrinks to the stream
    // size the header declares.
    if (bytes_.starts_with(std::string_view("\xFF\x0A\x00", 3))) SkipResourceHeader();
    const std::size_t start = pos_;
    if (Left() < 4 || bytes_.substr(pos_, 4) != "TPF0") Fail("expected the TPF0 signature");
    pos_ = start + 4;
    FormFile file;
    ReadObject(file.root, 1);
    return file;
  }

 private:
  // pos_ counts from the start of the whole file, so offsets stay true behind a resource header.
  // Callers that want the message to point at an earlier byte rewind pos_ before calling.
  [[noreturn]] void Fail(const std::string& message) const {
    throw Error(fileName_ + ": offset " + std::to_string(pos_) + ": " + message);
  }

  std::size_t Left() const { return end_ - pos_; }

  // This is the only read that advances pos_. It refuses to cross end_: with 3 bytes left, Take(5)
  // fails with "2 bytes missing".
  std::string_view Take(std::size_t count) {
    if (count > Left()) Fail("file cut short (" + std::to_string(count - Left()) + " bytes missing)");
    const std::string_view part = bytes_.substr(pos_, count);
    pos_ += count;
    return part;
  }

  unsigned char Byte() { return static_cast<unsigned char>(Take(1)[0]); }

  // Little-endian: the loop starts at the last byte, so the bytes 34 12 give 0x1234.
  std::uint64_t Unsigned(std::size_t size) {
    const std::string_view part = Take(size);
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(part[i]);
    return value;
  }

  // Sign-extends by moving the value into the top bits and shifting it back arithmetically. For
  // size 1 the byte FF is shifted by 56 and comes back as -1; for size 8 the shift is 0.
  std::int64_t Signed(std::size_t size) {
    const std::uint64_t value = Unsigned(size);
    const unsigned shift = static_cast<unsigned>(64 - 8 * size);
    return static_cast<std::int64_t>(value << shift) >> shift;
  }

  // Reads a 32-bit count of units of unitSize bytes. It rejects any count that would run past end_
  // before anything is allocated: with 10 bytes left, a 16-bit string may hold at most 5 units.
  std::size_t Length(std::size_t unitSize) {
    const std::uint64_t count = Unsigned(4);
    if (count > Left() / unitSize) {
      pos_ -= 4;  // point at the length
      Fail("length " + std::to_string(count) + " past the end of the file");
    }
    return static_cast<std::size_t>(count);
  }

  // FF 0A 00, the upper-case class name, 0, flags 30 10, the stream's 32-bit size.
  void SkipResourceHeader() {
    // Read calls this only when the file starts with the header, so the class name starts at byte
    // 3 and runs to its zero byte.
    pos_ = 3;
    while (Byte() != 0) {
    }
    Take(2);
    const std::uint64_t size = Unsigned(4);
    if (size > Left()) Fail("resource size past the end of the file");
    // Bytes after the declared stream size are never read.
    end_ = pos_ + static_cast<std::size_t>(size);
  }

  // A length byte, then that many bytes, so at most 255. A zero length gives an empty string,
  // which the Set case uses as its end marker.
  std::u16string ShortString() { return Name(Take(Byte())); }

  // Names are 8-bit or UTF-8 (later designers write UTF-8).
  static std::u16string Name(std::string_view bytes) {
    // Valid UTF-8 is decoded; otherwise each byte becomes the code unit of the same value.
    auto decoded = Utf8ToUtf16(bytes);
    return decoded ? *decoded : BytesToUtf16(bytes);
  }

  void CheckDepth(int depth) const {
    if (depth > kMaxFormNesting) Fail("nested deeper than " + std::to_string(kMaxFormNesting));
  }

  // Layout of an object: an optional prefix byte whose high four bits are all set, then the class,
  // the name, properties up to a zero byte, and child objects up to a zero byte. offset records
  // where the prefix or the class begins.
  void ReadObject(FormObject& object, int depth) {
    CheckDepth(depth);
    object.offset = pos_;
    if (Left() > 0 && (static_cast<unsigned char>(bytes_[pos_]) & 0xF0) == 0xF0) {
      const unsigned char flags = Byte() & 0x0F;
      // When both flags are set, Inline takes precedence over Inherited.
      if (flags & kFormInlineFlag) object.kind = FormObject::Kind::Inline;
      else if (flags & kFormInheritedFlag) object.kind = FormObject::Kind::Inherited;
      if (flags & kFormChildPositionFlag) {
        const std::size_t at = pos_;
        FormValue position = ReadValue(depth + 1);
        if (position.kind != FormValue::Kind::Integer) {
          // Rewinds so that the error offset points at the position value, not past it.
          pos_ = at;
          Fail("child position is not an integer");
        }
        object.position = position.integer;
      }
    }
    object.className = ShortString();
    if (object.className.empty()) Fail("empty class name");
    object.name = ShortString();
    // Peek fails at end_ instead of reading past it, so a file that ends inside an object reports
    // the error there.
    while (Peek() != 0) {
      FormProperty& property = object.properties.emplace_back();
      property.name = ShortString();
      property.value = ReadValue(depth + 1);
    }
    // Consumes the zero that ends the properties; the Take after the loop consumes the zero that
    // ends the children.
    Take(1);
    while (Peek() != 0) ReadObject(object.children.emplace_back(), depth + 1);
    Take(1);
  }

  unsigned char Peek() {
    if (Left() == 0) Fail("file ends inside an object");
    return static_cast<unsigned char>(bytes_[pos_]);
  }

  double Float(std::size_t size) {
    const std::string_view part = Take(size);
    if (size == 4) {
      float value;
      std::memcpy(&value, part.data(), 4);
      return value;
    }
    double value;
    std::memcpy(&value, part.data(), 8);
    return value;
  }

  // The 80-bit extended format: 64-bit mantissa with its integer bit, 15-bit exponent, sign.
  double Extended() {
    const std::uint64_t mantissa = Unsigned(8);
    const auto top = static_cast<unsigned>(Unsigned(2));
    const int exponent = static_cast<int>(top & 0x7FFF);
    const bool negative = (top & 0x8000) != 0;
    double value;
    if (exponent == 0x7FFF) {
      value = (mantissa << 1) == 0 ? HUGE_VAL : std::nan("");
    } else {
      value = std::ldexp(static_cast<double>(mantissa), (exponent == 0 ? 1 : exponent) - 16383 - 63);
    }
    return negative ? -value : value;
  }

  FormValue ReadValue(int depth) {
    CheckDepth(depth);
    // at remembers the tag byte, so the errors below can point at the start of the value.
    const std::size_t at = pos_;
    FormValue value;
    using Kind = FormValue::Kind;
    switch (static_cast<FormBinaryTag>(Byte())) {
      case FormBinaryTag::Int8: value.kind = Kind::Integer, value.integer = Signed(1); break;
      case FormBinaryTag::Int16: value.kind = Kind::Integer, value.integer = Signed(2); break;
      case FormBinaryTag::Int32: value.kind = Kind::Integer, value.integer = Signed(4); break;
      case FormBinaryTag::Int64: value.kind = Kind::Integer, value.integer = Signed(8); break;
      case FormBinaryTag::Extended: value.kind = Kind::Float, value.number = Extended(); break;
      case FormBinaryTag::Single: value.kind = Kind::Float, value.number = Float(4); break;
      case FormBinaryTag::Double:
      // Date is stored as an 8-byte double and is read as a Float.
      case FormBinaryTag::Date: value.kind = Kind::Float, value.number = Float(8); break;
      case FormBinaryTag::Currency:
        // Currency is a 64-bit integer count of ten-thousandths.
        value.kind = Kind::Float, value.number = static_cast<double>(Signed(8)) / 10000.0;
        break;
      // String and LString hold 8-bit text: each byte becomes one code unit. They differ only in
      // the length field, 8 bits or 32 bits.
      case FormBinaryTag::String: value.kind = Kind::String, value.text = BytesToUtf16(Take(Byte())); break;
      case FormBinaryTag::LString: value.kind = Kind::String, value.text = BytesToUtf16(Take(Length(1))); break;
      case FormBinaryTag::WString: {
        value.kind = Kind::String;
        const std::size_t count = Length(2);
        // Each unit is 16-bit little-endian and is kept as read; surrogate pairs are not checked.
        for (std::size_t i = 0; i < count; ++i) value.text.push_back(static_cast<char16_t>(Unsigned(2)));
        break;
      }
      case FormBinaryTag::Utf8String: {
        value.kind = Kind::String;
        auto decoded = Utf8ToUtf16(Take(Length(1)));
        // Unlike names, a UTF8String has no 8-bit fallback: invalid bytes are an error at the tag.
        if (!decoded) {
          pos_ = at;
          Fail("string that is not UTF-8");
        }
        value.text = std::move(*decoded);
        break;
      }
      // Goes through WordValue, so True, False and nil written as identifiers become Boolean or
      // Nil.
      case FormBinaryTag::Ident: value = WordValue(ShortString()); break;
      case FormBinaryTag::False: value.kind = Kind::Boolean, value.boolean = false; break;
      case FormBinaryTag::True: value.kind = Kind::Boolean, value.boolean = true; break;
      case FormBinaryTag::Nil: value.kind = Kind::Nil; break;
      case FormBinaryTag::Binary: value.kind = Kind::Binary, value.bytes = std::string(Take(Length(1))); break;
      case FormBinaryTag::Set:
        value.kind = Kind::Set;
        // Names follow until an empty one, that is, a length byte of 0.
        for (std::u16string element; !(element = ShortString()).empty();) value.set.push_back(element);
        break;
      case FormBinaryTag::List:
        value.kind = Kind::List;
        while (PeekValue() != 0) value.list.push_back(ReadValue(depth + 1));
        Take(1);
        break;
      case FormBinaryTag::Collection:
        value.kind = Kind::Collection;
        ReadCollection(value.items, depth);
        break;
      default:
        // Rewinds to the tag byte, so the message gives both its offset and its value.
        pos_ = at;
        Fail("unknown value kind " + std::to_string(static_cast<unsigned char>(bytes_[at])));
    }
    return value;
  }

  unsigned char PeekValue() {
    if (Left() == 0) Fail("file ends inside a list");
    return static_cast<unsigned char>(bytes_[pos_]);
  }

  // Items: an optional integer index, a list tag, properties up to a zero; a zero ends them.
  void ReadCollection(std::vector<FormValue::Item>& items, int depth) {
    // An item gets an index only when an integer tag comes before its List tag. For example, 02 05
    // 01 … 00 gives index 5.
    while (PeekValue() != 0) {
      FormValue::Item& item = items.emplace_back();
      const auto tag = static_cast<FormBinaryTag>(PeekValue());
      if (tag == FormBinaryTag::Int8 || tag == FormBinaryTag::Int16 || tag == FormBinaryTag::Int32 ||
          tag == FormBinaryTag::Int64) {
        item.index = ReadValue(depth + 1).integer;
      }
      if (Byte() != static_cast<unsigned char>(FormBinaryTag::List)) {
        // Steps back so the error points at the byte that should have been the List tag.
        --pos_;
        Fail("expected the start of a collection item");
      }
      while (PeekValue() != 0) {
        FormProperty& property = item.properties.emplace_back();
        property.name = ShortString();
        property.value = ReadValue(depth + 1);
      }
      Take(1);
    }
    Take(1);
  }

  std::string_view bytes_;
  const std::string& fileName_;
  std::size_t pos_ = 0;
  // This initializer reads bytes_, which works because bytes_ is declared, and so initialized,
  // first.
  std::size_t end_ = bytes_.size();
};

}  // namespace

FormFile ReadBinaryFormFile(std::string_view bytes, const std::string& fileName) {
  return BinaryReader(bytes, fileName).Read();
}

}  // namespace zev::ui
