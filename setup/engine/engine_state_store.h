#pragma once
#include <string>

#include "setup/engine/engine_cache.h"
#include "setup/engine/engine_context.h"

namespace zev {

// How a state file's component lists meet the table: replacing it (the bootstrap), replacing it
// but keeping this package's sizes (an older installation's data), or merging the saved
// selections into the components defined now ("Load Feature Selections").
enum class ComponentLoad { Replace, ReplaceKeepingSizes, Merge };

// The data folder line of a written state file: empty ("Save Feature Selections"), DATADIR
// (the end of the run), or DATADIR's short form (the engine cache's copy made after a
// transaction; empty when the folder does not exist).
enum class DataFolderLine { Empty, Long, Short };

// Reads an installed product's engine state file into the run and writes the run's state back
// into the engine cache.
class EngineStateStore {
 public:
  explicit EngineStateStore(EngineContext& context) : context_(context), locations_(context.platform) {}

  // BaseName + ".dat" in the folder of that name under the cache root that holds it: the
  // per-user root when a per-user state file exists there, else the per-machine root.
  std::string StateFilePath(const std::string& folderName);
  std::string FolderPath(const std::string& folderName);

  // Takes the component lists as asked and restores TARGETDIR, ALLUSERS, STARTMENU, the
  // persistent variables and the 64-bit mode. False when the file is missing or cannot be read;
  // nothing changes then.
  bool Load(const std::string& path, ComponentLoad components);
  // The run's state as the file holds it.
  EngineState Snapshot(DataFolderLine dataFolder);
  // Creates or replaces the file with the snapshot; false when it cannot be written.
  bool Write(const std::string& path, DataFolderLine dataFolder);
  // The saved Windows Installer property list beside a state file, when there is one.
  void LoadProperties(const std::string& statePath);

  // After the run: the cache folder hidden and compressed as VORN_COMPRESS_INSTALLER_CACHE asks;
  // with persistent variables the state file written whole after an installation, otherwise
  // an existing one rewritten with their current values.
  void Save();

 private:
  // The folder name the product's cache has in this run; empty when it cannot be known.
  std::string CacheFolderName();
  std::vector<std::pair<std::string, std::string>> PersistentValues();
  void Rewrite(const std::string& path);

  EngineContext& context_;
  EngineCacheLocations locations_;
};

}  // namespace zev
