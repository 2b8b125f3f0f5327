#include "setup/commands/installer_commands.h"

namespace zev {

namespace {

void IsMsiSetupInstalled(Command& command) {
  int state = command.Context().Installer().QueryProductState(command.Path(1));
  // Advertised or absent products do not count as installed.
  command.Store(2, BoolText(state == platform::install_state::kDefault), "MsiQueryProductState");
}

void Set64BitMode(Command& command) {
  PlatformMode& mode = command.Context().session.mode;
  // Later parameters win; none true keeps the current target.
  if (command.Bool(1)) mode.SetTargetPlatform(kTargetWin32);
  if (command.Bool(2)) mode.SetTargetPlatform(kTargetIa64);
  if (command.Bool(3)) mode.SetTargetPlatform(kTargetX64);
}

const std::vector<CommandSpec>& Table() {
  static const std::vector<CommandSpec> table = {
      {"Is MSI Setup Installed", IsMsiSetupInstalled},
      {"Set 64 Bit Mode", Set64BitMode},
  };
  return table;
}

}  // namespace

std::span<const CommandSpec> InstallerCommands() { return Table(); }

}  // namespace zev
