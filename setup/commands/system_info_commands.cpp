#include "setup/commands/system_info_commands.h"

#include <memory>

#include "setup/commands/file_search.h"
#include "setup/commands/file_version_text.h"
#include "setup/core/comma_text.h"
#include "setup/platform/text_util.h"

namespace zev {
namespace {

// Found paths as one text: vertical bars between them, quoted where a path needs it.
constexpr char kFoundDelimiter = '|';

void FindAllFiles(Command& c) {
  FileSearchRequest request{c.TextPath(1), c.Bool(2), c.Bool(3)};
  EngineContext& context = c.Context();
  auto search = std::make_shared<FileSearchWorker>(context.platform.loop, context.platform.files,
                                                   context.store, std::move(request));
  // A cancel stops the search; what it found so far is the result.
  context.Background().Wait(*search, {.stopOnCancel = true});
  c.StoreNamed(c.ResultNameOrReference(4), DelimitedText(search->Found(), kFoundDelimiter));
}

platform::SystemFacts& Facts(Command& c) { return c.Context().platform.facts; }

// The commands that "set" their result create a missing variable in the spelling given.
void SetResult(Command& c, int parameter, const std::string& value) {
  c.Vars().SetVariable(c.ResultNameOrReference(parameter), value, ResultOrigin(c.Name()));
}

// A named environment variable, or the whole environment one entry per line.
void GetEnvironment(Command& c) {
  const std::string name = c.Text(1);
  std::string value;
  if (!name.empty()) {
    value = Facts(c).ExpandEnvironment("%" + name + "%");
  } else {
    for (const std::string& entry : Facts(c).EnvironmentEntries()) {
      if (!value.empty()) value += kNewlineMarker;
      value += entry;
    }
  }
  SetResult(c, 2, value);
}

void GetFileVersion(Command& c) {
  SetResult(c, 2, VersionText(Facts(c).FileVersionOf(c.TextPath(1))));
}

// Newer than the reference: the second file's version, or a version text.
void CheckFileVersion(Command& c) {
  const VersionNumbers version = NumbersOf(Facts(c).FileVersionOf(c.Path(2)));
  const VersionNumbers reference =
      c.Bool(3) ? NumbersOf(Facts(c).FileVersionOf(c.Path(4))) : ParseVersionText(c.Text(5));
  c.Store(1, BoolText(version > reference));
}

void CheckDiskSpace(Command& c) {
  const std::optional<platform::DiskSpace> space = Facts(c).DiskSpaceOf(c.Path(2));
  const std::uint64_t bytes = !space ? 0 : c.Bool(3) ? space->freeToCaller : space->total;
  c.StoreNamed(c.ResultNameOrReference(1), std::to_string(bytes));
}

void GetTemporaryFile(Command& c) {
  SetResult(c, 1, Facts(c).CreateTempFile(c.Vars().GetVariable("TEMPDIR"), "zev"));
}

// Any running program whose file name (without its folder) is the one asked for.
void CheckProcess(Command& c) {
  const std::string wanted = c.Text(1);
  bool running = false;
  for (const std::string& program : Facts(c).RunningProgramNames())
    running = running || EqualsIgnoreCase(program.substr(program.find_last_of('\\') + 1), wanted);
  c.Store(2, BoolText(running));
}

std::string ServiceStateWord(std::optional<int> state) {
  constexpr const char* kWords[] = {"STOPPED", "STARTING", "STOPPING", "RUNNING",
                                    "CONTINUE_PENDING", "PAUSE_PENDING", "PAUSED"};
  if (!state || *state < 1 || *state > 7) return "NOTINSTALLED";
  return kWords[*state - 1];
}

void CheckService(Command& c) { c.Store(3, ServiceStateWord(Facts(c).ServiceState(c.Text(1), c.Text(2)))); }

const CommandSpec kSystemInfoCommands[] = {
    {"Find All Files", FindAllFiles},
    {"Get Environment", GetEnvironment},
    {"Get File Version", GetFileVersion},
    {"Check File Version", CheckFileVersion},
    {"Check Disk Space", CheckDiskSpace},
    {"Get Temporary File", GetTemporaryFile},
    {"Check Process", CheckProcess},
    {"Check Service", CheckService},
};

}  // namespace

std::span<const CommandSpec> SystemInfoCommands() { return kSystemInfoCommands; }

}  // namespace zev
