#pragma once
// The script variables a plug-in receives and hands back: comma text of name, value pairs,
// expanded and assigned with the engine's own rules.
#include <string>
#include <string_view>

#include "setup/engine/variable_manager.h"

namespace zev::plugins {

// Where a plug-in reports a parameter text it cannot carry out (or a call that failed before
// it ran): the engine's error variable, so a script can show it.
inline constexpr std::string_view kErrorVariable = "LASTERROR";

class PluginVariables {
 public:
  // Pairs in order; a trailing odd item is ignored, as the engine ignores one.
  explicit PluginVariables(std::string_view commaText);

  std::string Expand(std::string_view text) const { return store_.Expand(text); }
  // Expand, then doubled backslashes collapsed ("$SUPPORTDIR$\file" with a trailing backslash
  // in SUPPORTDIR); a leading UNC pair is kept.
  std::string ExpandPath(std::string_view text) const;
  std::string Get(std::string_view name) const { return store_.Get(name); }
  // An existing variable keeps its spelling; a new one is created with its ASCII letters upper
  // case, as the engine creates result variables. An empty name does nothing.
  void Set(std::string_view name, std::string_view value);
  // kErrorVariable := "<plug-in>: <reason>".
  void ReportFailure(std::string_view plugin, std::string_view reason);

  // Every variable, in the order received (new ones last).
  std::string CommaText() const;

 private:
  TVariableManager store_;
};

}  // namespace zev::plugins
