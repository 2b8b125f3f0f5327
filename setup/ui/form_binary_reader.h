#pragma once
#include <string>
#include <string_view>

#include "setup/ui/form_file.h"

namespace zev::ui {

// The value kinds of the binary form, as their tag bytes.
enum class FormBinaryTag : unsigned char {
  Null = 0, List = 1, Int8 = 2, Int16 = 3, Int32 = 4, Extended = 5, String = 6, Ident = 7,
  False = 8, True = 9, Binary = 10, Set = 11, LString = 12, Nil = 13, Collection = 14,
  Single = 15, Currency = 16, Date = 17, WString = 18, Int64 = 19, Utf8String = 20, Double = 21,
};

// Prefix flags of an object (a byte 0xF0 | flags before its class name).
inline constexpr unsigned char kFormInheritedFlag = 1;
inline constexpr unsigned char kFormChildPositionFlag = 2;
inline constexpr unsigned char kFormInlineFlag = 4;

// Reads the binary form (TPF0, optionally after the 16-bit resource header). Errors name the
// byte offset from the start of the file.
FormFile ReadBinaryFormFile(std::string_view bytes, const std::string& fileName);

}  // namespace zev::ui
