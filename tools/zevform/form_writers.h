#pragma once
// Writers of the two forms of a form file. Reading what they write gives the same tree (the
// same dump) as the tree they were given.
#include <string>

#include "setup/ui/form_file.h"

namespace zevform {

std::string WriteTextFormFile(const zev::ui::FormFile& file);

// The TPF0 stream, without the resource header.
std::string WriteBinaryFormFile(const zev::ui::FormFile& file);

}  // namespace zevform
