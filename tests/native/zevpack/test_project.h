#pragma once
// A project for zevpack's tests: a package header, the commands given as source paragraphs, and
// a files folder holding the sources "Install Files" names.
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "support/temp_folder.h"
#include "tools/zevc/source_reader.h"
#include "tools/zevpack/plan_builder.h"

namespace zevpack::testing {

inline constexpr const char* kProductCode = "{7C1A2B3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D}";
inline constexpr const char* kRevisionCode = "{8D2B3C4E-5F60-4B7C-9D8E-0F1A2B3C4D5E}";

// The package paragraph every test script starts with (six lines).
inline std::string PackageHeader() {
  return std::string("[package]\nproduct-code: ") + kProductCode + "\ntitle: Test Product\nrevision-code: " +
         kRevisionCode + "\ncompany: Corvane\nversion: 1.2.3\n";
}

// The paragraphs after the package header, each preceded by a blank line: the first command's
// heading is line 8, the next one's after the first's lines and a blank.
inline std::string ScriptSource(std::initializer_list<std::string> paragraphs, std::string header = PackageHeader()) {
  std::string source = std::move(header);
  for (const std::string& paragraph : paragraphs) source += "\n" + paragraph + "\n";
  return source;
}

class TestProject {
 public:
  TestProject() {
    std::filesystem::create_directories(Files() / "bin");
    Write(Files() / "licence.txt", "licence text\n");
    Write(Files() / "bin" / "TX880Asio.dll", "MZ not really a driver");
    Write(Files() / "bin" / "LICENCE.TXT", "another licence\n");
  }

  std::filesystem::path Files() const { return folder_.path() / "files"; }
  const std::filesystem::path& Root() const { return folder_.path(); }

  static void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  PackagePlan Plan(const std::string& source) const { return PlanPackage(zevc::ReadSource(source), Files()); }

 private:
  zev::testing::TempFolder folder_;
};

}  // namespace zevpack::testing
