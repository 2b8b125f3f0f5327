// "Call DLL Function" on the simulated machine: the three functions the package script calls
// (UsbPresence.dll's GetDevicePresentCount, InfDeploy.dll's InstallDev, kernel32's
// RemoveDirectoryA) answered from the simulated device and disk.
#include <cstdint>
#include <functional>
#include <optional>

#include "plugins/core/dll_call_request.h"
#include "plugins/core/install_dev_request.h"
#include "plugins/core/plugin_variables.h"
#include "setup/platform/text_util.h"
#include "tools/zevsim/report_text.h"
#include "tools/zevsim/sim_plugins.h"
#include "tools/zevsim/usb_device.h"

namespace zevsim {
namespace {

using zev::plugins::ArgumentType;
using zev::plugins::DllCallArgument;
using zev::plugins::DllCallRequest;
using zev::plugins::LibraryLocation;

// A function's answer, or why it cannot be called as asked.
struct CallResult {
  // Given to the script as the function's value; ignored when failure is set.
  std::uint32_t value = 0;
  // Empty when the call went through.
  std::string failure;
};

using Arguments = std::vector<DllCallArgument>;

// The argument count and each argument's type must match, in order.
bool Shaped(const Arguments& arguments, std::initializer_list<ArgumentType> types) {
  if (arguments.size() != types.size()) return false;
  std::size_t i = 0;
  for (ArgumentType type : types)
    if (arguments[i++].type != type) return false;
  return true;
}

CallResult GetDevicePresentCount(PluginWorld& world, const Arguments& arguments) {
  if (!Shaped(arguments, {ArgumentType::String})) return {0, "GetDevicePresentCount takes one string"};
  // The first look reports zero devices once and clears the flag, so every later call counts the
  // simulated nodes.
  if (world.deviceHiddenAtFirstLook) {
    world.deviceHiddenAtFirstLook = false;
    return {0, {}};
  }
  // The string argument goes to PresentCount as given.
  return {static_cast<std::uint32_t>(PresentCount(world.deviceNodes, arguments[0].text)), {}};
}

// FALSE for what InfDeploy.dll refuses (arguments, a missing INF) and for a device that is not
// there to take the driver.
CallResult InstallDev(PluginWorld& world, const Arguments& arguments) {
  using enum ArgumentType;
  if (!Shaped(arguments, {Long, Long, String, String, String}))
    return {0, "InstallDev takes two numbers and three strings"};
  // A refused plan, a missing INF file on the simulated disk, or no device node with the fifth
  // argument's ID each give 0 with no failure. The script therefore sees FALSE, not an error.
  const auto plan = zev::plugins::PlanInstallDev(arguments[0].number, arguments[1].number, arguments[2].text,
                                                 arguments[3].text, arguments[4].text);
  const bool installed = plan && world.machine.files.FileExists(plan->infPath) &&
                         HasNodeWithId(world.deviceNodes, arguments[4].text);
  return {installed ? 1u : 0u, {}};
}

CallResult RemoveDirectoryA(PluginWorld& world, const Arguments& arguments) {
  if (!Shaped(arguments, {ArgumentType::String})) return {0, "RemoveDirectoryA takes one string"};
  zev::sim::SimFileSystem& files = world.machine.files;
  const std::string& folder = arguments[0].text;
  // Only an existing, empty folder is removed, and the result is 1 only if RemoveFolder also
  // succeeds.
  const bool removed = files.FolderExists(folder) && files.ListFolder(folder).empty() && files.RemoveFolder(folder);
  return {removed ? 1u : 0u, {}};
}

struct SimulatedFunction {
  const char* library;
  const char* function;
  CallResult (*call)(PluginWorld&, const Arguments&);
};

// Looked up by library file name without regard to case, and by exact function name.
constexpr SimulatedFunction kFunctions[] = {
    {"UsbPresence.dll", "GetDevicePresentCount", GetDevicePresentCount},
    {"InfDeploy.dll", "InstallDev", InstallDev},
    {"kernel32.dll", "RemoveDirectoryA", RemoveDirectoryA},
};

std::string Described(const DllCallRequest& request) {
  // Numbers are written as digits and strings through Quote, separated by commas.
  std::string text = zev::FileNameOf(request.library) + " " + request.function + "(";
  for (std::size_t i = 0; i < request.arguments.size(); ++i) {
    const DllCallArgument& argument = request.arguments[i];
    text += (i ? ", " : "") +
            (argument.type == ArgumentType::Long ? std::to_string(argument.number) : Quote(argument.text));
  }
  return text + ")";
}

// The call's answer; the failure the real plug-in reports in LASTERROR otherwise.
CallResult Call(PluginWorld& world, const DllCallRequest& request) {
  // Only a library given by full path has to exist on the simulated disk; other locations go
  // straight to the lookup.
  if (request.location == LibraryLocation::FullPath && !world.machine.files.FileExists(request.library))
    return {0, "the library " + request.library + " does not load: it does not exist"};
  for (const SimulatedFunction& simulated : kFunctions)
    if (zev::EqualsIgnoreCase(zev::FileNameOf(request.library), simulated.library) &&
        request.function == simulated.function)
      return simulated.call(world, request.arguments);
  // A library and function pair outside the table fails with a message naming both.
  return {0, zev::FileNameOf(request.library) + " " + request.function + " is not simulated by zevsim"};
}

}  // namespace

zev::sim::SimPlugin CallDllFunctionPlugin(PluginWorld& world) {
  // The world is captured by reference, so it must outlive the returned plugin.
  return [&world](const zev::platform::PluginCall& call) {
    const std::string name(zev::plugins::kCallDllPluginName);
    zev::plugins::PluginVariables variables(call.variables);
    const zev::plugins::DllCallParse parse = zev::plugins::ParseDllCallRequest(call.parameters, variables);
    // A request that does not parse is refused with the raw parameters quoted, since there is no
    // request to describe.
    if (!parse.request) return Refuse(variables, name, Quote(call.parameters), parse.error, world.log);
    const DllCallRequest& request = *parse.request;
    const CallResult result = Call(world, request);
    if (!result.failure.empty()) return Refuse(variables, name, Described(request), result.failure, world.log);
    // The value becomes text for the request's return type, goes into the result variable, and is
    // logged with the call.
    const std::string answer = zev::plugins::ReturnValueText(request.returnType, result.value);
    variables.Set(request.resultVariable, answer);
    world.log.Add(name + ": " + Described(request) + " = " + answer);
    return HandBack(variables);
  };
}

}  // namespace zevsim
