#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "setup/platform/file_system.h"

namespace zev::sim {

// The simulated machine's disks, kept in a host folder: drive C: is <root>/c, a UNC path
// \\server\share is <root>/unc/server/share. Names follow Windows rules: backslashes or
// slashes, and letter case ignored when finding an existing entry (a new entry keeps the
// spelling it was created with); a path ending in a separator names no file. The hidden and
// compressed attributes, which the host folder cannot hold, are kept beside it by Windows path
// (letter case ignored) and forgotten when the entry is removed through this class.
class SimFileSystem : public platform::FileSystem {
 public:
  explicit SimFileSystem(std::filesystem::path hostRoot);

  // The host path a Windows path refers to.
  std::filesystem::path HostPath(const std::string& windowsPath) const;

  bool FileExists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  bool CreateFolders(const std::string& path) override;
  std::unique_ptr<platform::InputFile> OpenForReading(const std::string& path) override;
  std::unique_ptr<platform::OutputFile> CreateForWriting(const std::string& path) override;
  bool AppendToFile(const std::string& path, const void* data, std::size_t count,
                    bool truncateFirst) override;
  bool CopyOver(const std::string& from, const std::string& to) override;
  // Moves a file (not a folder), replacing a destination file; its attributes go with it.
  bool MoveOver(const std::string& from, const std::string& to) override;
  // Makes the entry writable and clears hidden; compression is kept.
  bool SetNormalAttributes(const std::string& path) override;
  bool SetHidden(const std::string& path) override;
  // Always supported on the simulated disks.
  bool SetCompression(const std::string& path, bool compressed) override;
  // Refused for a file in use (MarkInUse).
  bool RemoveFile(const std::string& path) override;
  // A junction goes as a link, whatever its target holds.
  bool RemoveFolder(const std::string& path) override;
  // The attributes and in-use marks inside go with the folder. Refused across drives.
  bool MoveFolder(const std::string& from, const std::string& to) override;
  // The simulated machine never restarts: an accepted path is only recorded.
  bool DeleteAtRestart(const std::string& path) override;
  // Entries in the order NTFS lists them: names compared upper-cased.
  std::vector<platform::FolderEntry> ListFolder(const std::string& path) override;
  // Short names by the rule of sim_short_names.h; components that fit 8.3 stay as written.
  std::string ShortPath(const std::string& path) override;
  // Read from the file on the simulated disk by sim_ini_reader's rules.
  std::string ReadIniValue(const std::string& path, const std::string& section, const std::string& key) override;

  // Runs at the start of each ListFolder, on the caller's thread, with its Windows path: a
  // test makes a folder slow to list with it (a SimGate). Set before workers run.
  std::function<void(const std::string& path)> beforeListing;

  // Whether the system takes deletions at restart. SimMachine answers for the NT family with
  // an administrator (the pending list lives in HKLM); a file system alone takes them.
  std::function<bool()> acceptsDeletionsAtRestart;
  // The paths DeleteAtRestart accepted, in order, as given.
  std::vector<std::string> DeletionsAtRestart() const;

  // A folder junction at `link` leading to the folder `target` (a host symbolic link): listed
  // as a reparse-point folder, removed as a link.
  bool CreateJunction(const std::string& link, const std::string& target);

  // The file is open elsewhere, like a running program: it cannot be removed or replaced, but
  // it can be renamed and its folder moved. The mark is forgotten with the file.
  void MarkInUse(const std::string& path);

  // Test conveniences: whole-file access by Windows path.
  void WriteText(const std::string& path, const std::string& bytes);
  std::string ReadText(const std::string& path);
  // Attributes set through SetHidden and SetCompression.
  bool IsHidden(const std::string& path) const;
  bool IsCompressed(const std::string& path) const;

 private:
  struct Attributes {
    bool hidden = false;
    bool compressed = false;
    bool inUse = false;
  };

  // The key of an entry in attributes_: its resolved host path below the root, lower-cased.
  std::string AttributeKey(const std::string& windowsPath) const;
  bool Exists(const std::filesystem::path& host) const;
  // The folder's entries in NTFS order, without the test hook.
  std::vector<platform::FolderEntry> Entries(const std::string& path) const;
  // Windows refuses to replace a hidden file (CREATE_ALWAYS, CopyFile) but may append to it.
  bool IsHiddenFile(const std::string& path) const;
  bool IsInUse(const std::string& path) const;
  // Hidden files and files in use cannot be replaced.
  bool CannotReplace(const std::string& path) const { return IsHiddenFile(path) || IsInUse(path); }
  void ForgetAttributes(const std::string& key);

  std::filesystem::path root_;
  mutable std::mutex attributesMutex_;
  std::map<std::string, Attributes> attributes_;
  std::vector<std::string> deletionsAtRestart_;
};

}  // namespace zev::sim
