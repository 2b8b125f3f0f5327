#pragma once
// The file search of "Find All Files" (and of the recursive delete): a mask's matching files,
// optionally with every sub-folder's contents and the sub-folders themselves, each folder
// after its own contents.
#include <functional>
#include <string>
#include <vector>

#include "setup/engine/variables.h"
#include "setup/platform/file_system.h"
#include "setup/workers/worker.h"

namespace zev {

struct FileSearchRequest {
  std::string mask;  // folder and name pattern, e.g. C:\d\*.txt
  bool recurse = false;
  bool includeFolders = false;
};

// Searches below the mask's folder: with recursion, each sub-folder (in the order the file
// system lists them) is searched first and then, with folders included, listed itself; the
// folder's own files matching the pattern come last. Only files are filtered by the pattern.
// Junctions and links count as folders but are not searched.
// `visited` runs once per folder searched; `stopped` is asked before and after listing each
// folder, and a true answer ends the whole search with what was found so far.
std::vector<std::string> SearchFiles(platform::FileSystem& files, const FileSearchRequest& request,
                                     const std::function<bool()>& stopped,
                                     const std::function<void()>& visited);

// The search on a worker thread, reporting one progress step per folder (1 to 100, then
// round from 0) with the text left as it is.
class FileSearchWorker final : public workers::Worker {
 public:
  FileSearchWorker(platform::UiLoop& loop, platform::FileSystem& files, TVariableManager& store,
                   FileSearchRequest request);
  ~FileSearchWorker() override;

  // After the wait: what was found (also when the search was stopped).
  const std::vector<std::string>& Found() const { return found_; }

 private:
  void Work() override;

  platform::FileSystem& files_;
  TVariableManager& store_;
  const FileSearchRequest request_;
  std::vector<std::string> found_;
};

}  // namespace zev
