#pragma once
// The engine's own compile pass run on script source, its message put at the source line of the
// command it names.
#include <cstddef>
#include <string>

#include "tools/zevc/source_reader.h"

namespace zevc {

struct CheckReport {
  bool passed = true;
  std::size_t line = 0;  // the offending command's heading; 0 for the script as a whole
  std::string message;   // the compile pass's message, line breaks as blanks
};

CheckReport CheckSource(const SourceScript& source);

}  // namespace zevc
