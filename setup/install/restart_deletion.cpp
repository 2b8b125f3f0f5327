/*
 * Schedules a file for deletion at the next restart. On NT the file system does this directly. On
 * Windows 9x a "NUL=short path" line is added to the [Rename] section of WININIT.INI, and the
 * section is created when it is missing. WithDeletionEntry does the text edit and DeleteAtRestart
 * reads and writes the file.
 */
#include "setup/install/restart_deletion.h"

#include <cstddef>
#include <vector>

#include "setup/core/text_lines.h"
#include "setup/platform/error.h"
#include "setup/platform/file_text.h"
#include "setup/platform/text_util.h"

namespace zev::install {

namespace {

constexpr std::string_view kRenameSection = "[Rename]";

std::string_view Trimmed(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  // A line of only spaces and tabs trims to empty.
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

bool IsSectionHeader(std::string_view line) {
  std::string_view text = Trimmed(line);
  return !text.empty() && text.front() == '[';
}

}  // namespace

std::string WithDeletionEntry(std::string_view wininitText, std::string_view shortPath) {
  std::vector<std::string> lines = SplitLines(wininitText);
  const std::string entry = "NUL=" + std::string(shortPath);
  std::size_t section = 0;
  while (section < lines.size() && !EqualsIgnoreCase(Trimmed(lines[section]), kRenameSection)) ++section;
  // With no [Rename] section, one is appended at the end with the entry.
  if (section == lines.size()) {
    lines.emplace_back(kRenameSection);
    lines.push_back(entry);
    return JoinLines(lines);
  }
  // After the section's last entry, so blank lines before the next section stay where they are.
  std::size_t end = section + 1;
  std::size_t insertAt = end;
  for (; end < lines.size() && !IsSectionHeader(lines[end]); ++end)
    if (!Trimmed(lines[end]).empty()) insertAt = end + 1;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
  return JoinLines(lines);
}

bool DeleteAtRestart(platform::Platform& platform, const std::string& path) {
  platform::FileSystem& files = platform.files;
  // NT needs no WININIT.INI; the file system's own restart deletion is used.
  if (platform.system.Version().ntFamily) return files.DeleteAtRestart(path);
  const std::string shortPath = files.ShortPath(path);
  const std::string windows = platform.machine.WindowsFolder();
  // WININIT.INI entries need a short path and the Windows folder; without either it fails.
  if (shortPath.empty() || windows.empty()) return false;
  const std::string wininit = WithTrailingBackslash(windows) + "WININIT.INI";
  std::string text;
  // A missing WININIT.INI starts from empty text and gets a new section.
  if (files.FileExists(wininit)) {
    try {
      text = platform::ReadWholeFile(files, wininit);
    } catch (const Error&) {
      return false;  // rewriting it from nothing would lose the entries of others
    }
  }
  return platform::WriteWholeFile(files, wininit, WithDeletionEntry(text, shortPath));
}

}  // namespace zev::install
