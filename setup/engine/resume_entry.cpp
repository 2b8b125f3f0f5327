/*
 * Manages the Run registry value that starts the setup again after a restart. The value name comes
 * from the product code and the command line from this process's arguments. Writing uses the root
 * ALLUSERS picks; removal clears both roots.
 */
#include "setup/engine/resume_entry.h"

namespace zev {

using platform::RegistryRoot;

std::string ResumeValueName(std::string_view productCode) {
  constexpr std::size_t kLength = 8;
  const std::size_t brace = productCode.find('{');
  // For example, "{12345678-ABCD-...}" gives "12345678". Fewer than eight characters after the
  // brace also give an empty name.
  if (brace == std::string_view::npos || productCode.size() < brace + 1 + kLength) return {};
  return std::string(productCode.substr(brace + 1, kLength));
}

std::string ResumeCommandLine(EngineContext& context) {
  const CommandLineSettings& commandLine = context.process.CommandLine();
  // The path is used as it stands; a path with blanks is not quoted.
  std::string line = commandLine.selfExtractorPath.empty() ? context.platform.system.ExecutablePath()
                                                           : commandLine.selfExtractorPath;
  if (!commandLine.text.empty()) line += " " + commandLine.text;
  return line;
}

bool WriteResumeEntry(EngineContext& context) {
  const std::string name = ResumeValueName(context.variables.GetVariable("PRODUCTCODE"));
  if (name.empty()) return false;
  // The root follows ALLUSERS as it is when the entry is written.
  const platform::RegistryKey key{context.PerMachine() ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser,
                                  kResumeRunKey};
  return context.platform.registry.WriteValue(key, name, platform::RegistryValue::String(ResumeCommandLine(context)));
}

void RemoveResumeEntry(EngineContext& context) {
  const std::string name = ResumeValueName(context.variables.GetVariable("PRODUCTCODE"));
  if (name.empty()) return;
  // Both roots are cleared whatever ALLUSERS is now, and a failed delete is not reported.
  for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine})
    context.platform.registry.DeleteValue({root, kResumeRunKey}, name);
}

}  // namespace zev
