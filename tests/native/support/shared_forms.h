#pragma once
// The real forms of the shared folder (ZEV_SHARED_FORMS, set by the test's CMake file), read
// where they lie. Tests skip when the folder is missing.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zev::testing {

inline const std::filesystem::path kSharedForms = ZEV_SHARED_FORMS;

inline bool HaveSharedForms() { return std::filesystem::is_directory(kSharedForms); }

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The .dfm files of one folder (text, binary, binary-real, unknown-class, utf8), sorted.
inline std::vector<std::filesystem::path> SharedFormsIn(const char* folder) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(kSharedForms / folder)) {
    if (entry.path().extension() == ".dfm") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace zev::testing
