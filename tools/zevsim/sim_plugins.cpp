/*
 * Puts the simulated plug-ins into the machine's process table, keyed by the path the engine loads
 * each library from. It also gives the shared helpers that hand the variables back or refuse a
 * call. PluginFor picks the simulation by command name, ignoring letter case. Any other plug-in
 * gets NotSimulated, which refuses each call and logs it.
 */
#include "tools/zevsim/sim_plugins.h"

#include "plugins/core/dll_call_request.h"
#include "plugins/core/msi_setup_request.h"
#include "setup/platform/text_util.h"

namespace zevsim {
namespace {

zev::sim::SimPlugin NotSimulated(const std::string& command, PluginWorld& world) {
  // The command is copied into the closure, but world is held by reference, so world must outlive
  // every call the machine makes.
  return [command, &world](const zev::platform::PluginCall& call) {
    zev::plugins::PluginVariables variables(call.variables);
    return Refuse(variables, command, call.parameters, "zevsim does not simulate this plug-in", world.log);
  };
}

zev::sim::SimPlugin PluginFor(const std::string& command, PluginWorld& world) {
  if (zev::EqualsIgnoreCase(command, zev::plugins::kCallDllPluginName)) return CallDllFunctionPlugin(world);
  if (zev::EqualsIgnoreCase(command, zev::plugins::kMsiSetupPluginName)) return MsiSetupPlugin(world);
  return NotSimulated(command, world);
}

}  // namespace

zev::platform::PluginOutcome HandBack(const zev::plugins::PluginVariables& variables) {
  return {variables.CommaText()};
}

// The failure is written into the variables before HandBack, so the returned comma text carries
// it.
zev::platform::PluginOutcome Refuse(zev::plugins::PluginVariables& variables, const std::string& plugin,
                                    const std::string& what, const std::string& reason, PluginLog& log) {
  variables.ReportFailure(plugin, reason);
  log.Add(plugin + ": " + what + ": refused: " + reason);
  return HandBack(variables);
}

void RegisterPlugins(const zev::ScriptLists& script, const std::string& supportFolder,
                     const std::string& dataFolder, PluginWorld& world) {
  // The library is parameter 2 of the command. With no media, only its file name counts, under the
  // support folder. With media, it lies at data folder + media + library. A later command with the
  // same path replaces the earlier plug-in.
  for (std::size_t i = 0; i < script.CommandCount(); ++i) {
    const std::string& name = script.CommandName(i);
    if (!script.IsEnabled(i) || !script.IsPluginCommand(name)) continue;
    const std::string& library = script.GetParameter(i, 2);
    const std::string& media = script.CommandMediaOf(i);
    // As the engine finds the library: a support file by its name, or a media file below the
    // data folder.
    const std::string path = media.empty() ? supportFolder + zev::FileNameOf(library) : dataFolder + media + library;
    world.machine.processes.plugins[path] = PluginFor(name, world);
  }
}

}  // namespace zevsim
