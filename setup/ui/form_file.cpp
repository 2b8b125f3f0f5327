/*
 * Turns a bare word into a typed value, and picks the reader for a form file by its first bytes.
 */
#include "setup/ui/form_file.h"

#include "setup/ui/form_binary_reader.h"
#include "setup/ui/form_text_reader.h"

namespace zev::ui {

namespace {

// word is compared against a lowercase ASCII literal, and only A–Z in word are folded. "TRUE"
// therefore matches "true", but non-ASCII letters never fold.
bool SameIgnoringAsciiCase(std::u16string_view word, std::string_view ascii) {
  if (word.size() != ascii.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char16_t unit = word[i] >= 'A' && word[i] <= 'Z' ? word[i] + 32 : word[i];
    if (unit != static_cast<unsigned char>(ascii[i])) return false;
  }
  return true;
}

}  // namespace

FormValue WordValue(std::u16string word) {
  FormValue value;
  // For example, "FALSE" becomes Boolean false, and any other word becomes an Identifier that
  // keeps its own spelling.
  if (SameIgnoringAsciiCase(word, "true") || SameIgnoringAsciiCase(word, "false")) {
    value.kind = FormValue::Kind::Boolean;
    value.boolean = SameIgnoringAsciiCase(word, "true");
  } else if (SameIgnoringAsciiCase(word, "nil")) {
    value.kind = FormValue::Kind::Nil;
  } else {
    value.kind = FormValue::Kind::Identifier;
    value.text = std::move(word);
  }
  return value;
}

bool IsBinaryFormFile(std::string_view bytes) {
  // Anything that starts with neither prefix goes to the text reader, and so does an empty input.
  return bytes.starts_with("TPF0") || bytes.starts_with(std::string_view("\xFF\x0A\x00", 3));
}

FormFile ReadFormFile(std::string_view bytes, const std::string& fileName) {
  return IsBinaryFormFile(bytes) ? ReadBinaryFormFile(bytes, fileName)
                                 : ReadTextFormFile(bytes, fileName);
}

}  // namespace zev::ui
