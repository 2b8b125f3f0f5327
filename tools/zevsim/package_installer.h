#pragma once
// The setup database on the simulated machine. The simulated installer holds tables, not
// database files: zevsim gives it the package the script describes (product code, name,
// version, package code) where the engine opens setup.msi, and, in each transaction, lays down
// or takes away the files of the "Install Files" commands the package has switched on.
#include <string>
#include <vector>

#include "setup/platform/sim/sim_machine.h"
#include "setup/platform/sim/sim_package.h"
#include "setup/script/script_lists.h"

namespace zevsim {

zev::sim::SimPackage PackageFromScript(const zev::ScriptLists& script);

// Hooked into the simulated installer's transactions (its duringTransaction).
class PackageFiles {
 public:
  PackageFiles(const zev::ScriptLists& script, zev::sim::SimMachine& machine) : script_(script), machine_(machine) {}

  void OnTransaction();

 private:
  // The files one "Install Files" command names, without their folders.
  std::vector<std::string> FileNames(std::size_t command) const;

  const zev::ScriptLists& script_;
  zev::sim::SimMachine& machine_;
};

}  // namespace zevsim
