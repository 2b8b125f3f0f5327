#pragma once
// The dump of a form-file tree: one line per object (depth, kind, class, name, then prop=value
// fields, tab-separated), so that two readings of one form compare line by line.
#include <string>

#include "setup/ui/form_file.h"

namespace zev::ui {

std::string DumpFormFile(const FormFile& file);

}  // namespace zev::ui
