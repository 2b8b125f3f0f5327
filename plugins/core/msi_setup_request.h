#pragma once
// The parameter text of "(Un)Install MSI Setup", nine fields:
//   1 installer property text (expanded), e.g. REMOVE=ALL
//   2 TRUE: change the installed product of field 3; FALSE: install the package of field 5
//   3 product code (expanded), a GUID in braces; needed when field 2 is TRUE
//   4 TRUE: a product that is not installed is an error; FALSE: there is nothing to do
//   5 package path (expanded); needed when field 2 is FALSE
//   6 installer log file (expanded; empty: no log)
//   7 result variable, 8 error-text variable (empty: not kept)
//   9 TRUE: report the start and end through the progress callback, which may stop it first
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plugins/core/plugin_variables.h"

namespace zev::plugins {

inline constexpr std::string_view kMsiSetupPluginName = "(Un)Install MSI Setup";

struct MsiSetupRequest {
  std::string propertyText;
  bool changeInstalledProduct = true;
  std::string productCode;
  bool notInstalledIsError = false;
  std::string packagePath;
  std::string logFile;
  std::string resultVariable;
  std::string errorVariable;
  bool reportProgress = false;
};

// The request, or the reason it cannot be carried out with the result and error variables as
// far as the text names them (so the failure reaches the script where it looks).
struct MsiSetupParse {
  std::optional<MsiSetupRequest> request;
  std::string error;
  std::string resultVariable;
  std::string errorVariable;
};

MsiSetupParse ParseMsiSetupRequest(std::string_view parameterText,
                                   const PluginVariables& variables);

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with hexadecimal digits.
bool IsProductCode(std::string_view text);

// What the result variable receives.
enum class MsiOutcome { Success, NotInstalled, Reboot, Error };

// Windows Installer's answer: 0 success; 3010 and 1641 a restart is needed; 1605 (unknown
// product) per field 4; anything else an error.
MsiOutcome ClassifyInstallerCode(std::uint32_t code, bool notInstalledIsError);
// "SUCCESS", "NOTINSTALLED", "REBOOT", "ERROR".
std::string_view OutcomeText(MsiOutcome outcome);

// The result variable := the outcome; the error variable := errorText for an error, else empty.
void StoreMsiOutcome(PluginVariables& variables, std::string_view resultVariable,
                     std::string_view errorVariable, MsiOutcome outcome,
                     std::string_view errorText);

}  // namespace zev::plugins
