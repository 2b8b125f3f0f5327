/*
 * Out-of-line parts of EngineContext and two path helpers: the registered uninstaller is read from
 * the product's uninstall key, named by the TITLE variable, and cut down to a program path.
 */
#include "setup/engine/engine_context.h"

#include "setup/platform/error.h"
#include "setup/platform/text_util.h"

namespace zev {

EngineContext::EngineContext(platform::Platform& platform, SetupProcess& process)
    : platform(platform), process(process.state), log(process.log), messages(process.messages) {}

const ScriptLists& EngineContext::Script() const {
  // Callers check HasScript or catch this Error before a script is read or after it is freed.
  if (!script_) throw Error("The script has not been read");
  return *script_;
}

std::string EngineContext::ProgramFileName() const {
  return FileNameOf(platform.system.ExecutablePath());
}

std::string EngineContext::RegisteredUninstaller(platform::RegistryRoot root) const {
  auto value = platform.registry.ReadValue({root, kUninstallKey + variables.GetVariable("TITLE")},
                                           "UninstallString");
  // A missing value or any type other than the two string kinds gives an empty path.
  if (!value || (value->type != platform::RegistryType::String &&
                 value->type != platform::RegistryType::ExpandString))
    return {};
  return UninstallerPath(value->text);
}

std::string UninstallerPath(std::string_view uninstallString) {
  std::string path(uninstallString);
  std::size_t quote = path.find('"');
  if (quote == std::string::npos) return path;
  path.erase(quote, 1);
  std::size_t next = path.find('"', quote);
  if (next != std::string::npos) path.erase(next);
  return path;
}

std::string ContainingFolderName(std::string_view programPath) {
  std::string folder = FolderOf(programPath);
  if (folder.empty()) return {};
  // The trailing separator is dropped so that FileNameOf returns the last folder name rather than
  // nothing.
  folder.pop_back();
  return FileNameOf(folder);
}

}  // namespace zev
