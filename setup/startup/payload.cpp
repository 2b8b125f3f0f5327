/*
 * Copies the bytes that follow a program image's stub to a separate file, reading in 64 KiB
 * chunks. The stub size is either given or measured from the loaded module.
 */
#include "setup/startup/payload.h"

#include <algorithm>
#include <vector>

#include "setup/platform/error.h"

namespace zev {

bool CopyAppendedData(platform::FileSystem& files, const std::string& filePath,
                      platform::LoadedModule& module, const std::string& outputPath,
                      std::uint32_t stubSize) {
  auto input = files.OpenForReading(filePath);
  // 0 means "not given": the size is measured from the module, and an image that cannot be
  // measured throws.
  if (stubSize == 0) {
    auto measured = GetStubSize(module);
    if (!measured) throw Error("The program image of " + filePath + " is damaged");
    stubSize = *measured;
  }
  std::uint64_t size = input->Size();
  // Returns before the output is created, so a file no larger than its stub leaves nothing behind.
  if (size <= stubSize) return false;

  input->Seek(stubSize);
  auto output = files.CreateForWriting(outputPath);
  std::vector<char> buffer(1 << 16);
  std::uint64_t remaining = size - stubSize;
  while (remaining > 0) {
    // Example: 100000 bytes remaining reads 65536, then 34464.
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, buffer.size()));
    std::size_t got = input->Read(buffer.data(), want);
    // A 0-byte read before the expected size is reached means the file holds less than Size
    // reported.
    if (got == 0) throw Error("Unexpected end of file while reading " + filePath);
    output->Write(buffer.data(), got);
    remaining -= got;
  }
  return true;
}

}  // namespace zev
