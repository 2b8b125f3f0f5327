#pragma once
#include <cstdint>
#include <string>

#include "setup/engine/engine_context.h"

namespace zev {

// The commands the script lists as plug-in commands: the library the command names is found
// (support folder, data folder, the setup's sources), its RunTimeExecute called on a worker
// with every variable, and the variables it hands back take the place of the store's.
class LibraryPlugins final : public PluginHost {
 public:
  explicit LibraryPlugins(EngineContext& context) : context_(context) {}
  void Run(Command& command) override;

 private:
  // The run-time library's full path; empty when the user (or silence) gave up looking.
  std::string LibraryPath(Command& command);

  EngineContext& context_;
  // Every plug-in call gets this cell; what one stores the next one finds.
  std::int32_t state_ = 0;
  std::string resultText_;
};

}  // namespace zev
