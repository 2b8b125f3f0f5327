// The "(Un)Install MSI Setup" plug-in: removes (or changes) an installed product, or installs
// a package, through Windows Installer without its user interface, and tells the script how it
// went in a result variable and an error-text variable.
#include <windows.h>

#include <cstdint>
#include <string>

#include "plugins/core/msi_setup_request.h"
#include "plugins/core/plugin_variables.h"
#include "plugins/msi_setup/msi_transaction.h"
#include "plugins/win32/run_time_execute.h"
#include "setup/platform/win32/system_error.h"

namespace zev::plugins {
namespace {

constexpr std::uint32_t kUserExit = 1602;  // ERROR_INSTALL_USEREXIT
constexpr std::int32_t kStart = 0;
constexpr std::int32_t kEnd = 100;

// False when the progress callback asks to stop.
bool Report(const PluginCall& call, const MsiSetupRequest& request, std::int32_t percent) {
  if (!request.reportProgress || call.progress == nullptr) return true;
  const std::string text = request.changeInstalledProduct
                               ? "Windows Installer: " + request.productCode
                               : "Windows Installer: " + request.packagePath;
  return call.progress(percent, text.c_str()) != 0;
}

}  // namespace

std::string RunPlugin(const PluginCall& call) {
  PluginVariables variables(call.variables);
  const MsiSetupParse parse = ParseMsiSetupRequest(call.parameters, variables);
  if (!parse.request) {
    variables.ReportFailure(kMsiSetupPluginName, parse.error);
    StoreMsiOutcome(variables, parse.resultVariable, parse.errorVariable, MsiOutcome::Error,
                    std::string(kMsiSetupPluginName) + ": " + parse.error);
    return variables.CommaText();
  }
  const MsiSetupRequest& request = *parse.request;
  const std::uint32_t code = Report(call, request, kStart) ? RunMsiTransaction(request) : kUserExit;
  Report(call, request, kEnd);
  StoreMsiOutcome(variables, request.resultVariable, request.errorVariable,
                  ClassifyInstallerCode(code, request.notInstalledIsError),
                  win32::SystemErrorText(code));
  return variables.CommaText();
}

}  // namespace zev::plugins
