#pragma once
// Writes a script document as source that ReadSource reads back into the same compiled bytes.
#include <string>

#include "setup/script/script_builder.h"

namespace zevc {

// Identifiers and header identifiers that the reader would make the same are left out;
// parameters go by name where the command has names.
std::string WriteSource(const zev::ScriptDocument& document);

}  // namespace zevc
