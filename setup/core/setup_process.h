#pragma once
#include "setup/core/engine_messages.h"
#include "setup/core/process_state.h"
#include "setup/core/setup_log.h"
#include "setup/platform/file_system.h"
#include "setup/platform/system_info.h"

namespace zev {

// What start-up and the engine share for the life of the process: its state, the setup log and
// the engine's message texts. Made by the entry point; start-up fills it, the engine reads it.
struct SetupProcess {
  SetupProcess(platform::FileSystem& files, platform::SystemInfo& system) : log(files, system) {}
  SetupProcess(const SetupProcess&) = delete;
  SetupProcess& operator=(const SetupProcess&) = delete;

  ProcessState state;
  SetupLog log;
  EngineMessages messages;
};

}  // namespace zev
