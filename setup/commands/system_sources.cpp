/*
 * The two registry readers that the system settings use, both reading through the view that the
 * SystemSources carries.
 */
#include "setup/commands/system_sources.h"

namespace zev {

using platform::RegistryType;

std::string SystemSources::RegistryText(platform::RegistryRoot root, const std::string& key,
                                        const std::string& name) {
  auto value = registry.ReadValue({root, key, view}, name);
  // Both string and expandable-string values count as text. Any other type, like a missing value,
  // gives empty text.
  if (!value || (value->type != RegistryType::String && value->type != RegistryType::ExpandString)) return {};
  return value->text;
}

std::optional<std::uint32_t> SystemSources::RegistryNumber(const std::string& localMachineKey,
                                                           const std::string& name) {
  auto value = registry.ReadValue({platform::RegistryRoot::LocalMachine, localMachineKey, view}, name);
  // Only a DWORD value counts. Any other type gives nothing, never 0.
  if (!value || value->type != RegistryType::Dword) return std::nullopt;
  return static_cast<std::uint32_t>(value->number);
}

}  // namespace zev
