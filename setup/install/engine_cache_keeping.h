#pragma once
// What "Apply Changes" leaves in the engine cache after a transaction: a copy of the setup
// program and the run's state for maintenance runs, or, after a removal, nothing. Runs on the
// interpreter's thread. The installation has already happened, so every failure of the file
// system is ignored.
#include <optional>
#include <string>

#include "setup/engine/engine_context.h"

namespace zev::install {

// The engine cache of this product: the cache root that the run's ALLUSERS chooses, and the
// product's folder below it (root + REVISIONCODE + "\"), both with a trailing backslash.
struct EngineCacheFolder {
  std::string root;
  std::string folder;
};

// Nothing when the system names no cache root or the run has no revision code: the product's
// folder would then be a relative path or the root itself.
std::optional<EngineCacheFolder> ProductCacheFolder(EngineContext& context);

// The folder inside the product's cache whose presence says the product was only advertised.
inline constexpr const char* kAdvertisedMarker = "__ad";

enum class KeepMode { Install, Advertise };

// After an installation or advertisement: the advertised marker made (advertise) or removed
// when empty (install); the product's folder made and compressed as
// VORN_COMPRESS_INSTALLER_CACHE says; in media mode 2 an empty file named by PRODUCTCODE; copies
// of the running program, of the package (the new instance's when one was made, else ROOTDIR +
// base name + ".msi"), of the resource archive, zev.lib and setup.bmp; the state file with the
// data folder's short form; the run properties (".par"); the language (".lan", removed without
// one). The end of the run then writes the state file whole.
void KeepEngine(EngineContext& context, KeepMode mode, const std::optional<std::string>& newInstancePackage);

// After a removal: the product-code file of media mode 2 and the advertised marker removed,
// then every file and folder of the product's cache. What is left (a file in use) is moved to
// the cache root + "~" + the first free number, and its setup program, zev.lib and the folder
// itself are deleted at the next restart. The end of the run then leaves the cache alone.
void RemoveEngine(EngineContext& context);

}  // namespace zev::install
