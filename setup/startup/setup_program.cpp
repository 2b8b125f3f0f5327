/*
 * Builds the setup program's parts and registers the dialog pool and plug-in host as services in
 * the engine context before start-up runs.
 */
#include "setup/startup/setup_program.h"

#include "setup/commands/built_in_commands.h"

namespace zev {

// Members are built in declaration order, so context_ exists before the parts that take it.
SetupProgram::SetupProgram(platform::Platform& platform, SetupProcess& process)
    : context_(platform, process),
      dialogs_(context_),
      plugins_(context_),
      engine_(context_),
      startup_(platform, process, engine_) {
  // The casts choose which service interface of the dialog pool each Use call registers.
  context_.Use(static_cast<DialogService&>(dialogs_));
  context_.Use(static_cast<ProgressService&>(dialogs_));
  context_.Use(static_cast<BackgroundService&>(dialogs_));
  context_.Use(plugins_);
  context_.Use(static_cast<TrayService&>(dialogs_));
  // The built-in commands are added to the engine before Run can start the script.
  AddBuiltInCommands(engine_.Commands());
}

}  // namespace zev
