#pragma once
// A folder made for one run and removed with everything in it when it goes out of scope,
// unless it was kept.
#include <filesystem>
#include <string>

namespace zevpack {

class TemporaryFolder {
 public:
  // A new folder named prefix + "XXXXXX" (made unique) inside `parent`.
  TemporaryFolder(const std::filesystem::path& parent, const std::string& prefix);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // It has been renamed into place: nothing is left to remove.
  void Keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  bool kept_ = false;
};

}  // namespace zevpack
