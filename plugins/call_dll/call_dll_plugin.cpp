// The "Call DLL Function" plug-in: calls one exported stdcall function of a library with the
// parameter text's arguments and stores its return value in a script variable.
#include <windows.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "plugins/core/dll_call_request.h"
#include "plugins/core/plugin_variables.h"
#include "plugins/win32/run_time_execute.h"
#include "plugins/win32/stdcall_invoker.h"
#include "setup/platform/win32/process_setup.h"
#include "setup/platform/win32/system_error.h"
#include "setup/platform/win32/unique_handles.h"

namespace zev::plugins {
namespace {

using win32::UniqueModule;

UniqueModule LoadRequestedLibrary(const DllCallRequest& request) {
  if (request.location == LibraryLocation::SystemFolder)
    return win32::LoadSystemLibrary(request.library.c_str());
  // Its own dependencies come from its folder, not from the setup's.
  return UniqueModule(
      LoadLibraryExA(request.library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

// The return register, or the reason the function was not called.
std::variant<std::uint32_t, std::string> Call(DllCallRequest& request) {
  const UniqueModule library = LoadRequestedLibrary(request);
  if (!library)
    return "cannot load '" + request.library + "': " + win32::SystemErrorText(GetLastError());
  const FARPROC function = GetProcAddress(library.Get(), request.function.c_str());
  if (function == nullptr)
    return "'" + request.library + "' has no function '" + request.function + "'";

  std::vector<std::uintptr_t> slots;
  for (DllCallArgument& argument : request.arguments) {
    if (argument.type == ArgumentType::String)
      slots.push_back(reinterpret_cast<std::uintptr_t>(argument.text.data()));
    else
      slots.push_back(static_cast<std::uint32_t>(argument.number));
  }
  std::uint32_t result = 0;
  if (!CallStdcall(function, slots, result)) return std::string("too many arguments");
  return result;
}

}  // namespace

std::string RunPlugin(const PluginCall& call) {
  PluginVariables variables(call.variables);
  DllCallParse parse = ParseDllCallRequest(call.parameters, variables);
  if (!parse.request) {
    variables.ReportFailure(kCallDllPluginName, parse.error);
    return variables.CommaText();
  }
  const auto outcome = Call(*parse.request);
  if (const auto* error = std::get_if<std::string>(&outcome))
    variables.ReportFailure(kCallDllPluginName, *error);
  else
    variables.Set(parse.request->resultVariable,
                  ReturnValueText(parse.request->returnType, std::get<std::uint32_t>(outcome)));
  return variables.CommaText();
}

}  // namespace zev::plugins
