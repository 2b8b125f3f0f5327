/*
 * Declares the file system backed by kernel32. Each operation works directly on the path it is
 * given and keeps no state between calls. Opening a file for reading or writing throws on failure;
 * the operations that return bool report failure as false instead.
 */
#pragma once
#include "setup/platform/file_system.h"

namespace zev::win32 {

// The file system through the ANSI file functions of kernel32.
class Win32FileSystem final : public platform::FileSystem {
 public:
  bool FileExists(const std::string& path) override;
  bool FolderExists(const std::string& path) override;
  bool CreateFolders(const std::string& path) override;

  std::unique_ptr<platform::InputFile> OpenForReading(const std::string& path) override;
  std::unique_ptr<platform::OutputFile> CreateForWriting(const std::string& path) override;
  // Opens, writes and closes the file on every call, so no handle is held between appends.
  bool AppendToFile(const std::string& path, const void* data, std::size_t count,
                    bool truncateFirst) override;

  bool CopyOver(const std::string& from, const std::string& to) override;
  bool MoveOver(const std::string& from, const std::string& to) override;
  bool SetNormalAttributes(const std::string& path) override;
  bool SetHidden(const std::string& path) override;
  bool SetCompression(const std::string& path, bool compressed) override;
  bool RemoveFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  bool MoveFolder(const std::string& from, const std::string& to) override;
  bool DeleteAtRestart(const std::string& path) override;
  std::vector<platform::FolderEntry> ListFolder(const std::string& path) override;
  std::string ShortPath(const std::string& path) override;
  std::string ReadIniValue(const std::string& path, const std::string& section, const std::string& key) override;
};

}  // namespace zev::win32
