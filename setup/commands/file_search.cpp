#include "setup/commands/file_search.h"

#include "setup/core/file_mask.h"
#include "setup/engine/progress_report.h"

namespace zev {
namespace {

struct Search {
  platform::FileSystem& files;
  const std::string& pattern;
  const FileSearchRequest& request;
  const std::function<bool()>& stopped;
  const std::function<void()>& visited;
  std::vector<std::string> found;
  bool halted = false;

  // Once asked to stop, the search adds nothing more: the caller gets what it has.
  bool Halted() {
    if (!halted && stopped && stopped()) halted = true;
    return halted;
  }

  void Folder(const std::string& folder) {
    if (Halted()) return;
    if (visited) visited();
    // A mask without a folder searches the current folder.
    const std::vector<platform::FolderEntry> entries = files.ListFolder(folder.empty() ? "." : folder);
    if (Halted()) return;
    if (request.recurse) {
      for (const platform::FolderEntry& entry : entries) {
        if (!entry.isFolder) continue;
        // A junction may lead out of the tree or back into it (Vista's "Application Data"
        // leads to its own folder): it is listed, never searched.
        if (!entry.isReparsePoint) Folder(folder + entry.name + "\\");
        if (halted) return;
        if (request.includeFolders) found.push_back(folder + entry.name);
      }
    }
    for (const platform::FolderEntry& entry : entries)
      if (!entry.isFolder && MatchesFileMask(entry.name, pattern)) found.push_back(folder + entry.name);
  }
};

}  // namespace

std::vector<std::string> SearchFiles(platform::FileSystem& files, const FileSearchRequest& request,
                                     const std::function<bool()>& stopped,
                                     const std::function<void()>& visited) {
  const std::size_t cut = request.mask.find_last_of('\\') + 1;  // 0 without a backslash
  const std::string pattern = request.mask.substr(cut);
  Search search{files, pattern, request, stopped, visited, {}};
  search.Folder(request.mask.substr(0, cut));
  return std::move(search.found);
}

FileSearchWorker::FileSearchWorker(platform::UiLoop& loop, platform::FileSystem& files,
                                   TVariableManager& store, FileSearchRequest request)
    : Worker(loop), files_(files), store_(store), request_(std::move(request)) {}

FileSearchWorker::~FileSearchWorker() {
  RequestStop();
  Join();
}

void FileSearchWorker::Work() {
  std::int64_t step = 0;
  found_ = SearchFiles(
      files_, request_, [this] { return StopRequested(); },
      [this, &step] {
        step = step % 101 + 1;
        if (step == 101) step = 0;
        ReportProgress(store_, {std::string(kProgressKeepText), 0, 100, step});
      });
}

}  // namespace zev
