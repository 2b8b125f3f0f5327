#pragma once
#include "setup/commands/plugin_host.h"
#include "setup/core/setup_process.h"
#include "setup/engine/engine_context.h"
#include "setup/engine/engine_script_host.h"
#include "setup/platform/platform.h"
#include "setup/startup/startup.h"
#include "setup/ui/dialog_pool.h"

namespace zev {

// The setup program's parts joined as its entry point joins them: the engine context with the
// wizard's dialog pool as dialog, progress and background service, the plug-in host, the script
// engine with every command family, and start-up. The Windows entry point runs it on the real
// platform, zevsim on the simulated one, so both run the same program.
class SetupProgram {
 public:
  SetupProgram(platform::Platform& platform, SetupProcess& process);
  SetupProgram(const SetupProgram&) = delete;
  SetupProgram& operator=(const SetupProgram&) = delete;

  // The process exit code.
  int Run() { return startup_.Run(); }
  ui::DialogPool& Dialogs() { return dialogs_; }

 private:
  EngineContext context_;
  ui::DialogPool dialogs_;
  LibraryPlugins plugins_;
  EngineScriptHost engine_;
  Startup startup_;
};

}  // namespace zev
