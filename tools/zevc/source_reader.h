#pragma once
// Reads script source (docs/script-source.md) into the document the script builder writes.
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "setup/script/script_builder.h"

namespace zevc {

// Bad source: the 1-based line it was found on and what is wrong there.
class SourceError : public std::runtime_error {
 public:
  SourceError(std::size_t line, const std::string& message) : std::runtime_error(message), line_(line) {}
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

struct SourceScript {
  zev::ScriptDocument document;
  std::vector<std::size_t> commandLines;                // the heading line of each command
  std::array<std::size_t, zev::kPartCount> rawLines{};  // the heading of each raw part, 0: none
};

// Throws SourceError for anything it cannot read; never anything else but std::bad_alloc.
SourceScript ReadSource(std::string_view text);

// The most parameter lines one source may make: positions given by number fill the gaps below
// them, so a few short lines could otherwise ask for any amount of memory.
inline constexpr std::size_t kMaxParameterLines = 1000000;

}  // namespace zevc
