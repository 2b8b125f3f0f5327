#include "setup/ui/form_file.h"

#include "setup/ui/form_binary_reader.h"
#include "setup/ui/form_text_reader.h"

namespace zev::ui {

bool IsBinaryFormFile(std::string_view bytes) {
  return bytes.starts_with("TPF0") || bytes.starts_with(std::string_view("\xFF\x0A\x00", 3));
}

FormFile ReadFormFile(std::string_view bytes, const std::string& fileName) {
  return IsBinaryFormFile(bytes) ? ReadBinaryFormFile(bytes, fileName)
                                 : ReadTextFormFile(bytes, fileName);
}

}  // namespace zev::ui
