// Entry point of the setup program.
#include <windows.h>

#include "setup/core/setup_process.h"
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
#include "setup/startup/setup_program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Runs before any platform object is built.
  zev::win32::PrepareProcess();

  zev::win32::Win32FileSystem files;
  zev::win32::Win32SystemInfo system;
  // The loop's thread is the user-interface thread.
  zev::win32::Win32UiLoop loop;
  // Built on the loop, so it is declared after it; locals are destroyed in reverse order.
  zev::win32::Win32WindowSystem windows(loop);
  zev::win32::Win32ArchiveLibrary archives;
  zev::win32::Win32Libraries libraries;
  zev::win32::Win32Registry registry;
  zev::win32::Win32MachineInfo machine;
  zev::win32::Win32SystemFacts facts;
  zev::win32::Win32Installer installer;
  zev::win32::Win32Processes processes;
  // Platform is built from the objects above, all locals of WinMain, so it must not outlive this
  // function.
  zev::platform::Platform platform{files,   system, archives,  libraries, registry,
                                   machine, facts,  installer, loop,      windows, processes};

  zev::SetupProcess process(files, system);
  zev::SetupProgram program(platform, process);
  int exitCode = program.Run();
  // ExitProcess does not return, so the locals' destructors never run; the exit code is the one
  // Run returned.
  ExitProcess(static_cast<UINT>(exitCode));
}
