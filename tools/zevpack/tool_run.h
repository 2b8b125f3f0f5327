#pragma once
// Runs the outside programs zevpack builds with (wixl, msibuild, zip): found on PATH, their
// output kept for the error message, their clock read as UTC so that times they store do not
// depend on the machine's time zone.
#include <filesystem>
#include <string>
#include <vector>

namespace zevpack {

struct ToolOutcome {
  bool started = true;
  int exitCode = 0;    // -1 when it was not started or did not end normally
  std::string output;  // standard output and standard error, interleaved; why it was not started
};

// Runs program with the arguments in the folder, standard input empty.
ToolOutcome RunTool(const std::string& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder);

// Runs it and throws PackError naming the program, with its output, unless it ends with 0.
void RunToolOrFail(const std::string& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder);

}  // namespace zevpack
