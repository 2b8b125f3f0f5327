#include "tools/zevsim/sim_run.h"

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
  const std::string folder =
      zev::CreateSupportFolder(machine.files, zev::WithTrailingBackslash(machine.system.TempFolder()));
  machine.files.RemoveFolder(folder.substr(0, folder.size() - 1));
  return folder;
}

struct Snapshots {
  Snapshot disk;
  Snapshot registry;
};

Snapshots Take(zev::sim::SimMachine& machine, const std::filesystem::path& host) {
  return {DiskSnapshot(host), RegistrySnapshot(machine.registry)};
}

// The setup program's run from its entry point: the exit code, or why the answers stopped it.
int RunSetup(zev::sim::SimMachine& machine, AnswerScript& answers, RunReport& report) {
  AnsweringWindows windows(machine.windows, answers);
  zev::platform::Platform platform{machine.files,   machine.system,    machine.archives, machine.libraries,
                                   machine.registry, machine.machine,  machine.facts,    machine.installer,
                                   machine.loop,    windows,           machine.processes};
  zev::SetupProcess process(machine.files, machine.system);
  zev::SetupProgram program(platform, process);
  AnswerPagesFrom(answers, machine.windows, program.Dialogs());
  try {
    return program.Run();
  } catch (const RunStopped& stopped) {
    report.stopped = stopped.reason;
  } catch (const zev::sim::ProcessEnded& ended) {
    return ended.exitCode;
  }
  return kStoppedExitCode;
}

}  // namespace

RunReport RunPackage(const Options& options) {
  const PackageFolder package = ReadPackageFolder(options.package);
  const zev::ScriptLists& script = package.script;
  zevpack::TemporaryFolder host(std::filesystem::temp_directory_path(), "zevsim-");
  zev::sim::SimMachine machine(host.path(), options.profile);

  CopyIntoMachine(package.folder, machine.files, kPackageFolder);
  machine.system.executablePath = std::string(kPackageFolder) + "setup.exe";
  machine.system.commandLine =
      "\"" + machine.system.executablePath + "\"" + (options.arguments.empty() ? "" : " " + options.arguments);
  const std::string supportFolder = SupportFolderOf(machine);
  InstallerView view{script.productCode, "", supportFolder + "setup.msi", PackageFromScript(script)};
  machine.installer.AddPackage(view.packagePath, view.packageBefore);
  PackageEffects packageEffects(script, machine);
  machine.installer.duringTransaction = [&packageEffects] { packageEffects.OnTransaction(); };
  PrepareInstalled(options.installed, script, machine);

  PluginLog pluginLog;
  PluginWorld world{machine, UsbDeviceNodes(options.device == Device::Present), pluginLog};
  RegisterPlugins(script, supportFolder, std::string(kPackageFolder) + "data\\", world);

  view.productBefore = ProductState(machine.installer, script.productCode);
  const Snapshots before = Take(machine, host.path());
  RunReport report;
  AnswerScript answers(options.answers);
  report.exitCode = RunSetup(machine, answers, report);
  const Snapshots after = Take(machine, host.path());

  report.pages = PageLines(machine.windows.events, answers.TakenAnswers());
  report.messageBoxes = MessageBoxLines(machine.windows.messageBoxes, answers.TakenAnswers());
  report.plugins = pluginLog.Lines();
  report.installer = InstallerLines(machine.installer, view);
  report.registry = Changes(before.registry, after.registry);
  report.files = Changes(before.disk, after.disk);
  report.unusedAnswers = answers.Unused();
  return report;
}

}  // namespace zevsim
