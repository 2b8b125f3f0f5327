#pragma once
// What is on the simulated machine before the run (--installed).
#include "setup/platform/sim/sim_machine.h"
#include "setup/script/script_lists.h"
#include "tools/zevsim/zevsim_options.h"

namespace zevsim {

// The package code an earlier revision of the product was installed with.
inline constexpr const char* kOlderPackageCode = "{00000000-0000-4000-8000-0000000000A1}";

// older: the script's product registered with the installer under another package code; same:
// registered under this script's revision code unless the caller's installation did it;
// legacy-v1: the legacy TX880 driver package's files, Start menu
// folders and registry keys, its ASIO DLL at file version 1.x.
void PrepareInstalled(Installed installed, const zev::ScriptLists& script, zev::sim::SimMachine& machine);

}  // namespace zevsim
