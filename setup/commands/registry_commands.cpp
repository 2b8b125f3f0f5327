#include "setup/commands/registry_commands.h"

#include "setup/commands/registry_value_text.h"

namespace zev {
namespace {

// The key of parameters root and path, in the view the dispatcher set for this command.
std::optional<platform::RegistryKey> KeyOf(Command& c, int rootParameter, int pathParameter) {
  const auto root = RegistryRootOf(c.Number(rootParameter));
  if (!root) return std::nullopt;
  return platform::RegistryKey{*root, c.Path(pathParameter), c.Context().session.mode.RegistryView()};
}

// Parameter 1 var; 2 root; 3 key; 4 value name. An unknown root reads as an error.
std::string CheckedValue(Command& c) {
  const auto key = KeyOf(c, 2, 3);
  if (!key) return std::string(kReadError);
  return CheckedRegistryValue(c.Context().platform.registry, *key, c.Path(4));
}

void ReadRegistry(Command& c) {
  const std::string text = CheckedValue(c);
  c.Store(1, IsRegistryStatusWord(text) ? std::string() : text);
}

void CheckRegistry(Command& c) { c.Store(1, CheckedValue(c)); }

// Parameter 1 root; 2 key; 3 value name; 4 bool whole key. Failures are not reported.
void DeleteRegistry(Command& c) {
  const auto key = KeyOf(c, 1, 2);
  if (!key) return;
  platform::Registry& registry = c.Context().platform.registry;
  if (!c.Bool(4)) {
    registry.DeleteValue(*key, c.Path(3));
    return;
  }
  // A 64-bit target under WOW64 deletes one level only, below a parent: a key with sub-keys,
  // and a key right under the root, stay.
  const bool oneLevel = c.Context().platform.machine.IsWow64() && !c.Context().session.mode.TargetsWin32();
  if (!oneLevel) {
    registry.DeleteKey(*key);
  } else if (key->path.find('\\') != std::string::npos) {
    registry.DeleteKeyWithoutSubkeys(*key);
  }
}

// Parameter 1 var; 2 INI file; 3 section; 4 key. An empty section or key reads nothing.
void GetIniFileSettings(Command& c) {
  const std::string section = c.Path(3);
  const std::string key = c.Path(4);
  std::string value;
  if (!section.empty() && !key.empty()) value = c.Context().platform.files.ReadIniValue(c.Path(2), section, key);
  c.Store(1, value);
}

const CommandSpec kRegistryCommands[] = {
    {"Read Registry", ReadRegistry},
    {"Check Registry", CheckRegistry},
    {"Delete Registry", DeleteRegistry},
    {"Get INI File Settings", GetIniFileSettings},
};

}  // namespace

std::span<const CommandSpec> RegistryCommands() { return kRegistryCommands; }

}  // namespace zev
