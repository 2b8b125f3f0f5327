/*
 * Writes and removes the product's Add/Remove Programs entries, its identity key and instance.dat.
 * RegisterProduct needs the product cache folder and writes under RegistrationRoot.
 * UnregisterProduct deletes under both roots because it does not know which one was used. Each key
 * name comes through KeyBelow, which skips any key whose name variable is empty.
 */
#include "setup/install/product_registration.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "setup/core/text_lines.h"
#include "setup/install/engine_cache_keeping.h"
#include "setup/platform/file_text.h"
#include "setup/platform/text_util.h"

namespace zev::install {

namespace {

using platform::RegistryKey;
using platform::RegistryRoot;
using platform::RegistryValue;

constexpr RegistryRoot kBothRoots[] = {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser};

// An empty name would make the key its parent, which is not ours (the whole Uninstall list).
std::optional<std::string> KeyBelow(std::string_view parent, const std::string& name) {
  if (name.empty()) return std::nullopt;
  return std::string(parent) + name;
}

bool WindowsTwoThousandOrLater(EngineContext& context) {
  const platform::OsVersion version = context.platform.system.Version();
  // NT family at major version 5 or later.
  return version.ntFamily && version.major >= 5;
}

void WriteText(platform::Registry& registry, const RegistryKey& key, const std::string& name, std::string text) {
  registry.WriteValue(key, name, RegistryValue::String(std::move(text)));
}

}  // namespace

RegistryRoot RegistrationRoot(EngineContext& context) {
  // Windows 9x always uses LocalMachine, even for a per-user installation.
  return context.PerMachine() || !context.NtFamily() ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
}

void RegisterProduct(EngineContext& context) {
  const auto cache = ProductCacheFolder(context);
  // Without a cache folder nothing is registered, not even the identity key or instance.dat.
  if (!cache) return;
  platform::Registry& registry = context.platform.registry;
  Variables& variables = context.variables;
  const RegistryRoot root = RegistrationRoot(context);
  const std::string productCode = variables.GetVariable("PRODUCTCODE");
  const std::string title = variables.GetVariable("TITLE");
  const std::string program = cache->folder + context.ProgramFileName();

  // The uninstaller is the cached package name with ".exe" appended.
  if (auto key = KeyBelow(kUninstallKey, productCode); key && WindowsTwoThousandOrLater(context)) {
    const std::string packageName = BaseNameOf(variables.GetVariable("MSIFILE"));
    WriteText(registry, {root, *key}, "UninstallString", cache->folder + packageName + ".exe");
  }
  if (auto path = KeyBelow(kUninstallKey, title)) {
    const RegistryKey key{root, *path};
    const ProductInformation& product = context.Script().productInformation;
    // Each value is written on its own, and empty product strings are written as empty values.
    const std::pair<const char*, std::string> values[] = {
        {"DisplayIcon", program},
        {"DisplayName", title},
        {"UninstallString", "\"" + program + "\" REMOVE=TRUE MODIFY=FALSE"},
        {"ModifyPath", program},
        {"Publisher", product.company},
        {"Contact", product.supportContact},
        {"HelpLink", product.helpLink},
        {"URLUpdateInfo", product.updateInfoLink},
        {"Comments", product.comments},
        {"InstallLocation", variables.ExpandPath(variables.GetVariable("TARGETDIR"))},
    };
    for (const auto& [name, text] : values) WriteText(registry, key, name, text);
  }
  // The key's default value (empty name) holds the cache folder.
  if (auto key = KeyBelow(kIdentCacheKey, productCode)) WriteText(registry, {root, *key}, "", cache->folder);
  // The three values go in on separate lines in this order.
  platform::WriteWholeFile(context.platform.files, cache->folder + "instance.dat",
                           JoinLines({productCode, variables.GetVariable("REVISIONCODE"), title}));
}

void UnregisterProduct(EngineContext& context) {
  platform::Registry& registry = context.platform.registry;
  const auto entry = KeyBelow(kUninstallKey, context.variables.GetVariable("TITLE"));
  const auto identity = KeyBelow(kIdentCacheKey, context.variables.GetVariable("PRODUCTCODE"));
  // Both roots are tried, since the per-machine and OS checks used at install time are not
  // repeated here.
  for (RegistryRoot root : kBothRoots) {
    if (entry) registry.DeleteKey({root, *entry});
    if (identity) registry.DeleteKey({root, *identity});
  }
}

}  // namespace zev::install
