#include "setup/platform/folder_tree.h"

namespace zev::platform {

void EmptyFolder(FileSystem& files, const std::string& folder) {
  for (const FolderEntry& entry : files.ListFolder(folder)) {
    const std::string path = folder + entry.name;
    if (entry.isFolder) {
      // A junction goes as a link; what it leads to is not this tree's.
      if (!entry.isReparsePoint) EmptyFolder(files, path + "\\");
      files.RemoveFolder(path);
    } else {
      files.SetNormalAttributes(path);
      files.RemoveFile(path);
    }
  }
}

}  // namespace zev::platform
