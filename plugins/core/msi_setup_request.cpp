/*
 * Turns the nine-field parameter text into an MsiSetupRequest, expanding the texts and paths
 * through the plug-in's variables. It also maps a Windows Installer return code to an outcome.
 * ParseMsiSetupRequest reads the result and error variable names before it checks anything else,
 * so a bad text can still report into them. StoreMsiOutcome writes OutcomeText of the classified
 * code into those variables.
 */
#include "plugins/core/msi_setup_request.h"

#include <vector>

#include "setup/core/comma_text.h"
#include "setup/engine/variables.h"

namespace zev::plugins {
namespace {

constexpr std::size_t kFieldCount = 9;
constexpr std::uint32_t kSuccess = 0;
constexpr std::uint32_t kUnknownProduct = 1605;
constexpr std::uint32_t kRebootInitiated = 1641;
constexpr std::uint32_t kRebootRequired = 3010;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

bool IsProductCode(std::string_view text) {
  constexpr std::string_view kShape = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
  // Compares the text position by position with the template: each X must be a hex digit in either
  // case, and every other character must match exactly. A 38-character text with a 'g' in a digit
  // place fails at that position.
  if (text.size() != kShape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool fits = kShape[i] == 'X' ? IsHexDigit(text[i]) : text[i] == kShape[i];
    if (!fits) return false;
  }
  return true;
}

MsiSetupParse ParseMsiSetupRequest(std::string_view parameterText,
                                   const PluginVariables& variables) {
  const std::vector<std::string> fields = SplitCommaText(parameterText);
  MsiSetupParse parse;
  constexpr std::size_t kResultField = 6;
  constexpr std::size_t kErrorField = 7;
  // The names are taken before the field count is checked. An 8-field text still yields both
  // names, and a 7-field text yields only the result name, so the count error can reach them.
  if (fields.size() > kResultField) parse.resultVariable = VariableNameOf(fields[kResultField]);
  if (fields.size() > kErrorField) parse.errorVariable = VariableNameOf(fields[kErrorField]);
  if (fields.size() != kFieldCount) {
    parse.error = "the parameter text must have " + std::to_string(kFieldCount) +
                  " fields, it has " + std::to_string(fields.size());
    return parse;
  }
  MsiSetupRequest request{
      .propertyText = variables.Expand(fields[0]),
      .changeInstalledProduct = IsTrue(fields[1]),
      .productCode = variables.Expand(fields[2]),
      .notInstalledIsError = IsTrue(fields[3]),
      .packagePath = variables.ExpandPath(fields[4]),
      .logFile = variables.ExpandPath(fields[5]),
      .resultVariable = parse.resultVariable,
      .errorVariable = parse.errorVariable,
      .reportProgress = IsTrue(fields[8]),
  };
  // The product code is checked after expansion, so a variable that expands to a braced GUID
  // passes.
  if (request.changeInstalledProduct && !IsProductCode(request.productCode)) {
    parse.error = "'" + request.productCode + "' is not a product code";
    return parse;
  }
  // When installing, only the package path must be non-empty; the product code is not checked in
  // that case.
  if (!request.changeInstalledProduct && request.packagePath.empty()) {
    parse.error = "no package to install";
    return parse;
  }
  parse.request = std::move(request);
  return parse;
}

// Both reboot codes count as success that needs a restart. 1605 depends on field 4, and every
// other nonzero code is an error.
MsiOutcome ClassifyInstallerCode(std::uint32_t code, bool notInstalledIsError) {
  switch (code) {
    case kSuccess:
      return MsiOutcome::Success;
    case kRebootRequired:
    case kRebootInitiated:
      return MsiOutcome::Reboot;
    case kUnknownProduct:
      return notInstalledIsError ? MsiOutcome::Error : MsiOutcome::NotInstalled;
    default:
      return MsiOutcome::Error;
  }
}

std::string_view OutcomeText(MsiOutcome outcome) {
  switch (outcome) {
    case MsiOutcome::Success:
      return "SUCCESS";
    case MsiOutcome::NotInstalled:
      return "NOTINSTALLED";
    case MsiOutcome::Reboot:
      return "REBOOT";
    case MsiOutcome::Error:
      // Error leaves the switch, so it and any value outside the enum both give "ERROR".
      break;
  }
  return "ERROR";
}

void StoreMsiOutcome(PluginVariables& variables, std::string_view resultVariable,
                     std::string_view errorVariable, MsiOutcome outcome,
                     std::string_view errorText) {
  variables.Set(resultVariable, OutcomeText(outcome));
  // An outcome other than Error clears the error variable instead of leaving an older text in it.
  variables.Set(errorVariable, outcome == MsiOutcome::Error ? errorText : std::string_view());
}

}  // namespace zev::plugins
