/*
 * Session helpers that keep the persistent-variable names unique and keep the two property lists
 * in step.
 */
#include "setup/engine/engine_session.h"

#include "setup/engine/variables.h"
#include "setup/platform/text_util.h"

namespace zev {

void EngineSession::AddPersistentVariable(std::string_view name) {
  // A linear case-insensitive scan; the first spelling of a name is the one kept.
  for (const auto& known : persistentVariables)
    if (EqualsIgnoreCase(known, name)) return;
  persistentVariables.emplace_back(name);
}

void EngineSession::AddInstallerProperty(std::string_view name, std::string_view value) {
  // Converted once so both lists hold the same text; runProperties takes the name and value as two
  // consecutive entries.
  std::string stored = NewlinesToText(value);
  packageProperties.names.emplace_back(name);
  packageProperties.values.push_back(stored);
  runProperties.emplace_back(name);
  runProperties.push_back(std::move(stored));
}

}  // namespace zev
