/*
 * Runs one package on a fresh SimMachine inside a temporary host folder and builds its RunReport.
 * RunPackage copies the package in, registers the setup database and the plug-ins, and for
 * --installed same first runs a silent install and then resets what would leak into the report. It
 * snapshots disk and registry right around the main RunSetup, so only that run's changes are
 * reported. It then builds each report section from the window events, taken answers, plug-in log,
 * installer view and snapshot differences.
 */
#include "tools/zevsim/sim_run.h"

#include <cstdint>

#include "setup/core/setup_process.h"
#include "setup/platform/sim/sim_machine.h"
#include "setup/platform/text_util.h"
#include "setup/startup/setup_program.h"
#include "setup/startup/support_folder.h"
#include "tools/zevpack/temporary_folder.h"
#include "tools/zevsim/answer_script.h"
#include "tools/zevsim/installed_state.h"
#include "tools/zevsim/machine_snapshot.h"
#include "tools/zevsim/package_folder.h"
#include "tools/zevsim/package_installer.h"
#include "tools/zevsim/report_lines.h"
#include "tools/zevsim/sim_plugins.h"
#include "tools/zevsim/usb_device.h"

namespace zevsim {
namespace {

// The folder start-up will make for the support files: the same rule asked once, the folder
// taken away again.
std::string SupportFolderOf(zev::sim::SimMachine& machine) {
  // The folder is really created on the simulated disk to learn its name. The returned path ends
  // in a backslash, which the next line drops so the folder itself can be removed and start-up can
  // create it again.
  const std::string folder =
      zev::CreateSupportFolder(machine.files, zev::WithTrailingBackslash(machine.system.TempFolder()));
  machine.files.RemoveFolder(folder.substr(0, folder.size() - 1));
  return folder;
}

struct Snapshots {
  Snapshot disk;
  Snapshot registry;
};

// The disk snapshot is of the host folder behind the simulated files.
Snapshots Take(zev::sim::SimMachine& machine, const std::filesystem::path& host) {
  return {DiskSnapshot(host), RegistrySnapshot(machine.registry)};
}

// The setup program's run from its entry point: the exit code, or why the answers stopped it.
int RunSetup(zev::sim::SimMachine& machine, AnswerScript& answers, RunReport& report) {
  // The platform gets the answering wrapper instead of machine.windows, so every window call goes
  // through the answers.
  AnsweringWindows windows(machine.windows, answers);
  zev::platform::Platform platform{machine.files,   machine.system,    machine.archives, machine.libraries,
                                   machine.registry, machine.machine,  machine.facts,    machine.installer,
                                   machine.loop,    windows,           machine.processes};
  zev::SetupProcess process(machine.files, machine.system);
  zev::SetupProgram program(platform, process);
  // This needs program.Dialogs(), so it can only follow the program's construction.
  AnswerPagesFrom(answers, machine.windows, program.Dialogs());
  // This value stays when the answers stop the run with RunStopped.
  int exitCode = kStoppedExitCode;
  try {
    exitCode = program.Run();
  } catch (const RunStopped& stopped) {
    report.stopped = stopped.reason;
  } catch (const zev::sim::ProcessEnded& ended) {
    exitCode = ended.exitCode;
  }
  // The user's steps refer to this run's pool.
  machine.windows.user.steps.clear();
  return exitCode;
}

// The program's command line: its path, then the arguments.
void StartWith(zev::sim::SimMachine& machine, const std::string& arguments) {
  // The executable path is quoted, and empty arguments add no trailing space.
  machine.system.commandLine =
      "\"" + machine.system.executablePath + "\"" + (arguments.empty() ? "" : " " + arguments);
}

// --installed same: the package installed by its own silent run (every page answered Next).
// Its exit code; what it showed is no part of the report.
int InstallSilently(zev::sim::SimMachine& machine) {
  StartWith(machine, "/s");
  AnswerScript none({});
  RunReport silent;
  const int exitCode = RunSetup(machine, none, silent);
  if (!silent.stopped.empty())
    throw UsageError("zevsim: --installed same: the package's silent installation stopped: " + silent.stopped);
  // Clearing these keeps the silent run's pages and boxes out of the main run's report.
  machine.windows.events.clear();
  machine.windows.messageBoxes.clear();
  return exitCode;
}

// Done, like any value not listed, makes the removal answer 0.
std::uint32_t RemovalCode(OlderRemoval removal) {
  switch (removal) {
    case OlderRemoval::Error: return 1603;  // a fatal error
    case OlderRemoval::Reboot: return 3010;
    case OlderRemoval::Done: break;
  }
  return 0;
}

}  // namespace

RunReport RunPackage(const Options& options) {
  const PackageFolder package = ReadPackageFolder(options.package);
  const zev::ScriptLists& script = package.script;
  zevpack::TemporaryFolder host(std::filesystem::temp_directory_path(), "zevsim-");
  zev::sim::SimMachine machine(host.path(), options.profile);

  CopyIntoMachine(package.folder, machine.files, kPackageFolder);
  machine.system.executablePath = std::string(kPackageFolder) + "setup.exe";
  const std::string supportFolder = SupportFolderOf(machine);
  // productBefore is filled in only after preparation, further down.
  InstallerView view{script.productCode, "", supportFolder + "setup.msi", PackageFromScript(script)};
  machine.installer.AddPackage(view.packagePath, view.packageBefore);
  PackageEffects packageEffects(script, machine);
  // The callback refers to packageEffects, which lives as long as machine until RunPackage
  // returns.
  machine.installer.duringTransaction = [&packageEffects] { packageEffects.OnTransaction(); };
  PluginLog pluginLog;
  // World holds references to machine and pluginLog, both declared before it. Device::Absent gives
  // no device nodes.
  PluginWorld world{machine, UsbDeviceNodes(options.device != Device::Absent), pluginLog,
                    options.device == Device::AfterRetry, RemovalCode(options.olderRemoval)};
  machine.processes.comRegistrationRefused = options.registrationFails;
  RegisterPlugins(script, supportFolder, std::string(kPackageFolder) + "data\\", world);

  std::vector<std::string> installedBefore;
  // The silent install must come after RegisterPlugins so its plug-in calls are simulated too.
  if (options.installed == Installed::Same) {
    installedBefore.push_back("before the run: the package's silent installation, exit code " +
                              std::to_string(InstallSilently(machine)));
    // Every run unpacks its own copy of the database.
    machine.installer.AddPackage(view.packagePath, view.packageBefore);
    // Clearing the log and recording the call count keep the silent install's plug-in calls and
    // transactions out of the report.
    pluginLog.Clear();
    view.firstCall = machine.installer.Calls().size();
  }
  PrepareInstalled(options.installed, script, machine);
  StartWith(machine, options.arguments);

  view.productBefore = ProductState(machine.installer, script.productCode);
  // The snapshots are taken after all preparation, so the changes listed are the main run's alone.
  const Snapshots before = Take(machine, host.path());
  RunReport report;
  AnswerScript answers(options.answers);
  report.exitCode = RunSetup(machine, answers, report);
  const Snapshots after = Take(machine, host.path());

  // Both builders get the same taken answers. PageLines ignores box answers and MessageBoxLines
  // uses only those.
  report.pages = PageLines(machine.windows.events, answers.TakenAnswers());
  report.messageBoxes = MessageBoxLines(machine.windows.messageBoxes, answers.TakenAnswers());
  report.plugins = pluginLog.Lines();
  // The silent install's line, when there is one, comes before the installer lines.
  report.installer = installedBefore;
  for (std::string& line : InstallerLines(machine.installer, view)) report.installer.push_back(std::move(line));
  report.registry = Changes(before.registry, after.registry);
  report.files = Changes(before.disk, after.disk);
  report.unusedAnswers = answers.Unused();
  return report;
}

}  // namespace zevsim
