// The variables text (up to the first NUL) and a "Call DLL Function" parameter text (the rest):
// either a request within the argument bound that names a library it may load, or a reason;
// and the variables hand back a text that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plugins/core/dll_call_request.h"
#include "plugins/core/plugin_variables.h"
#include "tests/fuzz/plugin_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zev::plugins;
  const auto [received, parameters] = fuzz::SplitPluginInput(data, size);
  PluginVariables variables(received);

  const DllCallParse parse = ParseDllCallRequest(parameters, variables);
  if (parse.request) {
    if (parse.request->arguments.size() > kMaxDllCallArguments) std::abort();
    if (LocateLibrary(parse.request->library) != parse.request->location) std::abort();
    if (parse.request->function.empty()) std::abort();
  } else if (parse.error.empty()) {
    std::abort();
  }
  variables.ReportFailure(kCallDllPluginName, parse.error);
  const std::string handedBack = variables.CommaText();
  if (PluginVariables(handedBack).CommaText() != handedBack) std::abort();
  return 0;
}
