/*
 * Builds the source document's script parts, turns them into lists and runs the engine's compile
 * check with an empty symbol set. A default CheckReport means the script is valid. On failure, the
 * message is flattened to one line. Where the failing command's index has a source line, that line
 * is reported.
 */
#include "tools/zevc/source_check.h"

#include <algorithm>

#include "setup/engine/compile_script.h"
#include "setup/engine/expression.h"
#include "setup/platform/error.h"

namespace zevc {

namespace {

// Carriage returns and line feeds become spaces, so a message never spans lines.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\r', ' ');
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

}  // namespace

CheckReport CheckSource(const SourceScript& source) {
  const zev::ScriptLists script = zev::ListsFromParts(zev::BuildParts(source.document));
  zev::NameSet symbols;
  zev::CompileResult result;
  try {
    result = zev::CompileScript(script, symbols, zev::ExpressionPassesCompileCheck);
  } catch (const zev::Error& error) {
    // A thrown error names no command, so no line is given.
    return {false, 0, OneLine(error.what())};
  }
  if (result.Valid()) return {};
  CheckReport report{false, 0, OneLine(result.message)};
  const auto index = static_cast<std::size_t>(result.index);
  // The unbalanced-end index points at no command, so neither a line nor a number is added. Past
  // the known lines, the number is 1-based: index 4 adds "(command 5)".
  if (result.index != zev::kUnbalancedEndIndex) {
    if (index < source.commandLines.size())
      report.line = source.commandLines[index];
    else
      report.message += " (command " + std::to_string(index + 1) + ")";
  }
  return report;
}

}  // namespace zevc
