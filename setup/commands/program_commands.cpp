#include "setup/commands/program_commands.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "setup/core/path_parts.h"
#include "setup/core/stub_size.h"
#include "setup/platform/error.h"
#include "setup/platform/text_util.h"
#include "setup/workers/call_worker.h"

namespace zev {
namespace {

using platform::ProcessOutcome;

constexpr std::uint32_t kAccessDenied = 5;
constexpr std::uint32_t kFileNotFound = 2;
constexpr std::uint32_t kPrivilegeNotHeld = 1314;
constexpr std::uint32_t kLogonFailure = 1326;

// Starts the call on a worker and waits, the pages alive and showing the script's PROGRESS and
// PROGRESSTEXT. Starting programs cannot be cancelled.
template <typename Call>
auto WaitForCall(Command& c, Call call) {
  EngineContext& context = c.Context();
  decltype(call()) result{};
  auto worker = std::make_shared<workers::CallWorker>(context.platform.loop,
                                                      [&result, &call](workers::CallWorker&) { result = call(); });
  context.Background().Wait(*worker, {.reportScriptProgress = true, .stopOnCancel = false});
  if (worker->Failure()) throw Error(*worker->Failure());
  return result;
}

void StoreExitCode(Command& c, int parameter, std::int32_t code) {
  if (!c.ResultName(parameter).empty()) c.Store(parameter, std::to_string(code));
}

// The shell opens the program; -1 when it can open it neither way.
std::int32_t OpenProgram(Command& c, platform::ShellOpenRequest request) {
  platform::Processes& processes = c.Context().platform.processes;
  const std::optional<std::uint32_t> code = WaitForCall(c, [&] { return processes.ShellOpen(request); });
  return code ? static_cast<std::int32_t>(*code) : -1;
}

platform::ShellOpenRequest OpenRequest(const std::string& program, const std::string& arguments, bool hidden,
                                       bool wait) {
  return {program, arguments, FolderOf(program), hidden, wait};
}

// 1 program, 2 hidden, 3 arguments, 4 wait, 5 exit code variable.
void RunProgram(Command& c) {
  StoreExitCode(c, 5, OpenProgram(c, OpenRequest(c.TextPath(1), c.TextPath(3), c.Bool(2), c.Bool(4))));
}

int ShowCommandOf(int showMode) {
  constexpr int kShowCommands[] = {5, 0, 3, 2, 7};  // show, hide, maximized, minimized, minimized inactive
  return showMode >= 0 && showMode < 5 ? kShowCommands[showMode] : 0;
}

// Lines split at CR LF, each ended by a zero, and one zero more.
std::string EnvironmentBlock(const std::string& lines) {
  std::string block;
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = lines.find("\r\n", from);
    block += lines.substr(from, end == std::string::npos ? std::string::npos : end - from);
    block += '\0';
    if (end == std::string::npos) break;
    from = end + 2;
  }
  return block + '\0';
}

// The process's current folder changed for a while and given back afterwards.
class CurrentFolderScope {
 public:
  CurrentFolderScope(platform::Processes& processes, const std::string& folder) : processes_(processes) {
    if (folder.empty()) return;
    previous_ = processes.CurrentFolder();
    processes.SetCurrentFolder(folder);
  }
  ~CurrentFolderScope() {
    if (previous_) processes_.SetCurrentFolder(*previous_);
  }
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

 private:
  platform::Processes& processes_;
  std::optional<std::string> previous_;
};

// 1 program, 2 working folder, 3 arguments, 4 show mode, 5 user, 6 password, 7 domain, 8 exit
// code variable, 9 wait, 10 environment lines.
void RunProgramAs(Command& c) {
  platform::ProcessStartRequest request;
  request.commandLine = "\"" + c.TextPath(1) + "\" " + c.TextPath(3);
  request.showCommand = ShowCommandOf(c.Number(4));
  request.wait = c.Bool(9);
  if (const std::string environment = c.TextPath(10); !environment.empty())
    request.environmentBlock = EnvironmentBlock(environment);
  if (const std::string user = c.TextPath(5); !user.empty()) request.logon = {user, c.TextPath(6), c.TextPath(7)};
  EngineContext& context = c.Context();
  if (request.logon && !context.NtFamily()) {
    StoreExitCode(c, 8, -1);
    return;
  }
  platform::Processes& processes = context.platform.processes;
  std::int32_t code;
  {
    CurrentFolderScope folder(processes, c.TextPath(2));
    code = RunAsExitCode(WaitForCall(c, [&] { return processes.Start(request); }), request.logon.has_value());
  }
  StoreExitCode(c, 8, code);
}

std::string ReadAll(platform::FileSystem& files, const std::string& path, std::uint64_t limit) {
  auto input = files.OpenForReading(path);
  std::string bytes(static_cast<std::size_t>(std::min(limit, input->Size())), '\0');
  bytes.resize(input->Read(bytes.data(), bytes.size()));
  return bytes;
}

// The setup program's own image followed by the script in S is written as S, the script kept
// as S + ".nox". False when any step fails (what was made of S + ".to" is removed).
bool BuildLightSetup(EngineContext& context, const std::string& script) {
  platform::FileSystem& files = context.platform.files;
  const std::string built = script + ".to";
  try {
    const auto program = context.platform.libraries.ProgramModule();
    const std::optional<std::uint32_t> stubSize = program ? GetStubSize(*program) : std::nullopt;
    if (!stubSize) return false;
    const std::string image = ReadAll(files, context.platform.system.ExecutablePath(), *stubSize);
    if (image.size() != *stubSize) return false;
    const std::string compiled = ReadAll(files, script, UINT64_MAX);
    {
      auto output = files.CreateForWriting(built);
      output->Write(image.data(), image.size());
      output->Write(compiled.data(), compiled.size());
    }
  } catch (const Error&) {
    files.RemoveFile(built);
    return false;
  }
  if (!files.MoveOver(script, script + ".nox")) {
    files.RemoveFile(built);
    return false;
  }
  if (!files.MoveOver(built, script)) {
    files.MoveOver(script + ".nox", script);
    files.RemoveFile(built);
    return false;
  }
  return true;
}

// 1 compiled script file, 2 exit code variable, 3 arguments, 4 wait.
void RunLightModeSetup(Command& c) {
  const std::string script = c.TextPath(1);
  EngineContext& context = c.Context();
  if (!BuildLightSetup(context, script)) {
    StoreExitCode(c, 2, -1);
    return;
  }
  platform::FileSystem& files = context.platform.files;
  // The built program loads the archive library from its own folder.
  const std::string library = FolderOf(script) + "zev.lib";
  files.CopyOver(context.process.exeDir + "zev.lib", library);
  const std::int32_t code = OpenProgram(c, OpenRequest(script, c.TextPath(3), false, c.Bool(4)));
  // A program still running cannot be deleted: then its script stays as S + ".nox".
  files.RemoveFile(library);
  files.RemoveFile(script);
  files.MoveOver(script + ".nox", script);
  StoreExitCode(c, 2, code);
}

// 1 part of the title, 2 part of the class name: ten passes, each posting a close request to the
// first window whose title and class contain the parts (case-sensitive).
void TerminateProgram(Command& c) {
  platform::Processes& processes = c.Context().platform.processes;
  for (int pass = 0; pass < 10; ++pass) {
    const std::string title = c.Path(1);
    const std::string className = c.Path(2);
    if (title.empty() && className.empty()) continue;
    for (const platform::TopLevelWindow& window : processes.TopLevelWindows()) {
      if (window.className.find(className) == std::string::npos || window.title.find(title) == std::string::npos)
        continue;
      processes.RequestClose(window.handle);
      break;
    }
  }
}

// 1 library, program or type library; 2 register or unregister; 3 outcome variable.
void RegisterLibrary(Command& c) {
  const std::string file = c.Path(1);
  const bool registering = c.Bool(2);
  platform::Processes& processes = c.Context().platform.processes;
  const std::string extension = ToUpperAscii(ExtractPathPart(file, static_cast<int>(PathPart::Extension)));
  bool registered = false;
  try {
    if (extension == "TLB")
      registered = processes.RegisterTypeLibrary(file, registering);
    else if (extension == "EXE")
      registered = processes.StartProgramRegistration(file, registering);
    else
      registered = processes.RegisterLibrary(file, registering);
  } catch (const Error&) {
    registered = false;
  }
  if (!c.ResultName(3).empty()) c.Store(3, registered ? "TRUE" : "FALSE");
}

const CommandSpec kProgramCommands[] = {
    {"Run Program", RunProgram},
    {"Run Program As", RunProgramAs},
    {"Run Light Mode Setup", RunLightModeSetup},
    {"Terminate Program", TerminateProgram},
    {"Register Library", RegisterLibrary},
};

}  // namespace

std::int32_t RunAsExitCode(const ProcessOutcome& outcome, bool withLogon) {
  using Step = ProcessOutcome::Step;
  switch (outcome.step) {
    case Step::Started:
      return static_cast<std::int32_t>(outcome.exitCode);
    case Step::LogonFailed:
      if (outcome.error == kAccessDenied) return -4;
      if (outcome.error == kPrivilegeNotHeld) return -2;
      if (outcome.error == kLogonFailure) return -3;
      return -5;
    case Step::WindowStationFailed:
      return -6;
    case Step::DesktopFailed:
      return -7;
    case Step::CreateFailed:
      if (!withLogon) return -11;
      if (outcome.error == kFileNotFound) return -9;
      if (outcome.error == kPrivilegeNotHeld) return -8;
      return -10;
  }
  return -10;
}

std::span<const CommandSpec> ProgramCommands() { return kProgramCommands; }

}  // namespace zev
