#pragma once
// The package's plug-ins on the simulated machine: "Call DLL Function" and "(Un)Install MSI
// Setup" as C++ functions behind the libraries the script names, reading their parameter texts
// with the plug-ins' own parsers.
#include <cstdint>
#include <string>
#include <vector>

#include "plugins/core/plugin_variables.h"
#include "setup/platform/sim/sim_machine.h"
#include "setup/script/script_lists.h"
#include "tools/zevsim/plugin_log.h"

namespace zevsim {

// What the simulated plug-ins act on and where they report. Outlives the run.
struct PluginWorld {
  zev::sim::SimMachine& machine;
  std::vector<std::string> deviceNodes;  // usb_device.h
  PluginLog& log;
  // The device is plugged in only after the setup first looked for it.
  bool deviceHiddenAtFirstLook = false;
  // The installer's answer to the removal of an installed product: 0, 1603 or 3010.
  std::uint32_t removalCode = 0;
};

// The variables the plug-in hands back.
zev::platform::PluginOutcome HandBack(const zev::plugins::PluginVariables& variables);
// What the plug-in cannot carry out: LASTERROR says why, the log says what was refused.
zev::platform::PluginOutcome Refuse(zev::plugins::PluginVariables& variables, const std::string& plugin,
                                    const std::string& what, const std::string& reason, PluginLog& log);

zev::sim::SimPlugin CallDllFunctionPlugin(PluginWorld& world);
zev::sim::SimPlugin MsiSetupPlugin(PluginWorld& world);

// For every enabled plug-in command of the script, the simulation of its plug-in at the path
// the engine loads the library from (the support folder, or the data folder for a command with
// media). A plug-in zevsim does not simulate answers LASTERROR and is logged.
void RegisterPlugins(const zev::ScriptLists& script, const std::string& supportFolder,
                     const std::string& dataFolder, PluginWorld& world);

}  // namespace zevsim
