// zevc: the script source compiler. See docs/script-source.md.
//   zevc compile SOURCE -o SCRIPT     source to the script appended to the setup program
//   zevc decompile SCRIPT -o SOURCE   any compiled script to source that compiles back exactly
//   zevc check SOURCE                 the engine's compile pass, reported at source lines
// "-" reads standard input or writes standard output. Exit codes: 0 done, 1 the check found an
// error, 2 bad source, a file that cannot be read or written, or bad arguments.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "setup/platform/error.h"
#include "tools/common/tool_main.h"
#include "tools/zevc/decompile.h"
#include "tools/zevc/source_check.h"
#include "tools/zevc/source_reader.h"

namespace {

constexpr int kDone = tools::kToolDone;
constexpr int kCheckFailed = 1;

constexpr const char* kUsage =
    "usage: zevc compile SOURCE -o SCRIPT\n"
    "       zevc decompile SCRIPT -o SOURCE\n"
    "       zevc check SOURCE\n";

// A message for the user; main prints it and ends with the failure exit code.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string ReadAll(const std::string& path) {
  if (path == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
  std::ifstream input(path, std::ios::binary);
  if (!input) throw Failure(path + ": cannot be read");
  std::ostringstream bytes;
  bytes << input.rdbuf();
  if (input.bad()) throw Failure(path + ": cannot be read");
  return bytes.str();
}

// Writes beside the target and renames, so that a failed run leaves no half-written file.
void WriteAll(const std::string& path, const std::string& bytes) {
  if (path == "-") {
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    if (!std::cout) throw Failure("standard output cannot be written");
    return;
  }
  const std::string temporary = path + ".zevc-tmp";
  {
    std::ofstream output(temporary, std::ios::binary | std::ios::trunc);
    output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    output.close();
    if (!output) {
      std::remove(temporary.c_str());
      throw Failure(path + ": cannot be written");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::remove(temporary.c_str());
    throw Failure(path + ": cannot be written (" + error.message() + ")");
  }
}

// The source read, or a "file:line: message" failure.
zevc::SourceScript ReadSourceFile(const std::string& path, const std::string& text) {
  try {
    return zevc::ReadSource(text);
  } catch (const zevc::SourceError& error) {
    throw Failure(path + ":" + std::to_string(error.line()) + ": " + error.what());
  }
}

struct Arguments {
  std::string command;
  std::string input;
  std::optional<std::string> output;
};

std::optional<Arguments> Parse(const std::vector<std::string>& words) {
  if (words.empty()) return std::nullopt;
  Arguments arguments{words[0], "", std::nullopt};
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "-o" && i + 1 < words.size() && !arguments.output) {
      arguments.output = words[++i];
    } else if (arguments.input.empty() && !words[i].empty()) {
      arguments.input = words[i];
    } else {
      return std::nullopt;
    }
  }
  if (arguments.input.empty()) return std::nullopt;
  const bool wantsOutput = arguments.command == "compile" || arguments.command == "decompile";
  if (arguments.command != "check" && !wantsOutput) return std::nullopt;
  if (wantsOutput != arguments.output.has_value()) return std::nullopt;
  return arguments;
}

int Run(const Arguments& arguments) {
  const std::string text = ReadAll(arguments.input);
  if (arguments.command == "decompile") {
    WriteAll(*arguments.output, zevc::Decompile(text));
    return kDone;
  }
  const zevc::SourceScript source = ReadSourceFile(arguments.input, text);
  if (arguments.command == "compile") {
    try {
      WriteAll(*arguments.output, zev::BuildText(source.document));
    } catch (const zev::Error& error) {
      throw Failure(arguments.input + ": " + error.what());
    }
    return kDone;
  }
  const zevc::CheckReport report = zevc::CheckSource(source);
  if (report.passed) return kDone;
  std::cerr << arguments.input;
  if (report.line) std::cerr << ":" << report.line;
  std::cerr << ": " << report.message << "\n";
  return kCheckFailed;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::ToolMain<Failure>(argc, argv, "zevc", kUsage, Parse, Run);
}
