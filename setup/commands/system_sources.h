#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "setup/platform/machine_info.h"
#include "setup/platform/registry.h"
#include "setup/platform/system_facts.h"

namespace zev {

// What the system queries of "Get System Settings" and "Get Folder Location" read: the
// machine, and the registry through the view the command's registry view flag selects.
struct SystemSources {
  platform::SystemFacts& facts;
  platform::MachineInfo& machine;
  platform::Registry& registry;
  platform::RegistryView view = platform::RegistryView::Default;
  bool targetsWin32 = true;

  // A string value's text; empty when the value is missing or not a string.
  std::string RegistryText(platform::RegistryRoot root, const std::string& key, const std::string& name);
  // A DWORD value; nothing when it is missing or of another type.
  std::optional<std::uint32_t> RegistryNumber(const std::string& localMachineKey, const std::string& name);
};

}  // namespace zev
