/*
 * Turns the simulated disks and registry into maps from Windows-style names to Entry pairs, and
 * lists what differs between two such maps. DiskSnapshot maps each host path to its drive or UNC
 * name, and RegistrySnapshot records every key and value below five roots. Changes compares a
 * before and an after map in a single pass, which works because std::map keeps both in name order.
 */
#include "tools/zevsim/machine_snapshot.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include "setup/platform/error.h"
#include "tools/zevsim/report_text.h"

namespace zevsim {
namespace {

namespace fs = std::filesystem;
using zev::platform::Registry;
using zev::platform::RegistryKey;
using zev::platform::RegistryRoot;
using zev::platform::RegistryType;
using zev::platform::RegistryValue;
using zev::platform::RegistryView;

// The Windows name of a host path below the simulated disks' root: <root>/c/x is C:\x,
// <root>/unc/server/share/x is \\server\share\x.
std::string WindowsName(const fs::path& relative) {
  std::string name;
  bool first = true;
  bool unc = false;
  for (const fs::path& part : relative) {
    const std::string text = part.string();
    if (first) {
      // The first component is the drive letter or "unc". For example, "c/Program Files/x.dll"
      // gives C:\Program Files\x.dll, and "unc/server/share/x" gives "\" followed by
      // \server\share\x.
      unc = text == "unc";
      name = unc ? "\\" : text + ":";
      first = false;
      continue;
    }
    name += "\\" + text;
  }
  // Drive letters are upper-cased; UNC names and an empty relative path stay as they are.
  if (!unc && !name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw zev::Error("zevsim: cannot read the simulated disk's file " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Hex(const std::vector<std::byte>& bytes) {
  std::string text;
  for (std::byte b : bytes) {
    char digits[4];
    // Each byte becomes two lowercase hex digits, separated by commas: bytes 0x0a and 0xff give
    // "0a,ff", and no bytes give an empty string.
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(b));
    text += (text.empty() ? "" : ",") + std::string(digits);
  }
  return text;
}

std::string ValueText(const RegistryValue& value) {
  switch (value.type) {
    case RegistryType::String: return Quote(value.text);
    case RegistryType::ExpandString: return "expand:" + Quote(value.text);
    case RegistryType::MultiString: {
      std::string text = "multi:";
      for (std::size_t i = 0; i < value.strings.size(); ++i) text += (i ? "," : "") + Quote(value.strings[i]);
      return text;
    }
    // A DWORD shows only the low 32 bits of the number field.
    case RegistryType::Dword: return "dword:" + std::to_string(value.number & 0xFFFFFFFFu);
    case RegistryType::Qword: return "qword:" + std::to_string(value.number);
    case RegistryType::Binary: return "hex:" + Hex(value.bytes);
    case RegistryType::Other: return "type " + std::to_string(value.number) + " hex:" + Hex(value.bytes);
  }
  return "?";
}

constexpr std::pair<RegistryRoot, const char*> kRoots[] = {
    {RegistryRoot::ClassesRoot, "HKCR"},  {RegistryRoot::CurrentUser, "HKCU"},
    {RegistryRoot::LocalMachine, "HKLM"}, {RegistryRoot::Users, "HKU"},
    {RegistryRoot::CurrentConfig, "HKCC"},
};

void AddKey(Registry& registry, const RegistryKey& key, const std::string& name, Snapshot& snapshot) {
  // The key itself gets an entry with a trailing backslash and empty texts, so an empty key still
  // appears and its addition or removal is reported.
  snapshot[name + "\\"] = {"", ""};
  for (const std::string& value : registry.ValueNames(key).value_or(std::vector<std::string>{})) {
    const auto data = registry.ReadValue(key, value);
    if (!data) continue;
    const std::string text = ValueText(*data);
    // The unnamed default value is listed as "(default)". Shown and compare texts are the same, so
    // a change of type or data reports as changed.
    snapshot[name + "\\" + (value.empty() ? "(default)" : value)] = {text, text};
  }
  for (const std::string& subkey : registry.SubkeyNames(key).value_or(std::vector<std::string>{}))
    AddKey(registry, {key.root, key.path.empty() ? subkey : key.path + "\\" + subkey, key.view}, name + "\\" + subkey,
           snapshot);
}

}  // namespace

Snapshot DiskSnapshot(const fs::path& hostRoot) {
  Snapshot snapshot;
  for (auto it = fs::recursive_directory_iterator(hostRoot); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = WindowsName(it->path().lexically_relative(hostRoot));
    // Links are tested first: a link is recorded with its target and is not descended into, since
    // the iterator does not follow directory links by default.
    if (it->is_symlink()) {
      const std::string target = fs::read_symlink(it->path()).string();
      snapshot[name + "\\"] = {"(link)", "link " + target};
    } else if (it->is_directory()) {
      snapshot[name + "\\"] = {"", ""};
    } else {
      const std::string bytes = FileBytes(it->path());
      // A file shows only its size but compares by a std::hash of its contents plus the size, so
      // an edit that keeps the size is normally still told apart.
      snapshot[name] = {"(" + std::to_string(bytes.size()) + " bytes)", std::to_string(std::hash<std::string>{}(bytes)) +
                                                                          " " + std::to_string(bytes.size())};
    }
  }
  return snapshot;
}

Snapshot RegistrySnapshot(Registry& registry) {
  Snapshot snapshot;
  for (const auto& [root, name] : kRoots) {
    // Each root is listed from its top in the Force64 view; the roots get no entry of their own,
    // only the keys below them.
    const RegistryKey top{root, "", RegistryView::Force64};
    for (const std::string& subkey : registry.SubkeyNames(top).value_or(std::vector<std::string>{}))
      AddKey(registry, {root, subkey, RegistryView::Force64}, std::string(name) + "\\" + subkey, snapshot);
  }
  return snapshot;
}

std::vector<std::string> Changes(const Snapshot& before, const Snapshot& after) {
  auto line = [](char mark, const std::string& name, const Entry& entry) {
    return std::string(1, mark) + " " + name + (entry.shown.empty() ? "" : "  " + entry.shown);
  };
  std::vector<std::string> lines;
  auto old = before.begin();
  auto now = after.begin();
  while (old != before.end() || now != after.end()) {
    // A name only in before is removed, a name only in after is added, and a name in both is
    // reported when either text differs. For example, before {A, B} and after {B changed, C} give
    // "- A", "~ B …" and "+ C"; removed lines carry no shown text.
    if (now == after.end() || (old != before.end() && old->first < now->first)) {
      lines.push_back(line('-', old->first, {}));
      ++old;
    } else if (old == before.end() || now->first < old->first) {
      lines.push_back(line('+', now->first, now->second));
      ++now;
    } else {
      if (!(old->second == now->second)) lines.push_back(line('~', now->first, now->second));
      ++old;
      ++now;
    }
  }
  return lines;
}

}  // namespace zevsim
