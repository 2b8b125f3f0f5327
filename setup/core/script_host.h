#pragma once
#include <cstddef>
#include <string>
#include <vector>


namespace zev {

// A "Display Dialog" command that start-up preloads: its position among all commands and the
// dialog name (its first parameter).
struct DialogCommand {
  std::size_t index = 0;
  std::string name;
};

// What start-up asks of the script engine and the dialog pool.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;

  // Creates the global script lists and reads the script file into them.
  virtual void ReadScriptLists(const std::string& scriptPath) = 0;
  // The enabled dialog commands, in script order.
  virtual std::vector<DialogCommand> DialogCommands() = 0;
  virtual void InitDialogPool(const std::string& supportDir) = 0;
  virtual void LoadDialog(const std::string& dialogFile, const std::string& key) = 0;
  // Runs the script to its end; the script's exit code goes into the process state.
  virtual void RunScript() = 0;
  virtual void FreeScriptLists() = 0;
};

}  // namespace zev
