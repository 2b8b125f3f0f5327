// What the setup database's components of three commands do on the simulated machine: files
// into their folder, a shortcut file, a registry value; and their removal.
#include <cstdlib>

#include "setup/platform/text_util.h"
#include "tools/zevsim/package_installer.h"

namespace zevsim {
namespace {

using zev::platform::RegistryKey;
using zev::platform::RegistryRoot;
using zev::platform::RegistryValue;

// The files one "Install Files" command names, without their folders.
std::vector<std::string> FileNames(const std::string& sources) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= sources.size()) {
    const std::size_t bar = std::min(sources.find('|', start), sources.size());
    std::string source = sources.substr(start, bar - start);
    for (char& c : source)
      if (c == '/') c = '\\';
    if (!zev::FileNameOf(source).empty()) names.push_back(zev::FileNameOf(source));
    start = bar + 1;
  }
  return names;
}

void RemoveFolderWhenEmpty(zev::sim::SimFileSystem& files, const std::string& folder) {
  // The folder comes with its trailing backslash. It is removed, without that backslash, only when
  // it exists and lists nothing.
  if (files.FolderExists(folder) && files.ListFolder(folder).empty())
    files.RemoveFolder(folder.substr(0, folder.size() - 1));
}

std::optional<RegistryRoot> RootNumbered(const std::string& text) {
  constexpr RegistryRoot kRoots[] = {RegistryRoot::ClassesRoot, RegistryRoot::CurrentUser, RegistryRoot::LocalMachine,
                                     RegistryRoot::Users};
  // Only the single digits 0 to 3 are accepted: "2" gives LocalMachine, and anything else gives no
  // root, so the registry command does nothing.
  if (text.size() != 1 || text[0] < '0' || text[0] > '3') return std::nullopt;
  return kRoots[text[0] - '0'];
}

// The data as the kind of value says: 0 text, 1 expandable text, 2 a number, 3 hexadecimal bytes.
std::optional<RegistryValue> TypedValue(const std::string& kind, const std::string& data) {
  if (kind == "0") return RegistryValue::String(data);
  if (kind == "1") return RegistryValue::ExpandString(data);
  // The text is read as decimal by strtoul and cut to 32 bits; text that is no number gives 0.
  if (kind == "2") return RegistryValue::Dword(static_cast<std::uint32_t>(std::strtoul(data.c_str(), nullptr, 10)));
  // Kind 3 needs an even count of hex digits, read two at a time: "0aff" gives bytes 0x0a and
  // 0xff. An odd count or an unknown kind gives no value.
  if (kind != "3" || data.size() % 2) return std::nullopt;
  std::vector<std::byte> bytes;
  for (std::size_t i = 0; i < data.size(); i += 2)
    bytes.push_back(static_cast<std::byte>(std::strtoul(data.substr(i, 2).c_str(), nullptr, 16)));
  return RegistryValue::Binary(std::move(bytes));
}

}  // namespace

void InstallFilesEffect(const zev::ScriptLists& script, const SwitchedCommand& command, zev::sim::SimMachine& machine) {
  const std::string folder = command.Value(1);
  // Value property 1 is the target folder; without it the command does nothing, whether installing
  // or removing.
  if (folder.empty()) return;
  const std::string target = zev::WithTrailingBackslash(folder);
  zev::sim::SimFileSystem& files = machine.files;
  if (!command.removing) files.CreateFolders(target);
  for (const std::string& name : FileNames(script.GetParameter(command.index, 1))) {
    const std::string path = target + name;
    // Removal deletes each named file and its COM server entry, then deletes the folder if it
    // ended up empty. Installing writes placeholder text and registers each .DLL by its
    // upper-cased path.
    if (command.removing) {
      files.RemoveFile(path);
      machine.processes.comServers.erase(zev::ToUpperAscii(path));
      continue;
    }
    files.WriteText(path, "zevsim: " + name + " from the setup database\r\n");
    // An installed library registers as a COM server ("Register Library").
    if (zev::ToUpperAscii(name).ends_with(".DLL")) machine.processes.comServers.insert(zev::ToUpperAscii(path));
  }
  if (command.removing) RemoveFolderWhenEmpty(files, target);
}

void ShortcutEffect(const zev::ScriptLists& script, const SwitchedCommand& command, zev::sim::SimMachine& machine) {
  const std::string folder = command.Value(1);
  const std::string& name = script.GetParameter(command.index, 2);
  // The shortcut is <folder>\<name>.lnk, with the name from script parameter 2. The file records
  // value properties 2 and 3 as its target and arguments.
  if (folder.empty() || name.empty()) return;
  const std::string target = zev::WithTrailingBackslash(folder);
  const std::string link = target + name + ".lnk";
  zev::sim::SimFileSystem& files = machine.files;
  if (command.removing) {
    files.RemoveFile(link);
    RemoveFolderWhenEmpty(files, target);
    return;
  }
  files.CreateFolders(target);
  files.WriteText(link, "target: " + command.Value(2) + "\r\narguments: " + command.Value(3) + "\r\n");
}

void RegistryEffect(const zev::ScriptLists& script, const SwitchedCommand& command, zev::sim::SimMachine& machine) {
  const auto root = RootNumbered(script.GetParameter(command.index, 2));
  const auto value = TypedValue(script.GetParameter(command.index, 1), command.Value(3));
  const std::string path = command.Value(1);
  // Root, value kind and key path must all be valid even for a removal, though a removal never
  // writes the data.
  if (!root || !value || path.empty()) return;
  const RegistryKey key{*root, path};
  if (!command.removing) {
    machine.registry.WriteValue(key, command.Value(2), *value);
    return;
  }
  machine.registry.DeleteValue(key, command.Value(2));
  // A failed listing counts as non-empty through the "?" placeholder, so the key is deleted only
  // when both listings succeed and are empty.
  const bool empty = machine.registry.ValueNames(key).value_or(std::vector<std::string>{"?"}).empty() &&
                     machine.registry.SubkeyNames(key).value_or(std::vector<std::string>{"?"}).empty();
  if (empty) machine.registry.DeleteKeyWithoutSubkeys(key);
}

}  // namespace zevsim
