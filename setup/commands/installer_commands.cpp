#include "setup/commands/installer_commands.h"

#include "setup/engine/product_detection.h"
#include "setup/platform/guid.h"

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

// A second instance of the product: new codes, unless a patch beside the program targets the
// installed one.
void TransformInstance(Command& command) {
  EngineContext& context = command.Context();
  Variables& vars = command.Vars();
  if (!IsTrue(vars.GetVariable("NEWINSTANCE"))) return;
  if (context.platform.files.FileExists(context.process.exeDir + context.BaseName() + ".msp")) return;
  const std::string origin = ResultOrigin(command.Name());
  platform::SystemInfo& system = context.platform.system;
  const std::string productCode = platform::GuidText(system.NewGuid());
  const std::string revisionCode = platform::GuidText(system.NewGuid());
  vars.SetVariable("PRODUCTCODE", productCode, origin);
  vars.SetVariable("REVISIONCODE", revisionCode, origin);
  context.session.newInstance = true;
  const auto [needsUpgrade, maintenance] = DetectProduct(context.Installer(), productCode, revisionCode);
  vars.SetVariable("NEEDSUPGRADE", BoolText(needsUpgrade), origin);
  vars.SetVariable("MAINTENANCE", BoolText(maintenance), origin);
}

const std::vector<CommandSpec>& Table() {
  static const std::vector<CommandSpec> table = {
      {"Is MSI Setup Installed", IsMsiSetupInstalled},
      {"Set 64 Bit Mode", Set64BitMode},
      {"Transform Instance", TransformInstance},
  };
  return table;
}

}  // namespace

std::span<const CommandSpec> InstallerCommands() { return Table(); }

}  // namespace zev
