#pragma once
// The setup database on the simulated machine. The simulated installer holds tables, not
// database files: zevsim gives it the package the script describes (product code, name,
// version, package code) where the engine opens setup.msi, and, in each transaction, carries
// out the part of the database the commands the package switched on stand for.
#include <map>
#include <string>

#include "setup/platform/sim/sim_machine.h"
#include "setup/platform/sim/sim_package.h"
#include "setup/script/script_lists.h"

namespace zevsim {

zev::sim::SimPackage PackageFromScript(const zev::ScriptLists& script);

// One command's part of the database, as a transaction finds it.
struct SwitchedCommand {
  std::size_t index;                   // in the script
  std::string header;                  // the command's header identifier
  const zev::sim::SimPackage& package;  // the enable and value properties as the run set them
  bool removing;                       // REMOVE=ALL: every component goes
  // The value properties an earlier installation used, by name.
  const std::map<std::string, std::string>& remembered;

  // Value property n: as the run set it, else as the installation remembered it.
  std::string Value(int n) const;
};

// What one kind of command's component does: installs (or with removing, removes) its part.
using CommandEffect = void (*)(const zev::ScriptLists& script, const SwitchedCommand& command,
                               zev::sim::SimMachine& machine);
void InstallFilesEffect(const zev::ScriptLists& script, const SwitchedCommand& command, zev::sim::SimMachine& machine);
void ShortcutEffect(const zev::ScriptLists& script, const SwitchedCommand& command, zev::sim::SimMachine& machine);
void RegistryEffect(const zev::ScriptLists& script, const SwitchedCommand& command, zev::sim::SimMachine& machine);

// Hooked into the simulated installer's transactions (its duringTransaction): the effects of
// "Install Files", "Create Shortcut" and "Write Registry" for each such command the package has
// switched on (A<H> is TRUE), or, removing, for all of them. The value properties an
// installation used are kept for a later removal that does not set them, as the package's
// remembered properties are (kept here, not in the simulated registry).
class PackageEffects {
 public:
  PackageEffects(const zev::ScriptLists& script, zev::sim::SimMachine& machine) : script_(script), machine_(machine) {}

  void OnTransaction();

 private:
  void Remember(const std::string& header, const zev::sim::SimPackage& package);

  const zev::ScriptLists& script_;
  zev::sim::SimMachine& machine_;
  std::map<std::string, std::string> remembered_;
};

}  // namespace zevsim
