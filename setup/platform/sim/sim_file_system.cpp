/*
 * Maps Windows paths onto a host folder and performs the simulated file operations there. HostPath
 * turns a drive, UNC or relative path into a host path below root_, matching each existing
 * component case-insensitively, and every operation goes through it. Marks the host cannot store
 * (hidden, compressed, in use) live in attributes_ under attributesMutex_, keyed by AttributeKey.
 * The operations that remove, copy or move entries re-key or drop those marks, so the marks follow
 * their entries. Reading and writing go through the HostInputFile and HostOutputFile stream
 * wrappers, which throw Error on failure.
 */
#include "setup/platform/sim/sim_file_system.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <vector>

#include "setup/platform/error.h"
#include "setup/platform/sim/sim_ini_reader.h"
#include "setup/platform/sim/sim_short_names.h"
#include "setup/platform/text_util.h"

namespace zev::sim {

namespace fs = std::filesystem;

namespace {

// Splits on either separator and drops empty components, so "a\\b/" gives {"a", "b"}; a leading or
// doubled separator adds nothing.
std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '\\' || c == '/') {
      // The clear after the move leaves current in a known empty state, since a moved-from
      // string's contents are unspecified.
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

// The existing entry of folder whose name matches ignoring case, or the name as given.
fs::path ResolveComponent(const fs::path& folder, const std::string& name) {
  std::error_code error;
  // The exact spelling is tried first, so the directory scan runs only when the spelling differs;
  // errors from exists or the iterator fall through to the name as given.
  if (fs::exists(folder / name, error)) return folder / name;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (EqualsIgnoreCase(it->path().filename().string(), name)) return it->path();
  }
  // With no match the name keeps its spelling, which is how a new entry keeps the case it was
  // created with.
  return folder / name;
}

// ShortPath gives an empty result for a path of this length or more, so at most 259 characters
// pass.
constexpr std::size_t kMaxPath = 260;  // with the terminating NUL, as Windows counts

bool IsSeparatorChar(char c) { return c == '\\' || c == '/'; }

// "C:\", "\\server\share\" (each with its separator when there is one), or nothing.
std::size_t RootLength(const std::string& path) {
  // "C:\x" gives 3; "C:x" gives 2, since a drive-relative path has no separator to keep.
  if (path.size() >= 2 && path[1] == ':') return path.size() > 2 && IsSeparatorChar(path[2]) ? 3 : 2;
  if (path.size() < 2 || !IsSeparatorChar(path[0]) || !IsSeparatorChar(path[1])) return 0;
  std::size_t at = 2;
  // Skips the server and then the share, each with its following separator: "\\srv\sh\f" gives 2 +
  // 4 + 3 = 9.
  for (int part = 0; part < 2 && at < path.size(); ++part) {
    while (at < path.size() && !IsSeparatorChar(path[at])) ++at;
    if (at < path.size()) ++at;
  }
  return at;
}

// Windows finds no file behind an empty path or one that ends in a separator.
bool CanNameFile(const std::string& path) {
  return !path.empty() && path.back() != '\\' && path.back() != '/';
}

// Reads a host file in binary mode; the size is taken once at open.
class HostInputFile : public platform::InputFile {
 public:
  HostInputFile(const fs::path& path, const std::string& windowsPath)
      : stream_(path, std::ios::binary) {
    std::error_code error;
    // Opening a folder as a stream can succeed on the host, so a folder gets the same missing-file
    // message.
    if (!stream_ || fs::is_directory(path, error))
      throw Error("Cannot open file " + windowsPath + ": the file does not exist");
    size_ = fs::file_size(path, error);
  }
  std::uint64_t Size() override { return size_; }
  void Seek(std::uint64_t offset) override {
    // Clears the end-of-file and fail flags first; otherwise, after a Read has reached the end,
    // the stream would ignore the seek and every later read.
    stream_.clear();
    stream_.seekg(static_cast<std::streamoff>(offset));
  }
  std::size_t Read(void* buffer, std::size_t count) override {
    stream_.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
    // gcount gives what was actually read, so a short read at the end returns fewer bytes instead
    // of failing.
    return static_cast<std::size_t>(stream_.gcount());
  }

 private:
  std::ifstream stream_;
  std::uint64_t size_ = 0;
};

// Creates or truncates a host file in binary mode; each Write checks the stream and throws with
// the Windows path kept in name_.
class HostOutputFile : public platform::OutputFile {
 public:
  HostOutputFile(const fs::path& path, const std::string& windowsPath)
      : stream_(path, std::ios::binary | std::ios::trunc), name_(windowsPath) {
    if (!stream_) throw Error("Cannot create file " + windowsPath);
  }
  void Write(const void* data, std::size_t count) override {
    stream_.write(static_cast<const char*>(data), static_cast<std::streamsize>(count));
    if (!stream_) throw Error("Cannot write file " + name_);
  }

 private:
  std::ofstream stream_;
  std::string name_;
};

}  // namespace

// Drive C: exists from construction; any other drive exists only once its folder is made under the
// root.
SimFileSystem::SimFileSystem(fs::path hostRoot) : root_(std::move(hostRoot)) {
  fs::create_directories(root_ / "c");
}

fs::path SimFileSystem::HostPath(const std::string& windowsPath) const {
  std::string_view rest = windowsPath;
  fs::path host;
  if (rest.size() >= 2 && (rest[0] == '\\' || rest[0] == '/') && (rest[1] == '\\' || rest[1] == '/')) {
    host = root_ / "unc";
    rest.remove_prefix(2);
  } else if (rest.size() >= 2 && rest[1] == ':') {
    // The letter is lower-cased so "D:" and "d:" share <root>/d; whatever follows the colon, even
    // without a separator, resolves from the drive's folder.
    host = root_ / ToLowerAscii(rest.substr(0, 1));
    rest.remove_prefix(2);
  } else {
    host = root_ / "c";  // the simulated process works in C:\.
  }
  // stack holds the resolved path after each kept component, so ".." returns to the previous one;
  // a ".." with nothing kept is dropped, so a path never climbs above its drive or unc folder.
  std::vector<fs::path> stack;
  for (const auto& part : SplitComponents(rest)) {
    if (part == ".") continue;
    if (part == "..") {
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    fs::path parent = stack.empty() ? host : stack.back();
    // Each component is matched inside its already resolved parent, so case is ignored at every
    // level of existing folders.
    stack.push_back(ResolveComponent(parent, part));
  }
  return stack.empty() ? host : stack.back();
}

bool SimFileSystem::FileExists(const std::string& path) {
  std::error_code error;
  return CanNameFile(path) && fs::is_regular_file(HostPath(path), error);
}

bool SimFileSystem::FolderExists(const std::string& path) {
  std::error_code error;
  // No separator check here, so "C:\dir\" counts as a folder.
  return !path.empty() && fs::is_directory(HostPath(path), error);
}

bool SimFileSystem::CreateFolders(const std::string& path) {
  if (path.empty()) return false;
  // Folders are made only on a drive the machine has.
  if (path.size() >= 2 && path[1] == ':' && !Exists(HostPath(path.substr(0, 2)))) return false;
  std::error_code error;
  fs::path host = HostPath(path);
  // Success is judged by is_directory afterwards: a path that is already a folder gives true, and
  // one blocked by a file gives false.
  fs::create_directories(host, error);
  return fs::is_directory(host, error);
}

std::unique_ptr<platform::InputFile> SimFileSystem::OpenForReading(const std::string& path) {
  if (!CanNameFile(path)) throw Error("Cannot open file " + path + ": the file does not exist");
  return std::make_unique<HostInputFile>(HostPath(path), path);
}

std::unique_ptr<platform::OutputFile> SimFileSystem::CreateForWriting(const std::string& path) {
  if (!CanNameFile(path)) throw Error("Cannot create file " + path);
  // A hidden file or one marked in use is refused before the stream would truncate it.
  if (CannotReplace(path)) throw Error("Cannot create file " + path + ": access is denied");
  return std::make_unique<HostOutputFile>(HostPath(path), path);
}

bool SimFileSystem::AppendToFile(const std::string& path, const void* data, std::size_t count,
                                 bool truncateFirst) {
  // Appending to a hidden file is allowed, but truncating counts as replacing it, so hidden
  // refuses only with truncateFirst; a file in use is refused either way.
  if (!CanNameFile(path) || IsInUse(path) || (truncateFirst && IsHiddenFile(path))) return false;
  fs::path host = HostPath(path);
  std::error_code error;
  // Unlike CreateFolders, this makes no folders: the parent must already exist.
  if (!fs::is_directory(host.parent_path(), error)) return false;
  std::ofstream stream(host, std::ios::binary | (truncateFirst ? std::ios::trunc : std::ios::app));
  stream.write(static_cast<const char*>(data), static_cast<std::streamsize>(count));
  // The stream's state after the write reports both an open failure and a write failure.
  return static_cast<bool>(stream);
}

bool SimFileSystem::CopyOver(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::path source = HostPath(from);
  if (!CanNameFile(from) || !CanNameFile(to) || !fs::is_regular_file(source, error) || CannotReplace(to))
    return false;
  // overwrite_existing replaces a plain destination; hidden or in-use destinations were already
  // refused by CannotReplace.
  if (!fs::copy_file(source, HostPath(to), fs::copy_options::overwrite_existing, error)) return false;
  // The copy gets the source's attributes.
  const bool hidden = IsHidden(from);
  // IsHidden takes attributesMutex_ itself, so it and the key are computed before the lock_guard;
  // calling it under the lock would deadlock on the non-recursive mutex.
  const std::string toKey = AttributeKey(to);
  std::lock_guard lock(attributesMutex_);
  // operator[] keeps any compressed mark already on the destination while hidden follows the
  // source.
  attributes_[toKey].hidden = hidden;
  return true;
}

bool SimFileSystem::MoveOver(const std::string& from, const std::string& to) {
  std::error_code error;
  fs::path source = HostPath(from);
  if (!CanNameFile(from) || !CanNameFile(to) || !fs::is_regular_file(source, error)) return false;
  fs::path destination = HostPath(to);
  // A folder destination or one in use is refused; a source in use does not block the move.
  if (fs::is_directory(destination, error) || IsInUse(to)) return false;
  // Keys are taken before the rename, while both paths resolve against the entries as they stand.
  const std::string fromKey = AttributeKey(from);
  const std::string toKey = AttributeKey(to);
  // rename(2) replaces the destination atomically, or leaves it untouched when it fails.
  fs::rename(source, destination, error);
  if (error) return false;
  // Equal keys mean a rename that only changes letter case; the marks already sit under the right
  // key.
  if (fromKey != toKey) {
    std::lock_guard lock(attributesMutex_);
    // The replaced file's marks are dropped first; extract then re-keys the source's node without
    // copying it, and a source without marks leaves the destination with none.
    attributes_.erase(toKey);
    if (auto node = attributes_.extract(fromKey)) {
      node.key() = toKey;
      attributes_.insert(std::move(node));
    }
  }
  return true;
}

bool SimFileSystem::SetNormalAttributes(const std::string& path) {
  std::error_code error;
  // Adds owner read and write to the host permissions, leaving the other bits; a host error, such
  // as a missing path, fails before any mark changes.
  fs::permissions(HostPath(path), fs::perms::owner_read | fs::perms::owner_write,
                  fs::perm_options::add, error);
  if (error) return false;
  const std::string key = AttributeKey(path);
  std::lock_guard lock(attributesMutex_);
  // find rather than operator[], so a path without marks gets no entry; compression and in-use
  // marks stay.
  if (auto found = attributes_.find(key); found != attributes_.end())
    found->second.hidden = false;
  return true;
}

bool SimFileSystem::SetHidden(const std::string& path) {
  // Works for files and folders alike; a missing entry is refused, so no mark is kept for nothing.
  if (!Exists(HostPath(path))) return false;
  const std::string key = AttributeKey(path);
  std::lock_guard lock(attributesMutex_);
  attributes_[key].hidden = true;
  return true;
}

bool SimFileSystem::SetCompression(const std::string& path, bool compressed) {
  if (!Exists(HostPath(path))) return false;
  const std::string key = AttributeKey(path);
  std::lock_guard lock(attributesMutex_);
  attributes_[key].compressed = compressed;
  return true;
}

bool SimFileSystem::RemoveFile(const std::string& path) {
  std::error_code error;
  fs::path host = HostPath(path);
  if (!CanNameFile(path) || !fs::is_regular_file(host, error) || IsInUse(path)) return false;
  // The marks are forgotten only after the host removal succeeds.
  const std::string key = AttributeKey(path);
  if (!fs::remove(host, error)) return false;
  ForgetAttributes(key);
  return true;
}

bool SimFileSystem::RemoveFolder(const std::string& path) {
  std::error_code error;
  fs::path host = HostPath(path);
  // A junction goes as a link, as RemoveDirectory takes it, whatever its target holds.
  const bool link = fs::is_symlink(host, error) && fs::is_directory(host, error);
  // A real folder must be empty; for a link fs::remove deletes the link itself, not its target.
  if (!link && (!fs::is_directory(host, error) || !fs::is_empty(host, error))) return false;
  const std::string key = AttributeKey(path);
  if (!fs::remove(host, error)) return false;
  ForgetAttributes(key);
  return true;
}

bool SimFileSystem::MoveFolder(const std::string& from, const std::string& to) {
  std::error_code error;
  const fs::path source = HostPath(from);
  const fs::path destination = HostPath(to);
  // The destination must not exist at all, unlike MoveOver, which replaces a file.
  if (!fs::is_directory(source, error) || Exists(destination)) return false;
  const std::string fromKey = AttributeKey(from);
  const std::string toKey = AttributeKey(to);
  // The first component of a key is the drive (or "unc").
  auto drive = [](const std::string& key) { return key.substr(0, key.find('/')); };
  // Keys "c/a" and "d/b" differ in their first component, so this move is refused before any
  // rename.
  if (drive(fromKey) != drive(toKey)) return false;
  fs::rename(source, destination, error);
  if (error) return false;
  std::lock_guard lock(attributesMutex_);
  // Re-keyed marks are gathered in moved and merged after the scan, so attributes_ is not changed
  // under its iterator; with fromKey "c/old" and toKey "c/new", "c/old/x" becomes "c/new/x", and
  // the "/" test keeps "c/older" from matching.
  std::map<std::string, Attributes> moved;
  for (auto it = attributes_.begin(); it != attributes_.end();) {
    const std::string& key = it->first;
    if (key == fromKey || key.starts_with(fromKey + "/")) {
      moved[toKey + key.substr(fromKey.size())] = it->second;
      it = attributes_.erase(it);
    } else {
      ++it;
    }
  }
  attributes_.merge(moved);
  return true;
}

bool SimFileSystem::DeleteAtRestart(const std::string& path) {
  // Only an empty path is refused here; a callback that answers false refuses every path.
  if (path.empty() || (acceptsDeletionsAtRestart && !acceptsDeletionsAtRestart())) return false;
  // The path is not checked (Wine takes a missing one too): the list is read at the next start.
  std::lock_guard lock(attributesMutex_);
  // attributesMutex_ also guards this list, so DeletionsAtRestart can run on another thread.
  deletionsAtRestart_.push_back(path);
  return true;
}

std::vector<std::string> SimFileSystem::DeletionsAtRestart() const {
  std::lock_guard lock(attributesMutex_);
  // A copy is returned under the lock, so no caller reads the list while another thread appends.
  return deletionsAtRestart_;
}

bool SimFileSystem::CreateJunction(const std::string& link, const std::string& target) {
  std::error_code error;
  const fs::path host = HostPath(link);
  // Missing parent folders of the link are created first; the symlink call's own error alone
  // decides the result.
  fs::create_directories(host.parent_path(), error);
  fs::create_directory_symlink(HostPath(target), host, error);
  return !error;
}

void SimFileSystem::MarkInUse(const std::string& path) {
  const std::string key = AttributeKey(path);
  std::lock_guard lock(attributesMutex_);
  // operator[] creates an entry even for a path that does not exist yet, so a file can be marked
  // before it is written.
  attributes_[key].inUse = true;
}

bool SimFileSystem::IsInUse(const std::string& path) const {
  const std::string key = AttributeKey(path);
  std::lock_guard lock(attributesMutex_);
  auto found = attributes_.find(key);
  return found != attributes_.end() && found->second.inUse;
}

std::vector<platform::FolderEntry> SimFileSystem::ListFolder(const std::string& path) {
  // The hook runs before the listing, so a test can hold the caller here; ShortPath calls Entries
  // directly and skips it.
  if (beforeListing) beforeListing(path);
  return Entries(path);
}

std::vector<platform::FolderEntry> SimFileSystem::Entries(const std::string& path) const {
  std::vector<platform::FolderEntry> entries;
  std::error_code error;
  // An iteration error ends the listing, giving whatever was gathered, or nothing for a missing
  // folder.
  for (fs::directory_iterator it(HostPath(path), error), end; !error && it != end; it.increment(error))
    entries.push_back({it->path().filename().string(), it->is_directory(error), it->is_symlink(error)});
  // stable_sort keeps names that upper-case alike, such as "a" and "A", in the host's order.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return ToUpperAscii(a.name) < ToUpperAscii(b.name);
  });
  return entries;
}

std::string SimFileSystem::ShortPath(const std::string& path) {
  std::error_code error;
  if (path.empty() || !fs::exists(HostPath(path), error)) return {};
  const std::size_t rootLength = RootLength(path);
  std::string shortPath = path.substr(0, rootLength);
  std::size_t at = rootLength;
  while (at < path.size()) {
    // end is the next separator or the path's end; in "C:\Program Files\x" the first component
    // runs from 3 up to the separator at 16.
    const std::size_t end = std::min(path.find_first_of("\\/", at), path.size());
    const std::string name = path.substr(at, end - at);
    // Empty components, dot components and names that already fit 8.3 are copied as written,
    // without a lookup.
    if (name.empty() || name == "." || name == ".." || FitsShortName(name)) {
      shortPath += name;
    } else {
      std::vector<std::string> names;
      // ShortNameOf gets the parent's listing in NTFS order and the entry's index, so a short name
      // depends on its siblings; the parent is taken from the long path as written.
      for (const auto& entry : Entries(path.substr(0, at))) names.push_back(entry.name);
      const auto found = std::find_if(names.begin(), names.end(),
                                      [&](const std::string& entry) { return EqualsIgnoreCase(entry, name); });
      // A component with no match in its folder makes the whole result empty.
      if (found == names.end()) return {};
      shortPath += ShortNameOf(names, static_cast<std::size_t>(found - names.begin()));
    }
    // Each separator is copied as written, slash or backslash.
    if (end < path.size()) shortPath += path[end];
    at = end + 1;
  }
  return shortPath.size() < kMaxPath ? shortPath : std::string();
}

void SimFileSystem::WriteText(const std::string& path, const std::string& bytes) {
  fs::path host = HostPath(path);
  // Parent folders are made first, which CreateForWriting does not do; its hidden and in-use
  // refusals still apply.
  fs::create_directories(host.parent_path());
  CreateForWriting(path)->Write(bytes.data(), bytes.size());
}

std::string SimFileSystem::ReadText(const std::string& path) {
  auto input = OpenForReading(path);
  std::string bytes(static_cast<std::size_t>(input->Size()), '\0');
  // Resized to the count Read returned, in case fewer bytes were read than the size taken at open.
  bytes.resize(input->Read(bytes.data(), bytes.size()));
  return bytes;
}

bool SimFileSystem::IsHidden(const std::string& path) const {
  const std::string key = AttributeKey(path);
  std::lock_guard lock(attributesMutex_);
  auto found = attributes_.find(key);
  return found != attributes_.end() && found->second.hidden;
}

bool SimFileSystem::IsHiddenFile(const std::string& path) const {
  std::error_code error;
  // Hidden marks can sit on folders too; only a hidden regular file blocks replacement.
  return IsHidden(path) && fs::is_regular_file(HostPath(path), error);
}

bool SimFileSystem::IsCompressed(const std::string& path) const {
  const std::string key = AttributeKey(path);
  std::lock_guard lock(attributesMutex_);
  auto found = attributes_.find(key);
  return found != attributes_.end() && found->second.compressed;
}

std::string SimFileSystem::AttributeKey(const std::string& windowsPath) const {
  // HostPath has already resolved "." and "..", the separators and the spelling of existing
  // entries; lower-casing makes a new entry's key independent of how it is spelt.
  return ToLowerAscii(HostPath(windowsPath).lexically_relative(root_).generic_string());
}

bool SimFileSystem::Exists(const fs::path& host) const {
  std::error_code error;
  // An error counts as absence.
  return fs::exists(host, error);
}

void SimFileSystem::ForgetAttributes(const std::string& key) {
  std::lock_guard lock(attributesMutex_);
  attributes_.erase(key);
}

std::string SimFileSystem::ReadIniValue(const std::string& path, const std::string& section, const std::string& key) {
  // A missing file, or a path ending in a separator, gives empty without reading.
  if (section.empty() || key.empty() || !FileExists(path)) return {};
  try {
    return IniValue(ReadText(path), section, key);
  } catch (const Error&) {
    return {};  // unreadable counts as missing, as for Windows
  }
}

}  // namespace zev::sim
