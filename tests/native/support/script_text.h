#pragma once
// Scripts for tests, written by the script builder: commands plus a header of plain values.
#include <string>
#include <vector>

#include "setup/script/script_builder.h"
#include "setup/script/script_lists.h"

namespace zev::testing {

using zev::ScriptCommand;
using zev::ScriptHeader;

// The header tests run with unless they say otherwise.
inline ScriptHeader TestHeader(std::vector<std::string> plugins = {}) {
  ScriptHeader header;
  header.productCode = "{11111111-2222-4333-8444-555555555555}";
  header.productTitle = "TX880 Test";
  header.pluginCommands = std::move(plugins);
  header.productInformation = {"Corvane", "", "", "", "", "1.0"};
  header.mediaMode = "1";
  header.componentSizes = {{"VORN-PREDEF-COMPONENT", "0"}};
  header.revisionCode = "{66666666-7777-4888-8999-AAAAAAAAAAAA}";
  header.languageDialogFlag = "FALSE";
  header.defaultLanguage = "English";
  return header;
}

inline std::string ScriptText(std::vector<ScriptCommand> commands, ScriptHeader header = TestHeader()) {
  return BuildText({.header = std::move(header), .commands = std::move(commands)});
}

inline ScriptLists TestScript(std::vector<ScriptCommand> commands) { return ParseScript(ScriptText(std::move(commands))); }

}  // namespace zev::testing
