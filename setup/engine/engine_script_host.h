#pragma once
#include <string>
#include <vector>

#include "setup/core/script_host.h"
#include "setup/engine/command.h"
#include "setup/engine/engine_context.h"

namespace zev {

// The script engine as start-up uses it: reads the appended script into the context, names the
// dialogs to preload and runs the script, then saves the run's state in the engine cache.
class EngineScriptHost : public ScriptHost {
 public:
  // Knows the flow commands; the command families add their tables through Commands().
  explicit EngineScriptHost(EngineContext& context);

  CommandTable& Commands() { return commands_; }

  void ReadScriptLists(const std::string& scriptPath) override;
  std::vector<DialogCommand> DialogCommands() override;
  // The context's dialog service keeps the preloaded dialogs.
  void InitDialogPool(const std::string& supportDir) override;
  void LoadDialog(const std::string& dialogFile, const std::string& key) override;
  void RunScript() override;
  void FreeScriptLists() override { context_.FreeScript(); }

 private:
  EngineContext& context_;
  CommandTable commands_;
};

}  // namespace zev
