#pragma once
// A form file (.dfm) as it is stored: objects with their properties in file order and typed
// values, read from the text or the binary form. Both readers give the same tree; what a dialog
// may hold is decided later, when the tree becomes a FormModel.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev::ui {

struct FormProperty;

// Names, identifiers and strings keep UTF-16 code units: an 8-bit string maps each byte to the
// code point of the same value, so nothing depends on a code page.
struct FormValue {
  enum class Kind { Integer, Float, String, Identifier, Boolean, Nil, Set, List, Binary, Collection };
  struct Item;

  Kind kind = Kind::Nil;
  std::int64_t integer = 0;
  double number = 0;
  bool boolean = false;
  std::u16string text;              // String, Identifier
  std::vector<std::u16string> set;  // Set
  std::vector<FormValue> list;      // List
  std::string bytes;                // Binary
  std::vector<Item> items;          // Collection
};

struct FormProperty {
  std::u16string name;  // with its dots: Font.Name
  FormValue value;
};

struct FormValue::Item {
  std::optional<std::int64_t> index;
  std::vector<FormProperty> properties;
};

struct FormObject {
  enum class Kind { Object, Inherited, Inline };
  Kind kind = Kind::Object;
  std::optional<std::int64_t> position;  // child position, [N] in the text form
  std::u16string className;
  std::u16string name;  // empty when the file gives none
  std::vector<FormProperty> properties;
  std::vector<FormObject> children;
  // Where the object starts, for messages of later stages: the line of its header in the text
  // form (0 in the binary form), the byte offset of its header in the binary form.
  int line = 0;
  std::size_t offset = 0;
};

struct FormFile {
  FormObject root;
};

// Bounds that keep a hostile file from exhausting the stack: objects, lists and collections
// nested deeper than this are refused.
inline constexpr int kMaxFormNesting = 200;

// A bare word as a value: True/False (a boolean) and nil, in any case, else an identifier.
// Both forms store booleans and nil this way in older files.
FormValue WordValue(std::u16string word);

// True when the bytes are the binary form (TPF0, with or without the 16-bit resource header).
bool IsBinaryFormFile(std::string_view bytes);

// Reads either form. Errors are zev::Error naming the file and the line (text) or the byte
// offset (binary); nothing is returned half-read.
FormFile ReadFormFile(std::string_view bytes, const std::string& fileName);

}  // namespace zev::ui
