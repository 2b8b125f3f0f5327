// "(Un)Install MSI Setup" on the simulated machine: changing an installed product (the package
// script removes an earlier version with REMOVE=ALL) through the simulated installer's product
// table, installing a package through its transaction.
#include <cstdint>

#include "plugins/core/msi_setup_request.h"
#include "plugins/core/plugin_variables.h"
#include "setup/platform/text_util.h"
#include "tools/zevsim/report_text.h"
#include "tools/zevsim/sim_plugins.h"

namespace zevsim {
namespace {

// Installer result codes that Carry returns or that serve as the starting code;
// ClassifyInstallerCode turns them into an outcome.
constexpr std::uint32_t kUnknownProduct = 1605;
constexpr std::uint32_t kUserExit = 1602;
constexpr std::uint32_t kRestartRequired = 3010;

// The installer's code for the request.
std::uint32_t Carry(PluginWorld& world, const zev::plugins::MsiSetupRequest& request) {
  zev::sim::SimInstaller& installer = world.machine.installer;
  // A package install passes the path and property text to the simulated installer and returns its
  // code unchanged.
  if (!request.changeInstalledProduct)
    return static_cast<std::uint32_t>(installer.Install(request.packagePath, request.propertyText, {}));
  // Changing a product requires it to be installed: any state other than the default gives 1605.
  if (installer.QueryProductState(request.productCode) != zev::platform::install_state::kDefault)
    return kUnknownProduct;
  const bool removal = zev::ToUpperAscii(request.propertyText).find("REMOVE=ALL") != std::string::npos;
  // A change that is not a full removal succeeds without touching the product table.
  if (!removal) return 0;
  // A failed removal leaves the product as it was.
  if (world.removalCode != 0 && world.removalCode != kRestartRequired) return world.removalCode;
  installer.AddProduct(request.productCode, {.state = zev::platform::install_state::kAbsent});
  return world.removalCode;
}

}  // namespace

zev::sim::SimPlugin MsiSetupPlugin(PluginWorld& world) {
  return [&world](const zev::platform::PluginCall& call) {
    const std::string name(zev::plugins::kMsiSetupPluginName);
    zev::plugins::PluginVariables variables(call.variables);
    const zev::plugins::MsiSetupParse parse = zev::plugins::ParseMsiSetupRequest(call.parameters, variables);
    // A request that cannot be parsed still stores an Error outcome in the variables it named
    // before refusing.
    if (!parse.request) {
      zev::plugins::StoreMsiOutcome(variables, parse.resultVariable, parse.errorVariable,
                                    zev::plugins::MsiOutcome::Error, parse.error);
      return Refuse(variables, name, Quote(call.parameters), parse.error, world.log);
    }
    const zev::plugins::MsiSetupRequest& request = *parse.request;
    const std::string target = request.changeInstalledProduct ? request.productCode : request.packagePath;
    const std::string progressText = "Windows Installer: " + target;
    // The code starts as 1602. When progress is reported and the callback answers 0 to the
    // starting call, the request counts as cancelled and Carry never runs.
    std::uint32_t code = kUserExit;
    if (!request.reportProgress || !call.progress || call.progress(0, progressText) != 0) {
      code = Carry(world, request);
      if (request.reportProgress && call.progress) call.progress(100, progressText);
    }
    const auto outcome = zev::plugins::ClassifyInstallerCode(code, request.notInstalledIsError);
    zev::plugins::StoreMsiOutcome(variables, request.resultVariable, request.errorVariable, outcome,
                                  "Windows Installer answered " + std::to_string(code));
    // Each call adds one log line with the property text, the target, the outcome and the raw
    // code.
    world.log.Add(name + ": " + Quote(request.propertyText) + " on " + target + " = " +
                  std::string(zev::plugins::OutcomeText(outcome)) + " (installer code " + std::to_string(code) + ")");
    return HandBack(variables);
  };
}

}  // namespace zevsim
