/*
 * Wraps the engine's variable manager for one plug-in call. It loads the received comma text,
 * expands and assigns values with the engine's rules, and exports everything back as comma text.
 */
#include "plugins/core/plugin_variables.h"

#include <vector>

#include "setup/core/comma_text.h"
#include "setup/engine/variables.h"
#include "setup/platform/text_util.h"

namespace zev::plugins {

PluginVariables::PluginVariables(std::string_view commaText) {
  const std::vector<std::string> items = SplitCommaText(commaText);
  // The i + 1 bound keeps reads in range: 5 items give the pairs (0,1) and (2,3), and item 4 is
  // dropped.
  for (std::size_t i = 0; i + 1 < items.size(); i += 2) store_.Set(items[i], items[i + 1]);
}

std::string PluginVariables::ExpandPath(std::string_view text) const {
  return CollapseBackslashes(Expand(text));
}

void PluginVariables::Set(std::string_view name, std::string_view value) {
  if (store_.Exists(name))
    store_.Set(name, value);
  else
    store_.Set(ToUpperAscii(name), value);
}

void PluginVariables::ReportFailure(std::string_view plugin, std::string_view reason) {
  std::string text(plugin);
  text += ": ";
  text += reason;
  // Goes through Set, so an existing error variable keeps its spelling.
  Set(kErrorVariable, text);
}

std::string PluginVariables::CommaText() const {
  std::vector<std::string> pairs;
  store_.ExportPairs(pairs);
  return zev::CommaText(pairs);
}

}  // namespace zev::plugins
