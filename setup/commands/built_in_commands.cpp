/*
 * Registers every built-in command family in one command table. Each family supplies a span of
 * name and handler entries; the transaction commands of the install module are added last.
 */
#include "setup/commands/built_in_commands.h"

#include "setup/commands/component_commands.h"
#include "setup/commands/dialog_commands.h"
#include "setup/commands/file_commands.h"
#include "setup/commands/installation_commands.h"
#include "setup/commands/installer_commands.h"
#include "setup/commands/media_commands.h"
#include "setup/commands/program_commands.h"
#include "setup/commands/message_commands.h"
#include "setup/commands/reboot_commands.h"
#include "setup/commands/registry_commands.h"
#include "setup/commands/string_commands.h"
#include "setup/commands/system_info_commands.h"
#include "setup/commands/system_settings_commands.h"
#include "setup/install/apply_changes.h"

namespace zev {

void AddBuiltInCommands(CommandTable& table) {
  // ComponentCommands returns a span over a namespace-scope array, so that span remains valid for
  // the whole program.
  table.Add(ComponentCommands());
  table.Add(DialogCommands());
  table.Add(FileCommands());
  table.Add(InstallationCommands());
  table.Add(InstallerCommands());
  table.Add(MediaCommands());
  table.Add(ProgramCommands());
  table.Add(MessageCommands());
  table.Add(RebootCommands());
  table.Add(RegistryCommands());
  table.Add(SystemInfoCommands());
  table.Add(SystemSettingsCommands());
  table.Add(StringCommands());
  // This family comes from the install namespace rather than from one of the command headers
  // above.
  table.Add(install::TransactionCommands());
}

}  // namespace zev
