/*
 * Builds the simulated installer's package from the script, and on each transaction applies the
 * file, shortcut and registry effects of the commands that package switched on. OnTransaction
 * looks at the installer's latest call and runs each enabled command through kCarriedOut by its
 * name. Remember then keeps that command's value properties so a later removal can find them.
 */
#include "tools/zevsim/package_installer.h"

#include "setup/engine/installation_change.h"
#include "setup/engine/installer_properties.h"
#include "setup/platform/text_util.h"

namespace zevsim {
namespace {

namespace summary = zev::platform::summary_property;

bool Removing(const zev::sim::SimInstaller::Call& call) {
  // A removal is recognised either from the command line, case-insensitively, or from a REMOVE
  // property whose value is ALL in any case.
  if (zev::ToUpperAscii(call.commandLine).find("REMOVE=ALL") != std::string::npos) return true;
  for (const auto& [name, value] : call.properties)
    if (zev::EqualsIgnoreCase(name, "REMOVE") && zev::EqualsIgnoreCase(value, "ALL")) return true;
  return false;
}

struct CommandKind {
  const char* name;
  CommandEffect effect;
};

constexpr CommandKind kCarriedOut[] = {
    {"Install Files", InstallFilesEffect},
    {"Create Shortcut", ShortcutEffect},
    {"Write Registry", RegistryEffect},
};

}  // namespace

zev::sim::SimPackage PackageFromScript(const zev::ScriptLists& script) {
  zev::sim::SimPackage package;
  package.tables["Property"] = {{"Property", "Value"},
                                1,
                                {{"ProductCode", script.productCode},
                                 {"ProductName", script.productTitle},
                                 {"ProductVersion", script.productInformation.version},
                                 {"Manufacturer", script.productInformation.company}}};
  package.tables["Component"] = {{"Component", "ComponentId", "Attributes"}, 1, {}};
  package.summary[summary::kTemplate] = std::string("Intel;1033");
  package.summary[summary::kRevisionNumber] = script.revisionCode;
  return package;
}

void PackageEffects::OnTransaction() {
  zev::sim::SimInstaller& installer = machine_.installer;
  if (installer.Calls().empty()) return;
  const zev::sim::SimInstaller::Call& call = installer.Calls().back();
  const zev::sim::SimPackage* package = installer.Package(call.path);
  // Only the latest call is handled, and only when it is for a known package and is not a patch.
  if (!package || call.patch) return;
  const bool removing = Removing(call);
  for (std::size_t i = 0; i < script_.CommandCount(); ++i) {
    if (!script_.IsEnabled(i)) continue;
    const auto header = zev::CommandHeaderOf(script_, i);
    if (!header) continue;
    // The component's condition: the command ran, or the product goes.
    if (!removing && package->Property(zev::EnablePropertyName(*header)) != "TRUE") continue;
    for (const CommandKind& kind : kCarriedOut)
      if (script_.CommandName(i) == kind.name) kind.effect(script_, {i, *header, *package, removing, remembered_}, machine_);
    // Values are remembered after the effects and only on install, so a removal reads what an
    // earlier installation stored.
    if (!removing) Remember(*header, *package);
  }
}

void PackageEffects::Remember(const std::string& header, const zev::sim::SimPackage& package) {
  // Keeps every Property row whose name starts with P<header>_, overwriting values from earlier
  // installations.
  const std::string prefix = "P" + header + "_";
  const auto table = package.tables.find("Property");
  if (table == package.tables.end()) return;
  for (const auto& row : table->second.rows)
    if (row.size() >= 2 && row[0].starts_with(prefix)) remembered_[row[0]] = row[1];
}

std::string SwitchedCommand::Value(int n) const {
  const std::string name = zev::ValuePropertyName(header, n);
  const std::string value = package.Property(name);
  // An empty run value falls back to the remembered one, so setting a property to empty in the run
  // cannot clear it.
  if (!value.empty()) return value;
  const auto found = remembered.find(name);
  return found == remembered.end() ? "" : found->second;
}

}  // namespace zevsim
