#pragma once
// Script steps of the component tests.
#include <string>

#include "support/script_text.h"

namespace zev::testing {

inline ScriptCommand Define(const std::string& name, bool selected, const std::string& description = "") {
  return {"Define Component", {name, selected ? "TRUE" : "FALSE", description}};
}

// A component command with the name and its second parameter (a flag, size or result).
inline ScriptCommand OnName(const std::string& command, const std::string& name,
                            const std::string& second = "") {
  return {command, {name, second}};
}

}  // namespace zev::testing
