/*
 * Stands in for starting processes, shell opening, closing windows, COM registration and plug-in
 * calls on a simulated machine. Each request is looked up in the public tables a test fills in,
 * recorded in the public logs, and answered with an outcome or a flag. Find matches program paths
 * without regard to letter case. Run calls a program's run callback with its command line before
 * reporting its exit code. ShellOpen, Start, StartProgramRegistration and CallPlugin take the
 * mutex, and CallPlugin releases it before the plug-in runs.
 */
#include "setup/platform/sim/sim_processes.h"

#include <algorithm>

#include "setup/platform/text_util.h"

namespace zev::sim {
namespace {

// The exit code reported for a program that runs on and was not waited for.
constexpr std::uint32_t kStillActive = 259;
constexpr std::uint32_t kFileNotFound = 2;
constexpr std::uint32_t kLogonFailure = 1326;

// The program of a command line: the quoted first item, or the text up to the first blank.
std::string ProgramOf(const std::string& commandLine) {
  // An unclosed quote takes the rest of the line: "\"C:\\a b" gives C:\a b. Without a quote and
  // with no blank, the whole line is the program.
  if (!commandLine.empty() && commandLine.front() == '"') {
    const std::size_t end = commandLine.find('"', 1);
    return commandLine.substr(1, end == std::string::npos ? std::string::npos : end - 1);
  }
  return commandLine.substr(0, commandLine.find(' '));
}

}  // namespace

const SimProgram* SimProcesses::Find(const std::string& path) const {
  // The first match in the map's order wins.
  for (const auto& [name, program] : programs)
    if (EqualsIgnoreCase(name, path)) return &program;
  return nullptr;
}

platform::ProcessOutcome SimProcesses::Run(const SimProgram& program, const std::string& commandLine, bool wait) {
  if (program.run) program.run(commandLine);
  // The callback runs before the outcome is built, so its changes to the machine come first.
  return {platform::ProcessOutcome::Step::Started, 0, program.runsOn && !wait ? kStillActive : program.exitCode};
}

std::optional<std::uint32_t> SimProcesses::ShellOpen(const platform::ShellOpenRequest& request) {
  std::lock_guard lock(mutex_);
  const SimProgram* program = Find(request.file);
  // A file that is neither a known program nor on the disk gives no value; an existing document is
  // recorded and answers 0 without running anything.
  if (!program && !files_.FileExists(request.file)) return std::nullopt;
  started.push_back({"\"" + request.file + "\" " + request.arguments, request.directory, request.hidden ? 0 : 5, {}, {}});
  if (!program) return 0;
  return Run(*program, started.back().commandLine, request.wait).exitCode;
}

platform::ProcessOutcome SimProcesses::Start(const platform::ProcessStartRequest& request) {
  std::lock_guard lock(mutex_);
  // A forced failure returns before any logon check and records nothing.
  if (forcedFailure) return *forcedFailure;
  using Step = platform::ProcessOutcome::Step;
  std::string user;
  if (request.logon) {
    const auto account = accounts.find(request.logon->user);
    if (account == accounts.end() || account->second != request.logon->password)
      return {Step::LogonFailed, kLogonFailure, 0};
    user = request.logon->domain + "\\" + request.logon->user;
  }
  const SimProgram* program = Find(ProgramOf(request.commandLine));
  // Nothing is recorded when the program is unknown.
  if (!program) return {Step::CreateFailed, kFileNotFound, 0};
  started.push_back({request.commandLine, currentFolder_, request.showCommand, request.environmentBlock, user});
  return Run(*program, request.commandLine, request.wait);
}

std::vector<platform::TopLevelWindow> SimProcesses::TopLevelWindows() {
  std::vector<platform::TopLevelWindow> list;
  for (const Window& window : windows) list.push_back(window.window);
  return list;
}

void SimProcesses::RequestClose(platform::WindowHandle window) {
  closeRequests.push_back(window);
  // Every request is logged, but only windows with closes set leave the list.
  std::erase_if(windows, [window](const Window& shown) { return shown.window.handle == window && shown.closes; });
}

std::string SimProcesses::CurrentFolder() { return currentFolder_; }

bool SimProcesses::SetCurrentFolder(const std::string& folder) {
  if (!files_.FolderExists(folder)) return false;
  currentFolder_ = folder;
  return true;
}

bool SimProcesses::Register(const std::set<std::string>& known, const std::string& file, bool registering) {
  const std::string key = ToUpperAscii(file);
  // Refusal, a missing file, or a file the set does not know all fail and leave registered
  // unchanged. Upper-casing makes c:\x.dll match C:\X.DLL.
  if (comRegistrationRefused || !files_.FileExists(file) || !known.contains(key)) return false;
  if (registering)
    registered.insert(key);
  else
    registered.erase(key);
  return true;
}

bool SimProcesses::RegisterLibrary(const std::string& library, bool registering) {
  return Register(comServers, library, registering);
}

bool SimProcesses::RegisterTypeLibrary(const std::string& file, bool registering) {
  return Register(typeLibraries, file, registering);
}

bool SimProcesses::StartProgramRegistration(const std::string& program, bool registering) {
  std::lock_guard lock(mutex_);
  const SimProgram* found = Find(program);
  if (!found) return false;
  const std::string commandLine = program + (registering ? " /regserver" : " /unregserver");
  started.push_back({commandLine, currentFolder_, 5, {}, {}});
  // The program is not waited for and its outcome is ignored; only whether it is found decides the
  // answer.
  Run(*found, commandLine, false);
  return true;
}

platform::PluginOutcome SimProcesses::CallPlugin(const platform::PluginCall& call) {
  SimPlugin plugin;
  {
    std::lock_guard lock(mutex_);
    // Every call is recorded even when no plug-in matches; the loop does not stop, so the last
    // matching path wins.
    pluginsCalled.push_back(call.library);
    for (const auto& [path, found] : plugins)
      if (EqualsIgnoreCase(path, call.library)) plugin = found;
  }
  // An unknown library answers an empty outcome; a known plug-in runs after the lock is released.
  if (!plugin) return {};
  return plugin(call);
}

}  // namespace zev::sim
