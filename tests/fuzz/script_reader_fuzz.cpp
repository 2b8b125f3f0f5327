// Any script file must load and compile without a crash, its parts must write back to the same
// bytes, and parameter look-ups through the index must give what a plain scan of the parameter
// lines gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "setup/engine/compile_script.h"
#include "setup/script/script_lists.h"
#include "setup/script/script_parts.h"
#include "setup/platform/error.h"
#include "setup/platform/text_util.h"
#include "support/memory_file_system.h"

namespace {

using zev::testing::MemoryFileSystem;

// Nothing when the line lies past the end of the parameter lines.
std::optional<std::string> ScanParameter(const std::vector<std::string>& lines, const std::string& id, int n) {
  for (std::size_t line = 0; line < lines.size(); ++line)
    if (zev::EqualsIgnoreCase(lines[line], id)) {
      if (line + static_cast<std::size_t>(n) >= lines.size()) return std::nullopt;
      return lines[line + static_cast<std::size_t>(n)];
    }
  return std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (zev::WriteParts(zev::ReadParts(text)) != text) std::abort();
  MemoryFileSystem files(text);
  zev::ScriptLists script = zev::ReadScript(files, "C:\\Temp\\zev.tmp");
  if (script.ParameterLines.Count() != 1) std::abort();

  const std::size_t commands = script.CommandCount();
  const bool listsComplete = script.CommandIds.size() >= commands && script.CommandFlags.size() >= commands;
  zev::NameSet symbols;
  // Some expressions pass and some fail, so both paths of the check are taken.
  zev::ExpressionCheck check = [](std::string_view parameter) { return parameter.size() % 3 != 0; };
  try {
    zev::CompileResult result = zev::CompileScript(script, symbols, check);
    if (result.Valid() != (result.message == zev::kCompiledSuccessfully)) std::abort();
    if (result.CommandMarks.size() > commands) std::abort();
    if (result.Valid() && result.CommandMarks.size() != commands) std::abort();
    if (!result.Valid() && result.index != zev::kUnbalancedEndIndex &&
        (result.index < 0 || static_cast<std::size_t>(result.index) >= commands))
      std::abort();
  } catch (const zev::Error& error) {
    // Only a list cut short, or a parameter read past the end of the parameter lines, may throw.
    if (listsComplete && std::string_view(error.what()).find("lies past the end") == std::string_view::npos)
      std::abort();
  }

  const auto& lines = script.ParameterLines.List(0);
  for (std::size_t i = 0; i < std::min(commands, script.CommandIds.size()); ++i)
    for (int n = 0; n <= 4; ++n) {
      const std::optional<std::string> expected = ScanParameter(lines, script.CommandIds[i], n);
      try {
        const std::string& read = script.GetParameter(i, n);
        if (!expected || read != *expected) std::abort();
      } catch (const zev::Error&) {
        if (expected) std::abort();  // only a line past the end may throw
      }
    }

  try {
    zev::ExpandCompilerVariables(script.CompilerVariables, "#LOCMODE#");
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 8); ++i)
      zev::ExpandCompilerVariables(script.CompilerVariables, lines[i]);
  } catch (const zev::Error&) {
    // a runaway expansion is refused, not carried out
  }
  return 0;
}
