/*
 * Bodies of the absent services: each of them throws an Error naming the command that needs the
 * missing part, while PlainBackground only starts the worker and handles messages on the UI loop
 * until it finishes.
 */
#include "setup/engine/engine_services.h"

#include "setup/engine/command.h"
#include "setup/platform/error.h"
#include "setup/workers/wait_for_worker.h"

namespace zev {
namespace {

// Example message: "'System Tray' is not available in this build"; being noreturn lets Display end
// without returning an answer.
[[noreturn]] void NotAvailable(const std::string& what) {
  throw Error("'" + what + "' is not available in this build");
}

}  // namespace

void AbsentDialogs::Load(const std::string&, const std::string&) { NotAvailable("Display Dialog"); }

DialogAnswer AbsentDialogs::Display(std::size_t, DialogMode) { NotAvailable("Display Dialog"); }

void AbsentDialogs::Hide() { NotAvailable("Hide Dialog"); }

void AbsentTray::ShowTrayIcon(const std::string&) { NotAvailable("System Tray"); }
void AbsentTray::HideTrayIcon() { NotAvailable("System Tray"); }
void AbsentTray::MinimiseToTray() { NotAvailable("System Tray"); }
void AbsentTray::RestoreScriptWindow() { NotAvailable("System Tray"); }
void AbsentTray::ShowBalloon(const platform::Balloon&, const std::string&) { NotAvailable("MessageBalloon"); }

void PlainBackground::Wait(workers::Worker& worker, const BackgroundWait& how) {
  worker.Start();
  // Only the watchdog is passed on; the progress and cancel fields of the wait are not read here.
  workers::WaitForWorker(loop_, worker, {.watchdog = how.watchdog});
}

// The message names the plug-in command itself.
void AbsentPlugins::Run(Command& command) { NotAvailable(command.Name()); }

}  // namespace zev
