/*
 * Simulates Windows Installer: products keyed by upper-cased code, packages by upper-cased path,
 * and a queue of scripted runs. Install, RunInstallAction and ApplyPatch record each call in
 * calls_ with the current log path and then play the next run through PlayNextRun, which passes
 * its messages to the sink. A successful install then adds or removes the package's product, so
 * QueryProductState and GetProductInfo see it. Once the script is empty every run succeeds.
 */
#include "setup/platform/sim/sim_installer.h"

#include <cctype>

#include "setup/platform/text_util.h"

namespace zev::sim {

namespace install_state = platform::install_state;
namespace install_result = platform::install_result;

namespace {

// A product code is a braced GUID: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}. Windows Installer
// rejects a code of another length as an invalid argument; one of this length that is no GUID
// is merely unknown.
constexpr std::size_t kProductCodeLength = 38;

// In a 38-character code the dashes sit at indices 9, 14, 19 and 24; every other inner character
// must be a hex digit of either case.
bool IsProductCode(const std::string& code) {
  if (code.size() != kProductCodeLength || code.front() != '{' || code.back() != '}') return false;
  for (std::size_t i = 1; i + 1 < code.size(); ++i) {
    const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
    if (dash ? code[i] != '-' : !std::isxdigit(static_cast<unsigned char>(code[i]))) return false;
  }
  return true;
}

}  // namespace

void SimInstaller::AddProduct(const std::string& productCode, Product product) {
  // The upper-cased key makes lookups ignore the code's letter case; adding a code again replaces
  // the product.
  products_[ToUpperAscii(productCode)] = std::move(product);
}

int SimInstaller::QueryProductState(const std::string& productCode) {
  if (productCode.size() != kProductCodeLength) return install_state::kInvalidArgument;
  if (!IsProductCode(productCode)) return install_state::kUnknown;
  auto found = products_.find(ToUpperAscii(productCode));
  return found == products_.end() ? install_state::kUnknown : found->second.state;
}

std::optional<std::string> SimInstaller::GetProductInfo(const std::string& productCode,
                                                        const std::string& property) {
  // Unlike QueryProductState, a malformed code of any length just gives no value.
  if (!IsProductCode(productCode)) return std::nullopt;
  auto product = products_.find(ToUpperAscii(productCode));
  if (product == products_.end()) return std::nullopt;
  auto value = product->second.properties.find(property);
  if (value == product->second.properties.end()) return std::nullopt;
  return value->second;
}

void SimInstaller::AddPackage(const std::string& path, SimPackage package) {
  // A shared_ptr lets an open database keep its package alive after AddPackage replaces the entry.
  packages_[ToUpperAscii(path)] = std::make_shared<SimPackage>(std::move(package));
}

const SimPackage* SimInstaller::Package(const std::string& path) const {
  auto found = packages_.find(ToUpperAscii(path));
  return found == packages_.end() ? nullptr : found->second.get();
}

void SimInstaller::Script(ScriptedRun run) { script_.push_back(std::move(run)); }

std::unique_ptr<platform::PackageDatabase> SimInstaller::OpenDatabase(const std::string& path) {
  auto found = packages_.find(ToUpperAscii(path));
  if (found == packages_.end() || found->second->damaged) return nullptr;
  return std::make_unique<SimPackageDatabase>(found->second);
}

bool SimInstaller::EnableLog(const std::string& path) {
  // The path is only remembered and copied into each later recorded call.
  logPath_ = path;
  return true;
}

std::pair<int, bool> SimInstaller::PlayNextRun(const platform::MessageSink& sink) {
  if (duringTransaction) duringTransaction();
  if (script_.empty()) return {install_result::kSuccess, false};
  ScriptedRun run = std::move(script_.front());
  // The run is removed before its messages go out, so a cancelled run is still used up.
  script_.pop_front();
  for (const auto& [type, text] : run.messages) {
    // The installer rolls back and reports that the user ended it.
    if (sink && sink(type, text) == platform::kMessageCancel) return {install_result::kUserExit, false};
  }
  return {run.result, run.rebootAtEnd};
}

namespace {

// Reboot results count as success, so Install applies products after them too.
bool Succeeded(int result) {
  return result == install_result::kSuccess || result == install_result::kRebootRequired ||
         result == install_result::kRebootInitiated;
}

}  // namespace

void SimInstaller::ApplyToProducts(const SimPackage& package, const std::string& commandLine) {
  const std::string productCode = package.Property("ProductCode");
  if (productCode.empty()) return;
  // Upper-casing matches "remove=all" too, anywhere in the line; the erase is harmless for an
  // unregistered product.
  if (ToUpperAscii(commandLine).find("REMOVE=ALL") != std::string::npos) {
    products_.erase(ToUpperAscii(productCode));
    return;
  }
  // A fresh Product replaces any earlier one, so earlier properties not set here are dropped.
  Product product;
  product.properties["ProductName"] = package.Property("ProductName");
  product.properties["VersionString"] = package.Property("ProductVersion");
  auto packageCode = package.summary.find(platform::summary_property::kRevisionNumber);
  if (packageCode != package.summary.end() && std::holds_alternative<std::string>(packageCode->second))
    product.properties["PackageCode"] = std::get<std::string>(packageCode->second);
  AddProduct(productCode, std::move(product));
}

int SimInstaller::Install(const std::string& packagePath, const std::string& commandLine,
                          const platform::MessageSink& sink) {
  // Each call is recorded first, even one whose package then fails to open.
  calls_.push_back({false, packagePath, commandLine, logPath_});
  const SimPackage* package = Package(packagePath);
  // A missing or damaged package fails without using up a scripted run.
  if (!package || package->damaged) return install_result::kPackageOpenFailed;
  const int result = PlayNextRun(sink).first;
  if (Succeeded(result)) ApplyToProducts(*package, commandLine);
  return result;
}

platform::PackageActionResult SimInstaller::RunInstallAction(
    const std::string& packagePath, const std::vector<std::pair<std::string, std::string>>& properties,
    const platform::MessageSink& sink) {
  calls_.push_back({false, packagePath, {}, logPath_, true, properties});
  const SimPackage* package = Package(packagePath);
  if (!package || package->damaged) return {install_result::kPackageOpenFailed, false};
  const auto [result, rebootAtEnd] = PlayNextRun(sink);
  // Only plain success applies products; any other result returns without reboot.
  if (result != install_result::kSuccess) return {result, false};
  std::string commandLine;
  // Joining the properties into a command line lets ApplyToProducts find REMOVE=ALL as for
  // Install: {"REMOVE","ALL"} gives "REMOVE=ALL ".
  for (const auto& [name, value] : properties) commandLine += name + "=" + value + " ";
  ApplyToProducts(*package, commandLine);
  return {result, rebootAtEnd};
}

int SimInstaller::ApplyPatch(const std::string& patchPath, const std::string& commandLine,
                             const platform::MessageSink& sink) {
  calls_.push_back({true, patchPath, commandLine, logPath_});
  // A patch needs no registered package and changes no product.
  return PlayNextRun(sink).first;
}

int SimInstaller::AddSource(const std::string& productCode, const std::string& user, const std::string& folder) {
  sources_.push_back({productCode, user, folder});
  return install_result::kSuccess;
}

}  // namespace zev::sim
