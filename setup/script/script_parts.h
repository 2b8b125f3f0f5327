#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zev {

// How a line of the script text ends. Cr and None can only end the last line of a text: a CR
// that a LF does not follow ends a line only there.
enum class LineEnd : std::uint8_t { CrLf, Lf, Cr, None };

// The bytes that end a line.
std::string_view LineEndText(LineEnd end);

struct ScriptLine {
  std::string text;  // as stored, before any "$DOLLAR$" replacement
  LineEnd end = LineEnd::CrLf;

  bool operator==(const ScriptLine&) const = default;
};

// The eighteen parts of the compiled script, in file order.
enum class Part : std::uint8_t {
  CommandNames, CommandIds, ParameterLines, CommandFlags, ProductCode, ProductTitle,
  PluginCommands, ProductInformation, WebMediaKeys, CommandMedia, MediaMode, ComponentSizes,
  RevisionCode, MediaFiles, LanguageDialogFlag, DefaultLanguage, CommandHeaders,
  CompilerVariables,
};
inline constexpr std::size_t kPartCount = 18;

struct PartShape {
  Part part;
  std::string_view name;   // e.g. "CommandNames"
  std::size_t fixedLines;  // 0: a list part ended by a "$" line
  bool IsList() const { return fixedLines == 0; }
};

// Every part in file order.
const std::array<PartShape, kPartCount>& PartShapes();
const PartShape& ShapeOf(Part part);
std::optional<Part> PartNamed(std::string_view name);

// One part as stored: its lines, and for a list part the ending of its "$" line when the text
// had one.
struct ScriptPart {
  std::vector<ScriptLine> lines;
  std::optional<LineEnd> terminator;

  bool operator==(const ScriptPart&) const = default;
};

// Whether the text ends in this part: a list without its "$" line, a fixed part short of lines.
// Nothing can be read after it.
bool EndsText(const PartShape& shape, const ScriptPart& part);

// The compiled script as stored, nothing lost: ReadParts and WriteParts are exact inverses.
// A text that ends early leaves its last part short (a list without terminator, a fixed part
// with fewer lines) and every later part empty.
struct ScriptParts {
  std::array<ScriptPart, kPartCount> parts;
  std::vector<ScriptLine> trailing;  // lines after the last part's "$"

  ScriptPart& operator[](Part part) { return parts[static_cast<std::size_t>(part)]; }
  const ScriptPart& operator[](Part part) const { return parts[static_cast<std::size_t>(part)]; }
  bool operator==(const ScriptParts&) const = default;
};

// Splits any text into its parts. Never fails.
ScriptParts ReadParts(std::string_view text);

// The text ReadParts reads back as these parts. Throws Error naming the part when they cannot
// be stored as they are (a list line that is a lone "$", a line feed inside a line, a part
// after one the text would end in ...).
std::string WriteParts(const ScriptParts& parts);

// The texts of a part's lines.
std::vector<std::string> LineTexts(const ScriptPart& part);

}  // namespace zev
