// The variables text (up to the first NUL) and an "(Un)Install MSI Setup" parameter text (the
// rest): a request that names what its mode needs, or a reason; and the outcome stored where
// the request says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plugins/core/msi_setup_request.h"
#include "plugins/core/plugin_variables.h"
#include "tests/fuzz/plugin_fuzz_input.h"
#include "setup/core/folded_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zev::plugins;
  const auto [received, parameters] = fuzz::SplitPluginInput(data, size);
  PluginVariables variables(received);

  const MsiSetupParse parse = ParseMsiSetupRequest(parameters, variables);
  if (!parse.request) {
    if (parse.error.empty()) std::abort();
    StoreMsiOutcome(variables, parse.resultVariable, parse.errorVariable, MsiOutcome::Error,
                    parse.error);
    return 0;
  }
  const MsiSetupRequest& request = *parse.request;
  const bool named = request.changeInstalledProduct ? IsProductCode(request.productCode)
                                                   : !request.packagePath.empty();
  if (!named) std::abort();
  const std::uint32_t code = size > 0 ? data[0] * 16u : 0;
  StoreMsiOutcome(variables, request.resultVariable, request.errorVariable,
                  ClassifyInstallerCode(code, request.notInstalledIsError), "text");
  // The error variable is written last, so it wins when both name the same variable.
  const bool shared = zev::FoldedEqual{}(request.resultVariable, request.errorVariable);
  if (!request.resultVariable.empty() && !shared && variables.Get(request.resultVariable).empty())
    std::abort();
  return 0;
}
