#pragma once
// Turns any compiled script into source that compiles back to the same bytes.
#include <string>
#include <string_view>

#include "setup/script/script_builder.h"

namespace zevc {

// The commands and header fields as the authoring form holds them; every part that this form
// would not build back exactly is kept raw (so is the text after the last part).
zev::ScriptDocument DocumentOf(const zev::ScriptParts& parts);

// Source for the compiled text, checked: compiling it gives the text again. A script whose
// readable form does not read back so is written with every part raw.
std::string Decompile(std::string_view compiled);

// Compiles source to the appended script text. Throws SourceError, and zev::Error when the
// raw parts given cannot be written as they are.
std::string Compile(std::string_view source);

}  // namespace zevc
