#pragma once
// Where the setup's original sources are: the data folder holding the product-code file, the
// installed product's registered source folder, or a folder the user points at.
#include <optional>
#include <string>

#include "setup/engine/engine_context.h"

namespace zev::install {

// The folder of the installed product's registered uninstaller (under HKLM for a per-machine
// installation or on Windows 9x, else HKCU), or the media folder the command line names; empty
// when neither is known.
std::string InstalledSourceFolder(EngineContext& context);

// The folder holds the product-code file (PRODUCTCODE as a file name).
bool HoldsProductFile(EngineContext& context, const std::string& folder);

// Asks with the folder browser, titled with the engine's message and owned by the script
// window, until the chosen folder or its "data\" sub-folder holds the product-code file, and
// answers that folder. Nothing when the user cancels; in silent mode at once.
std::optional<std::string> AskForSources(EngineContext& context);

}  // namespace zev::install
