// Entry point of the setup program.
#include <windows.h>

#include "setup/commands/built_in_commands.h"
#include "setup/commands/plugin_host.h"
#include "setup/core/setup_process.h"
#include "setup/engine/engine_context.h"
#include "setup/engine/engine_script_host.h"
#include "setup/platform/win32/process_setup.h"
#include "setup/platform/win32/win32_archive_library.h"
#include "setup/platform/win32/win32_file_system.h"
#include "setup/platform/win32/win32_installer.h"
#include "setup/platform/win32/win32_libraries.h"
#include "setup/platform/win32/win32_machine_info.h"
#include "setup/platform/win32/win32_processes.h"
#include "setup/platform/win32/win32_system_facts.h"
#include "setup/platform/win32/win32_registry.h"
#include "setup/platform/win32/win32_system_info.h"
#include "setup/platform/win32/win32_ui_loop.h"
#include "setup/platform/win32/win32_window_system.h"
#include "setup/startup/startup.h"
#include "setup/ui/dialog_pool.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  zev::win32::PrepareProcess();

  zev::win32::Win32FileSystem files;
  zev::win32::Win32SystemInfo system;
  // The loop's thread is the user-interface thread.
  zev::win32::Win32UiLoop loop;
  zev::win32::Win32WindowSystem windows(loop);
  zev::win32::Win32ArchiveLibrary archives;
  zev::win32::Win32Libraries libraries;
  zev::win32::Win32Registry registry;
  zev::win32::Win32MachineInfo machine;
  zev::win32::Win32SystemFacts facts;
  zev::win32::Win32Installer installer;
  zev::win32::Win32Processes processes;
  zev::platform::Platform platform{files,   system, archives,  libraries, registry,
                                   machine, facts,  installer, loop,      windows, processes};

  zev::SetupProcess process(files, system);
  zev::EngineContext context(platform, process);
  zev::ui::DialogPool dialogs(context);
  context.Use(static_cast<zev::DialogService&>(dialogs));
  context.Use(static_cast<zev::ProgressService&>(dialogs));
  context.Use(static_cast<zev::BackgroundService&>(dialogs));
  zev::LibraryPlugins plugins(context);
  context.Use(plugins);
  context.Use(static_cast<zev::TrayService&>(dialogs));
  zev::EngineScriptHost engine(context);
  zev::AddBuiltInCommands(engine.Commands());
  zev::Startup startup(platform, process, engine);
  int exitCode = startup.Run();
  ExitProcess(static_cast<UINT>(exitCode));
}
