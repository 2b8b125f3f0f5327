#include "setup/install/engine_cache_keeping.h"

#include "setup/core/text_lines.h"
#include "setup/engine/engine_cache.h"
#include "setup/engine/engine_state_store.h"
#include "setup/install/restart_deletion.h"
#include "setup/platform/file_text.h"
#include "setup/platform/folder_tree.h"
#include "setup/platform/text_util.h"

namespace zev::install {

namespace {

// Enough for any machine; a file system that calls every name taken must not hang the setup.
constexpr int kMaxMovedFolders = 1000;

// A hidden or read-only copy left by an earlier run would refuse to be replaced.
void CopyOverNormal(platform::FileSystem& files, const std::string& from, const std::string& to) {
  files.SetNormalAttributes(to);
  files.CopyOver(from, to);
}

std::string FolderVariable(EngineContext& context, std::string_view name) {
  const std::string value = context.variables.GetVariable(name);
  return value.empty() ? value : WithTrailingBackslash(value);
}

bool MediaModeTwo(EngineContext& context) { return context.Script().mediaMode == 2; }

// The cache root + "~" + the first number no file or folder has; empty when all are taken.
std::string FreeMovedName(platform::FileSystem& files, const std::string& root) {
  for (int number = 0; number < kMaxMovedFolders; ++number) {
    std::string name = root + "~" + std::to_string(number);
    if (!files.FileExists(name) && !files.FolderExists(name)) return name;
  }
  return {};
}

}  // namespace

std::optional<EngineCacheFolder> ProductCacheFolder(EngineContext& context) {
  const std::string revision = context.variables.GetVariable("REVISIONCODE");
  std::string root = EngineCacheLocations(context.platform).Root(context.PerMachine());
  if (root.empty() || revision.empty()) return std::nullopt;
  std::string folder = root + revision + "\\";
  return EngineCacheFolder{std::move(root), std::move(folder)};
}

void KeepEngine(EngineContext& context, KeepMode mode, const std::optional<std::string>& newInstancePackage) {
  context.session.lastApply = EngineSession::Apply::Installed;
  const auto cache = ProductCacheFolder(context);
  if (!cache) return;
  platform::FileSystem& files = context.platform.files;
  const std::string& folder = cache->folder;
  const bool compress = IsTrue(context.variables.GetVariable("VORN_COMPRESS_INSTALLER_CACHE"));

  const std::string marker = folder + kAdvertisedMarker;
  if (mode == KeepMode::Advertise) {
    files.CreateFolders(marker);
    files.SetCompression(marker, compress);
  } else {
    files.RemoveFolder(marker);
  }
  files.CreateFolders(folder);
  files.SetCompression(folder, compress);
  if (MediaModeTwo(context))
    platform::WriteWholeFile(files, folder + context.variables.GetVariable("PRODUCTCODE"), "");

  const std::string rootDir = FolderVariable(context, "ROOTDIR");
  const std::string base = context.BaseName();
  CopyOverNormal(files, context.platform.system.ExecutablePath(), folder + context.ProgramFileName());
  CopyOverNormal(files, newInstancePackage.value_or(rootDir + base + ".msi"), folder + base + ".msi");
  CopyOverNormal(files, rootDir + base + ".res", folder + base + ".res");
  for (const char* name : {"zev.lib", "setup.bmp"}) CopyOverNormal(files, rootDir + name, folder + name);

  EngineStateStore(context).Write(folder + base + ".dat", DataFolderLine::Short);
  platform::WriteWholeFile(files, folder + base + ".par", JoinLines(context.session.runProperties));
  const std::string languagePath = folder + base + ".lan";
  const std::string language = context.variables.GetVariable("LANGUAGE");
  if (language.empty())
    files.RemoveFile(languagePath);
  else
    platform::WriteWholeFile(files, languagePath, JoinLines({language}));
}

void RemoveEngine(EngineContext& context) {
  context.session.lastApply = EngineSession::Apply::Removed;
  const auto cache = ProductCacheFolder(context);
  if (!cache) return;
  platform::FileSystem& files = context.platform.files;
  const std::string& folder = cache->folder;
  if (MediaModeTwo(context)) files.RemoveFile(folder + context.variables.GetVariable("PRODUCTCODE"));
  files.RemoveFolder(folder + kAdvertisedMarker);
  platform::EmptyFolder(files, folder);
  const std::string folderPath = folder.substr(0, folder.size() - 1);
  files.RemoveFolder(folderPath);
  if (!files.FolderExists(folderPath)) return;

  // Something inside is in use (the running copy of the setup program, most often): out of the
  // way under another name, and gone after the next restart. A folder that cannot be moved
  // either (Windows refuses to rename a folder a running program was started from) is deleted
  // where it is at the restart, rather than left behind for good.
  std::string moved = FreeMovedName(files, cache->root);
  if (moved.empty() || !files.MoveFolder(folderPath, moved)) moved = folderPath;
  DeleteAtRestart(context.platform, moved + "\\" + context.ProgramFileName());
  DeleteAtRestart(context.platform, moved + "\\zev.lib");
  DeleteAtRestart(context.platform, moved);
}

}  // namespace zev::install
