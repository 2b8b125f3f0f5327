#include "setup/platform/folder_tree.h"

namespace zev::platform {

void EmptyFolder(FileSystem& files, const std::string& folder) {
  for (const FolderEntry& entry : files.ListFolder(folder)) {
    const std::string path = folder + entry.name;
    if (entry.isFolder) {
      EmptyFolder(files, path + "\\");
      files.RemoveFolder(path);
    } else {
      files.SetNormalAttributes(path);
      files.RemoveFile(path);
    }
  }
}

}  // namespace zev::platform
