/*
 * Keeps a registry tree in memory for the simulated machine and seeds it from the OS profile.
 * Every operation first turns a key into a list of names through Resolve. On a 64-bit profile,
 * Resolve inserts Wow6432Node after SOFTWARE under HKLM unless the key asks for the 64-bit view.
 * Find then walks those names down from the root's node, and CreateKey makes any that are missing.
 * WriteValue creates its key before storing, so a write never fails for a missing path, while
 * reads, deletes and listings give nothing or false when the walk stops early. The seeds are
 * written through WriteValue, so they are redirected like any other write.
 */
#include "setup/platform/sim/sim_registry.h"

#include <algorithm>

#include "setup/platform/sim/sim_machine_info.h"
#include "setup/platform/text_util.h"

namespace zev::sim {

using platform::RegistryKey;
using platform::RegistryRoot;
using platform::RegistryType;
using platform::RegistryValue;
using platform::RegistryView;

// Children and values are keyed by their lower-case name, which also fixes the listing order.
struct SimRegistry::Node {
  // The spelling the key was first created with; root nodes leave it empty.
  std::string name;
  // Owned children by lower-cased name; erasing an entry frees its whole subtree.
  std::map<std::string, std::unique_ptr<Node>> subkeys;
  // Lower-cased name to the first spelling and the data; a rewrite replaces only the data.
  std::map<std::string, std::pair<std::string, RegistryValue>> values;
};

namespace {

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> names;
  std::string name;
  for (char c : path) {
    if (c != '\\') {
      name += c;
    } else if (!name.empty()) {
      names.push_back(std::move(name));
      name.clear();
    }
  }
  if (!name.empty()) names.push_back(std::move(name));
  return names;
}

}  // namespace

// Creates a node for each of the five roots before any write, because Find, CreateKey and
// DeleteKey look roots up with at(), which throws for a root not in the map.
SimRegistry::SimRegistry(SimSystemInfo& system) : system_(system) {
  for (auto root : {RegistryRoot::ClassesRoot, RegistryRoot::CurrentUser, RegistryRoot::LocalMachine,
                    RegistryRoot::Users, RegistryRoot::CurrentConfig}) {
    roots_[root] = std::make_unique<Node>();
  }
  const std::string currentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  const bool is64Bit = system_.Profile().is64Bit;
  // On a 64-bit profile the default view is the 32-bit one, so it gets the x86 folder; the native
  // folder goes to the 64-bit view below.
  const std::string programFiles = is64Bit ? "C:\\Program Files (x86)" : "C:\\Program Files";
  RegistryKey ownView{RegistryRoot::LocalMachine, currentVersion, RegistryView::Default};
  WriteValue(ownView, "ProgramFilesDir", RegistryValue::String(programFiles));
  WriteValue(ownView, "CommonFilesDir", RegistryValue::String(programFiles + "\\Common Files"));
  // Both views of 64-bit Windows carry the owner.
  const bool nt = system_.Profile().version.ntFamily;
  for (auto view : {RegistryView::Default, RegistryView::Force64}) {
    // On a 32-bit profile Force64 would resolve to the same unredirected path as Default, so the
    // loop stops after one pass.
    if (view == RegistryView::Force64 && !is64Bit) break;
    // NT-family versions keep the owner under Windows NT\CurrentVersion, the others under
    // Windows\CurrentVersion.
    RegistryKey owner{RegistryRoot::LocalMachine, nt ? "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion" : currentVersion, view};
    WriteValue(owner, "RegisteredOwner", RegistryValue::String(system_.Profile().registeredOwner));
    WriteValue(owner, "RegisteredOrganization", RegistryValue::String(system_.Profile().registeredOrganization));
  }
  if (is64Bit) {
    RegistryKey nativeView{RegistryRoot::LocalMachine, currentVersion, RegistryView::Force64};
    WriteValue(nativeView, "ProgramFilesDir", RegistryValue::String("C:\\Program Files"));
    WriteValue(nativeView, "CommonFilesDir", RegistryValue::String("C:\\Program Files\\Common Files"));
  }
  SeedSystemSettings();
}

// What the system information commands read: Internet Explorer's and IIS's versions, the boot
// folder and the user's application data folder. Machine-wide values are in both views of
// 64-bit Windows.
void SimRegistry::SeedSystemSettings() {
  const OsProfile& profile = system_.Profile();
  for (auto view : {RegistryView::Default, RegistryView::Force64}) {
    if (view == RegistryView::Force64 && !profile.is64Bit) break;
    auto machineKey = [view](const char* path) { return RegistryKey{RegistryRoot::LocalMachine, path, view}; };
    WriteValue(machineKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup"), "BootDir", RegistryValue::String("C:\\"));
    if (!profile.internetExplorerVersion.empty())
      WriteValue(machineKey("SOFTWARE\\Microsoft\\Internet Explorer"), "Version",
                 RegistryValue::String(profile.internetExplorerVersion));
    if (profile.iis) {
      const RegistryKey inetStp = machineKey("SOFTWARE\\Microsoft\\InetStp");
      // The IIS pair's ints are stored as DWORD numbers.
      WriteValue(inetStp, "MajorVersion", RegistryValue::Dword(static_cast<std::uint32_t>(profile.iis->first)));
      WriteValue(inetStp, "MinorVersion", RegistryValue::Dword(static_cast<std::uint32_t>(profile.iis->second)));
      WriteValue(inetStp, "PathWWWRoot", RegistryValue::String("C:\\Inetpub\\wwwroot"));
    }
  }
  // The user's folder is written once, because Resolve never redirects HKCU.
  const std::string appData = DefaultFolders(profile)[platform::csidl::kAppData];
  WriteValue({RegistryRoot::CurrentUser, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"},
             "AppData", RegistryValue::String(appData));
}

SimRegistry::~SimRegistry() = default;

// Example on a 64-bit profile: HKLM with SOFTWARE\Foo in the default view gives SOFTWARE,
// Wow6432Node, Foo. The same path stays unchanged with Force64, under HKCU, or when it already
// reads SOFTWARE\Wow6432Node\Foo. Both names match ignoring case, so software\Foo is redirected
// too.
std::vector<std::string> SimRegistry::Resolve(const RegistryKey& key) {
  std::vector<std::string> names = SplitPath(key.path);
  const bool redirected = system_.Profile().is64Bit && key.view != RegistryView::Force64 &&
                          key.root == RegistryRoot::LocalMachine && !names.empty() &&
                          EqualsIgnoreCase(names[0], "SOFTWARE") &&
                          !(names.size() > 1 && EqualsIgnoreCase(names[1], "Wow6432Node"));
  if (redirected) names.insert(names.begin() + 1, "Wow6432Node");
  return names;
}

// Walks from the root's node by lower-cased names. It returns null at the first missing name and
// the root node itself for an empty path.
SimRegistry::Node* SimRegistry::Find(const RegistryKey& key) {
  Node* node = roots_.at(key.root).get();
  for (const std::string& name : Resolve(key)) {
    auto found = node->subkeys.find(ToLowerAscii(name));
    if (found == node->subkeys.end()) return nullptr;
    node = found->second.get();
  }
  return node;
}

bool SimRegistry::KeyExists(const RegistryKey& key) { return Find(key) != nullptr; }

// Makes each missing key on the resolved path, spelled as given now; existing keys keep their
// first spelling. It always returns true, and creating an existing key changes nothing.
bool SimRegistry::CreateKey(const RegistryKey& key) {
  Node* node = roots_.at(key.root).get();
  for (const std::string& name : Resolve(key)) {
    // operator[] inserts a null pointer for a missing name, which the check below replaces with a
    // new node.
    std::unique_ptr<Node>& child = node->subkeys[ToLowerAscii(name)];
    if (!child) {
      child = std::make_unique<Node>();
      child->name = name;
    }
    node = child.get();
  }
  return true;
}

// Gives nullopt both for a missing key and for a missing value; KeyExists tells the two apart.
std::optional<RegistryValue> SimRegistry::ReadValue(const RegistryKey& key, const std::string& name) {
  Node* node = Find(key);
  if (!node) return std::nullopt;
  auto found = node->values.find(ToLowerAscii(name));
  if (found == node->values.end()) return std::nullopt;
  return found->second.second;
}

bool SimRegistry::WriteValue(const RegistryKey& key, const std::string& name, const RegistryValue& value) {
  // Making the path first means the Find below cannot return null.
  CreateKey(key);
  Node* node = Find(key);
  RegistryValue stored = value;
  // Keeps only the low 32 bits of a DWORD's number.
  if (stored.type == RegistryType::Dword) stored.number &= 0xFFFFFFFFu;
  // REG_MULTI_SZ data ends at its first empty string: what follows cannot be read back.
  auto end = std::find(stored.strings.begin(), stored.strings.end(), std::string());
  // Applies to every type: strings a, "", b are stored as just a.
  stored.strings.erase(end, stored.strings.end());
  // A new name keeps its spelling; an existing name keeps its first spelling and only takes the
  // new data.
  auto [entry, added] = node->values.try_emplace(ToLowerAscii(name), name, stored);
  if (!added) entry->second.second = std::move(stored);
  return true;
}

bool SimRegistry::DeleteValue(const RegistryKey& key, const std::string& name) {
  Node* node = Find(key);
  // False when the key or the value is missing; the name matches ignoring case.
  return node && node->values.erase(ToLowerAscii(name)) == 1;
}

// Walks to the parent of the last resolved name and erases that child with its whole subtree. It
// returns false when any key on the way, or the key itself, is missing.
bool SimRegistry::DeleteKey(const RegistryKey& key) {
  std::vector<std::string> names = Resolve(key);
  if (names.empty()) return false;  // a root cannot be deleted
  Node* parent = roots_.at(key.root).get();
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    auto found = parent->subkeys.find(ToLowerAscii(names[i]));
    if (found == parent->subkeys.end()) return false;
    parent = found->second.get();
  }
  return parent->subkeys.erase(ToLowerAscii(names.back())) == 1;
}

bool SimRegistry::DeleteKeyWithoutSubkeys(const RegistryKey& key) {
  const Node* node = Find(key);
  // Only child keys block the delete; values do not.
  return node && node->subkeys.empty() && DeleteKey(key);
}

// Children come in the order of their lower-cased names but with their created spelling. A missing
// key gives nullopt, and a key without children gives an empty list.
std::optional<std::vector<std::string>> SimRegistry::SubkeyNames(const RegistryKey& key) {
  Node* node = Find(key);
  if (!node) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& [folded, child] : node->subkeys) names.push_back(child->name);
  return names;
}

std::optional<std::vector<std::string>> SimRegistry::ValueNames(const RegistryKey& key) {
  Node* node = Find(key);
  if (!node) return std::nullopt;
  std::vector<std::string> names;
  // Same order rule as SubkeyNames: sorted by folded name, listed with the first spelling.
  for (const auto& [folded, entry] : node->values) names.push_back(entry.first);
  return names;
}

}  // namespace zev::sim
