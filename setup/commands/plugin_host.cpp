/*
 * Runs a script's plug-in command. LibraryPath finds the run-time library. Run then packs every
 * store variable into comma text and calls the library on a CallWorker while the pages wait. The
 * name/value pairs the library hands back then replace the whole store. state_ and resultText_
 * outlive each call, so later commands on the same host see them.
 */
#include "setup/commands/plugin_host.h"

#include <memory>
#include <vector>

#include "setup/core/comma_text.h"
#include "setup/core/wizard_caption.h"
#include "setup/engine/command.h"
#include "setup/engine/progress_report.h"
#include "setup/install/setup_sources.h"
#include "setup/platform/error.h"
#include "setup/platform/text_util.h"
#include "setup/workers/call_worker.h"

namespace zev {
namespace {

constexpr const char* kMissingLibrary =
    "Unable to load plug-in library. Please rebuild your project and make sure all required plug-ins are installed.";

}  // namespace

std::string LibraryPlugins::LibraryPath(Command& c) {
  const ScriptLists& script = context_.Script();
  const std::string& media = script.CommandMediaOf(c.Index());
  const std::string& reference = c.Raw(2);
  // Without media the run-time library is one of the support files, whatever folder it names.
  if (media.empty()) return context_.process.supportDir + FileNameOf(reference);
  if (script.mediaMode == 2) throw Error("Offline media blocks are not available in this build");
  platform::FileSystem& files = context_.platform.files;
  std::string dataFolder = WithTrailingBackslash(c.Vars().ExpandPath(c.Vars().GetVariable("DATADIR")));
  // Mode 3 falls back to the installed source folder only when DATADIR lacks the library and holds
  // no product file either.
  if (script.mediaMode == 3 && !files.FileExists(dataFolder + media + reference) &&
      !install::HoldsProductFile(context_, dataFolder))
    dataFolder = install::InstalledSourceFolder(context_);
  // Whichever folder was picked, a library still missing there means asking the user; no answer
  // ends the command with an error.
  if (!files.FileExists(dataFolder + media + reference)) {
    const std::optional<std::string> chosen = install::AskForSources(context_);
    if (!chosen) throw Error(context_.messages.Get(Msg::SourcesNotFound));
    dataFolder = *chosen;
  }
  return dataFolder + media + reference;
}

void LibraryPlugins::Run(Command& c) {
  const std::string library = LibraryPath(c);
  Variables& vars = c.Vars();
  if (!context_.platform.files.FileExists(library)) {
    context_.platform.windows.ShowMessageBox(
        context_.Dialogs().ScriptWindow(), WizardCaption(vars.GetVariable("TITLE"), vars.GetVariable("VORNLOGO")),
        std::string(kMissingLibrary) + "\r\rAction skipped", platform::MessageIcon::Error, platform::MessageButtons::Ok);
    return;
  }
  std::vector<std::string> pairs;
  context_.store.ExportPairs(pairs);
  platform::PluginCall call{library, context_.Dialogs().ScriptWindow(), CommaText(pairs), c.Raw(1), {}, &state_};
  TVariableManager& store = context_.store;
  platform::PluginOutcome outcome;
  // The lambdas capture call, outcome and store by reference, so the worker fills outcome in this
  // frame and Run reads it after Wait.
  auto worker = std::make_shared<workers::CallWorker>(context_.platform.loop, [&](workers::CallWorker& self) {
    call.progress = [&store, &self](int percent, const std::string& text) {
      ReportProgress(store, {text, 1, 100, percent});
      // Each report is shown as percent out of 100 with the library's text; the callback answers 0
      // once a stop was requested, 1 otherwise.
      return self.StopRequested() ? 0 : 1;
    };
    outcome = context_.platform.processes.CallPlugin(call);
  });
  context_.Background().Wait(*worker, {.stopOnCancel = true});
  if (worker->Failure()) throw Error(*worker->Failure());

  if (outcome.result)
    resultText_ = *outcome.result;
  else
    // No result, or none that could be read: the variables stay as they were sent. (The text
    // of an earlier plug-in command would bring back that command's variables.)
    resultText_ = call.variables;
  if (resultText_.empty()) throw Error(context_.messages.Get(Msg::GeneralSetupFailure));
  const std::vector<std::string> items = SplitCommaText(resultText_);
  // The store is emptied first, so any variable the library left out is gone. An odd last item is
  // dropped: items "a","1","b" set only a=1.
  store.Clear();
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) store.Set(items[i], items[i + 1]);
}

}  // namespace zev
