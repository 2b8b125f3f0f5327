#include "setup/commands/reboot_commands.h"

#include "setup/engine/resume_entry.h"

namespace zev {
namespace {

// The log says whether Windows took the request: the run ends either way, and a refused
// restart is otherwise invisible.
void RequestRestartAndEnd(Command& c) {
  const bool accepted = c.Context().platform.system.RequestRestart();
  c.Context().log.WriteLogLine(accepted ? "      Restart requested" : "      Restart requested, refused by Windows");
  c.Flow().EndLoop();
}

void RebootAndResume(Command& c) {
  if (!WriteResumeEntry(c.Context()))
    c.Context().log.WriteLogLine("      The resume entry could not be written");
  RequestRestartAndEnd(c);
}

const CommandSpec kRebootCommands[] = {
    {"Reboot Computer", RequestRestartAndEnd},
    {"Reboot and Resume", RebootAndResume},
};

}  // namespace

std::span<const CommandSpec> RebootCommands() { return kRebootCommands; }

}  // namespace zev
