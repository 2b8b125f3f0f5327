#pragma once
// The plug-in libraries and the device maker's libraries of this build (paths given by the
// build as ZEV_*_DLL), loaded by full path and called as the engine and the package script
// call them.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "plugins/plugin_api.h"
#include "setup/core/comma_text.h"

namespace zev::plugins::test {

// A build path as Windows sees it under Wine (drive Z: is the Linux root).
inline std::string WindowsPath(std::string path) {
  for (char& c : path) c = c == '/' ? '\\' : c;
  return "Z:" + path;
}

class Library {
 public:
  explicit Library(const char* linuxPath)
      : path_(WindowsPath(linuxPath)), module_(LoadLibraryA(path_.c_str())) {}
  ~Library() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  const std::string& Path() const { return path_; }
  template <typename Function>
  Function Export(const char* name) const {
    if (module_ == nullptr) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
  }

 private:
  std::string path_;
  HMODULE module_;
};

// Variables by name (as handed back, so letter case counts).
using VariableMap = std::map<std::string, std::string>;

inline VariableMap ToMap(const std::string& commaText) {
  const auto items = SplitCommaText(commaText);
  VariableMap variables;
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) variables[items[i]] = items[i + 1];
  return variables;
}

// The engine's two calls: the length with no buffer, then the text into a buffer of that
// length + 1 (filled with a mark first, so a text shorter than announced shows). Nothing when
// the first call answers -1 or the second does not fill the buffer as announced.
inline std::optional<std::string> RunTwice(ZevRunTimeExecute run, const std::string& variables,
                                           const std::string& parameters,
                                           ZevPluginProgress progress) {
  std::int32_t state = 0;
  const std::int32_t length =
      run(nullptr, variables.c_str(), parameters.c_str(), progress, &state, nullptr);
  if (length < 0) return std::nullopt;
  std::string buffer(static_cast<std::size_t>(length) + 1, '#');
  run(nullptr, variables.c_str(), parameters.c_str(), progress, &state, buffer.data());
  if (buffer.back() != '\0' || std::strlen(buffer.c_str()) != static_cast<std::size_t>(length))
    return std::nullopt;
  buffer.pop_back();
  return buffer;
}

}  // namespace zev::plugins::test
