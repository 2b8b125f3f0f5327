#pragma once
// The frame of the authoring tools' main: --help prints the usage; arguments the tool's parser
// refuses print it to standard error; a failure becomes one line on standard error and the
// failure exit code. Message is the tool's own failure, shown as it stands; anything else is
// prefixed with the tool's name.
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

inline constexpr int kToolDone = 0;
inline constexpr int kToolFailed = 2;

template <typename Message, typename Parse, typename Run>
int ToolMain(int argc, char** argv, std::string_view name, std::string_view usage, Parse parse, Run run) {
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) {
    std::cout << usage;
    return kToolDone;
  }
  const auto arguments = parse(words);
  if (!arguments) {
    std::cerr << usage;
    return kToolFailed;
  }
  try {
    return run(*arguments);
  } catch (const Message& message) {
    std::cerr << message.what() << "\n";
  } catch (const std::exception& error) {
    std::cerr << name << ": " << error.what() << "\n";
  }
  return kToolFailed;
}

}  // namespace tools
