#pragma once
// What zevpack reports when a project cannot become a package: the message, and the script
// source line it is about (0 when it is about no one line).
#include <cstddef>
#include <stdexcept>
#include <string>

namespace zevpack {

class PackError : public std::runtime_error {
 public:
  explicit PackError(const std::string& message, std::size_t line = 0)
      : std::runtime_error(message), line_(line) {}
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

}  // namespace zevpack
