#pragma once
// The simulated machine's disks and registry as text, taken before and after a run, and what
// changed between the two.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "setup/platform/registry.h"

namespace zevsim {

// Entry name -> what it holds. Names are Windows paths ("C:\Program Files\x.dll", folders with
// a trailing backslash) and registry keys ("HKLM\SOFTWARE\Corvane\", values after the key:
// "HKLM\SOFTWARE\Corvane\InstallDir").
struct Entry {
  std::string shown;    // what the report prints: a value's data, a file's size
  std::string compare;  // what tells two states apart
  bool operator==(const Entry&) const = default;
};
using Snapshot = std::map<std::string, Entry>;

// The files and folders of every simulated disk kept below the host folder.
Snapshot DiskSnapshot(const std::filesystem::path& hostRoot);
// Every key and value under the five roots, as the system stores them (the 64-bit view of a
// 64-bit Windows, so a 32-bit program's keys show under Wow6432Node).
Snapshot RegistrySnapshot(zev::platform::Registry& registry);

// "+ NAME  SHOWN" for an entry added, "- NAME" for one removed, "~ NAME  SHOWN" for one changed,
// in name order.
std::vector<std::string> Changes(const Snapshot& before, const Snapshot& after);

}  // namespace zevsim
