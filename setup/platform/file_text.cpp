/*
 * Reads a whole file into a string, writes one, and replaces one by writing a ".new" file beside
 * it that is then moved over the target.
 */
#include "setup/platform/file_text.h"

#include "setup/platform/error.h"

namespace zev::platform {

std::string ReadWholeFile(FileSystem& files, const std::string& path) {
  auto input = files.OpenForReading(path);
  std::string text;
  text.resize(static_cast<std::size_t>(input->Size()));
  // An empty file skips Read; a short read trims the string to the bytes that came back.
  std::size_t got = text.empty() ? 0 : input->Read(text.data(), text.size());
  text.resize(got);
  return text;
}

bool WriteWholeFile(FileSystem& files, const std::string& path, std::string_view bytes) {
  try {
    auto output = files.CreateForWriting(path);
    output->Write(bytes.data(), bytes.size());
    return true;
  } catch (const Error&) {
    return false;
  }
}

bool ReplaceWholeFile(FileSystem& files, const std::string& path, std::string_view bytes) {
  const std::string fresh = path + ".new";
  if (WriteWholeFile(files, fresh, bytes) && files.MoveOver(fresh, path)) return true;
  // The .new file is removed after either step fails, and the removal's own result is ignored.
  files.RemoveFile(fresh);
  return false;
}

}  // namespace zev::platform
