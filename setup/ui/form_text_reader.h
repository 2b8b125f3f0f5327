#pragma once
#include <string>
#include <string_view>

#include "setup/ui/form_file.h"

namespace zev::ui {

// Reads the text form (object Name: TClass ... end). A UTF-8 byte-order mark means the quoted
// bytes and names are UTF-8; otherwise each byte is its own code point. Errors name the line.
FormFile ReadTextFormFile(std::string_view bytes, const std::string& fileName);

}  // namespace zev::ui
