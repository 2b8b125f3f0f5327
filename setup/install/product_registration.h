#pragma once
// The product's entry in Add/Remove Programs and the key that finds its engine cache. Runs on
// the interpreter's thread after the transaction; the installation has already happened, so
// every failure of the registry and the file system is ignored.
#include "setup/engine/engine_context.h"
#include "setup/platform/registry.h"

namespace zev::install {

// Where the entry goes: HKLM for a per-machine installation and on Windows 9x, else HKCU.
platform::RegistryRoot RegistrationRoot(EngineContext& context);

// After an installation or advertisement (the engine cache kept first): on Windows 2000 and
// later the uninstaller of the installer's own entry (Uninstall\PRODUCTCODE) set to the cached
// program named after the package; the entry Uninstall\TITLE pointing at the cached setup
// program, with the script's product information and the install location; the identity key
// naming the cache folder; instance.dat in the cache folder (product code, revision code,
// title).
void RegisterProduct(EngineContext& context);

// After a removal: the entry Uninstall\TITLE and the identity key, under HKLM and under HKCU.
// Windows Installer removes Uninstall\PRODUCTCODE itself.
void UnregisterProduct(EngineContext& context);

}  // namespace zev::install
