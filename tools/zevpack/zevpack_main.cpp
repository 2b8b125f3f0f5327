// zevpack: assembles a setup package folder from a project. See docs/zevpack.md.
//   zevpack SCRIPT --support DIR --stub FILE --lib FILE -o FOLDER [--files DIR]
//   zevpack wxs SCRIPT [--files DIR]       the WiX source of the setup database, to stdout
// Exit codes: 0 done, 2 bad arguments, bad input or a failed step (message on stderr).
#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/tool_main.h"
#include "tools/zevpack/pack_error.h"
#include "tools/zevpack/package_build.h"
#include "tools/zevpack/wxs_writer.h"

namespace {

constexpr int kDone = tools::kToolDone;
constexpr int kFailed = tools::kToolFailed;

constexpr const char* kUsage =
    "usage: zevpack SCRIPT --support DIR --stub FILE --lib FILE -o FOLDER [--files DIR]\n"
    "       zevpack wxs SCRIPT [--files DIR]\n";

struct Arguments {
  bool wxsOnly = false;
  std::string script;
  std::map<std::string, std::string> options;  // "--support" -> value, ...
};

std::optional<Arguments> Parse(std::vector<std::string> words) {
  Arguments arguments;
  if (!words.empty() && words[0] == "wxs") {
    arguments.wxsOnly = true;
    words.erase(words.begin());
  }
  const std::vector<std::string> known =
      arguments.wxsOnly ? std::vector<std::string>{"--files"}
                        : std::vector<std::string>{"--files", "--support", "--stub", "--lib", "-o"};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (std::find(known.begin(), known.end(), word) != known.end()) {
      if (i + 1 == words.size() || words[i + 1].empty() || arguments.options.count(word)) return std::nullopt;
      arguments.options[word] = words[++i];
    } else if (arguments.script.empty() && !word.empty() && word.front() != '-') {
      arguments.script = word;
    } else {
      return std::nullopt;
    }
  }
  if (arguments.script.empty()) return std::nullopt;
  if (!arguments.wxsOnly)
    for (const char* required : {"--support", "--stub", "--lib", "-o"})
      if (!arguments.options.count(required)) return std::nullopt;
  return arguments;
}

std::optional<std::filesystem::path> FilesFolder(const Arguments& arguments) {
  const auto found = arguments.options.find("--files");
  if (found == arguments.options.end()) return std::nullopt;
  return std::filesystem::path(found->second);
}

int Run(const Arguments& arguments) {
  if (arguments.wxsOnly) {
    zevpack::PackagePlan plan = zevpack::PlanScript(arguments.script, FilesFolder(arguments)).plan;
    // Sources relative to here, as wixl run here wants them.
    for (auto& component : plan.components)
      for (auto& file : component.files) file.source = file.source.lexically_proximate(std::filesystem::current_path());
    std::cout << zevpack::WriteWxs(plan);
    std::cout.flush();
    return std::cout ? kDone : kFailed;
  }
  zevpack::PackInputs inputs;
  inputs.script = arguments.script;
  inputs.files = FilesFolder(arguments);
  inputs.support = arguments.options.at("--support");
  inputs.stub = arguments.options.at("--stub");
  inputs.library = arguments.options.at("--lib");
  zevpack::BuildPackage(inputs, arguments.options.at("-o"));
  return kDone;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::ToolMain<zevpack::PackError>(argc, argv, "zevpack", kUsage, Parse, Run);
}
