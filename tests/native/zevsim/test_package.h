#pragma once
// Package folders for zevsim's tests, laid out as zevpack lays them out: setup.exe (a program
// image with the compiled script appended), setup.res (the sample's pages and any support
// files), setup.msi and zev.lib.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/pe_image.h"
#include "support/script_text.h"
#include "support/temp_folder.h"
#include "tools/zevsim/answer_script.h"
#include "tools/zevsim/sim_run.h"
#include "zip_writer.h"

namespace zevsim::testing {

using zev::ScriptCommand;
using Files = std::vector<std::pair<std::string, std::string>>;

inline std::string HostText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteHost(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The sample's pages: welcome, folder, ready and progress with their rules files.
inline Files SamplePages() {
  Files pages;
  for (const auto& entry : std::filesystem::directory_iterator(ZEVSIM_SAMPLE_RESOURCES))
    pages.emplace_back(entry.path().filename().string(), HostText(entry.path()));
  return pages;
}

inline ScriptCommand SetVar(const std::string& name, const std::string& value) {
  return {"Set Variable", {name, value, "FALSE"}};
}
inline ScriptCommand Page(const std::string& dialog) {
  return {"Display Dialog", {dialog, "WIZARD", "TRUE", "", "TRUE", "FALSE"}};
}
inline ScriptCommand ExitWith(int code) { return {"Terminate with Exit Code", {std::to_string(code)}}; }
inline ScriptCommand IfEquals(const std::string& variable, const std::string& value) {
  return {"If", {variable, "0", value, "FALSE"}};
}
inline ScriptCommand End() { return {"End", {}}; }

class TestPackage {
 public:
  // The script and the support files beyond the sample's pages.
  void Write(std::vector<ScriptCommand> commands, const Files& support = {},
             zev::ScriptHeader header = zev::testing::TestHeader()) {
    WriteHost(folder() / "setup.exe",
              zev::testing::PeImage({{0x400, 0x600}}) + zev::testing::ScriptText(std::move(commands), std::move(header)));
    std::vector<zevtest::TestEntry> entries;
    for (const Files& files : {SamplePages(), support})
      for (const auto& [name, data] : files) entries.push_back({.name = name, .data = data});
    WriteHost(folder() / "setup.res", zevtest::BuildZip(entries));
    WriteHost(folder() / "setup.msi", "setup database");
    WriteHost(folder() / "zev.lib", "archive library");
  }

  std::filesystem::path folder() const { return host_.path() / "package"; }

  // zevsim's options for this package: the words after the package folder.
  Options OptionsFor(std::vector<std::string> words) const {
    words.insert(words.begin(), folder().string());
    return ParseOptions(words);
  }
  RunReport Run(std::vector<std::string> words) const { return RunPackage(OptionsFor(std::move(words))); }

 private:
  zev::testing::TempFolder host_;
};

}  // namespace zevsim::testing
