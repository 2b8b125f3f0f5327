/*
 * Reads and writes the compiled script text as eighteen parts in the fixed order of kShapes.
 * ReadParts splits the text into lines, keeping each line's ending, then fills the parts in table
 * order: a list part takes lines up to a lone "$" line, a fixed part takes its set count, and
 * whatever is left becomes trailing lines. WriteParts walks the same table and feeds every line
 * through TextWriter, refusing any part, line or order that would not read back to equal parts.
 */
#include "setup/script/script_parts.h"

#include "setup/platform/error.h"

namespace zev {

namespace {

// Must stay in Part enum order: ShapeOf and ScriptParts both index by the enum value, and
// ReadParts and WriteParts walk this table as the file order. fixedLines 0 marks a list part.
constexpr std::array<PartShape, kPartCount> kShapes = {{
    {Part::CommandNames, "CommandNames", 0},
    {Part::CommandIds, "CommandIds", 0},
    {Part::ParameterLines, "ParameterLines", 0},
    {Part::CommandFlags, "CommandFlags", 0},
    {Part::ProductCode, "ProductCode", 1},
    {Part::ProductTitle, "ProductTitle", 1},
    {Part::PluginCommands, "PluginCommands", 0},
    {Part::ProductInformation, "ProductInformation", 6},
    {Part::WebMediaKeys, "WebMediaKeys", 0},
    {Part::CommandMedia, "CommandMedia", 0},
    {Part::MediaMode, "MediaMode", 1},
    {Part::ComponentSizes, "ComponentSizes", 0},
    {Part::RevisionCode, "RevisionCode", 1},
    {Part::MediaFiles, "MediaFiles", 0},
    {Part::LanguageDialogFlag, "LanguageDialogFlag", 1},
    {Part::DefaultLanguage, "DefaultLanguage", 1},
    {Part::CommandHeaders, "CommandHeaders", 0},
    {Part::CompilerVariables, "CompilerVariables", 0},
}};

// Example: "a\r\nb\nc\r" gives {"a", CrLf}, {"b", Lf}, {"c", Cr}. A text ending in "\n" yields no
// empty last line, and empty text yields no lines.
std::vector<ScriptLine> SplitScriptLines(std::string_view text) {
  std::vector<ScriptLine> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t feed = text.find('\n', start);
    if (feed != std::string_view::npos) {
      // The feed > start test keeps an empty line from looking back at the previous line's line
      // feed, or before the text at position 0.
      const bool cr = feed > start && text[feed - 1] == '\r';
      lines.push_back({std::string(text.substr(start, feed - start - (cr ? 1 : 0))),
                       cr ? LineEnd::CrLf : LineEnd::Lf});
      start = feed + 1;
      continue;
    }
    std::string_view last = text.substr(start);
    // last is never empty here because start < size. A CR elsewhere in a line, not before a LF,
    // stays in the line's text.
    const bool cr = last.back() == '\r';
    lines.push_back({std::string(last.substr(0, last.size() - (cr ? 1 : 0))), cr ? LineEnd::Cr : LineEnd::None});
    break;
  }
  return lines;
}

// A part with neither lines nor a "$" line writes nothing at all.
bool Empty(const ScriptPart& part) { return part.lines.empty() && !part.terminator; }

[[noreturn]] void Refuse(std::string_view where, const std::string& why) {
  throw Error("The script part " + std::string(where) + " cannot be written: " + why);
}

// Appends lines, checking that each reads back as it is.
class TextWriter {
 public:
  void Line(std::string_view where, const ScriptLine& line) {
    // After a line ended by Cr or None, the next written line would join it on reading back: "x\r"
    // then "y\n" reads as the single line "x\ry".
    if (pendingEnd_) Refuse(pendingWhere_, "a line without a line feed is followed by more text");
    if (line.text.find('\n') != std::string::npos) Refuse(where, "a line holds a line feed");
    // An empty line with no ending writes no bytes and would vanish.
    if (line.text.empty() && line.end == LineEnd::None) Refuse(where, "an empty line needs a line end");
    const bool endsInCr = !line.text.empty() && line.text.back() == '\r';
    // With Lf the CR would read back as a CR LF ending on a shorter text; with None it would read
    // back as a Cr ending.
    if (endsInCr && (line.end == LineEnd::Lf || line.end == LineEnd::None))
      Refuse(where, "a line ending in a carriage return needs CR LF after it");
    if (line.end == LineEnd::Cr || line.end == LineEnd::None) {
      pendingEnd_ = true;
      pendingWhere_ = where;
    }
    text_ += line.text;
    text_ += LineEndText(line.end);
  }

  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
  bool pendingEnd_ = false;
  std::string_view pendingWhere_;
};

}  // namespace

std::string_view LineEndText(LineEnd end) {
  switch (end) {
    case LineEnd::CrLf: return "\r\n";
    case LineEnd::Lf: return "\n";
    case LineEnd::Cr: return "\r";
    case LineEnd::None: return "";
  }
  // Reached only for a value outside the four named endings.
  return "";
}

const std::array<PartShape, kPartCount>& PartShapes() { return kShapes; }

// Example: ProductInformation with four of its six lines ends the text, and so does a list part
// with no "$" line.
bool EndsText(const PartShape& shape, const ScriptPart& part) {
  return shape.IsList() ? !part.terminator.has_value() : part.lines.size() < shape.fixedLines;
}

const PartShape& ShapeOf(Part part) { return kShapes[static_cast<std::size_t>(part)]; }

// A linear search over the eighteen shapes, matching the name exactly, letter case included.
std::optional<Part> PartNamed(std::string_view name) {
  for (const auto& shape : kShapes)
    if (shape.name == name) return shape.part;
  return std::nullopt;
}

ScriptParts ReadParts(std::string_view text) {
  std::vector<ScriptLine> lines = SplitScriptLines(text);
  ScriptParts parts;
  std::size_t next = 0;
  for (const auto& shape : kShapes) {
    ScriptPart& part = parts[shape.part];
    if (shape.IsList()) {
      while (next < lines.size()) {
        ScriptLine& line = lines[next++];
        // Any line whose text is exactly "$" ends the list, whatever its ending, and that ending
        // is kept as the terminator.
        if (line.text == "$") {
          part.terminator = line.end;
          break;
        }
        part.lines.push_back(std::move(line));
      }
    } else {
      while (next < lines.size() && part.lines.size() < shape.fixedLines) part.lines.push_back(std::move(lines[next++]));
    }
  }
  // Lines are only left over when every part got all its lines and every list got its "$".
  for (; next < lines.size(); ++next) parts.trailing.push_back(std::move(lines[next]));
  return parts;
}

std::string WriteParts(const ScriptParts& parts) {
  TextWriter writer;
  std::optional<std::string_view> endedIn;
  for (const auto& shape : kShapes) {
    const ScriptPart& part = parts[shape.part];
    // Once a part has ended the text, any later part holding a line or a terminator would be read
    // back into that earlier part, so it is refused.
    if (endedIn) {
      if (!Empty(part)) Refuse(shape.name, "the text already ends in " + std::string(*endedIn));
      continue;
    }
    if (!shape.IsList() && part.terminator) Refuse(shape.name, "a fixed part has no \"$\" line");
    if (!shape.IsList() && part.lines.size() > shape.fixedLines)
      Refuse(shape.name, "it holds " + std::to_string(part.lines.size()) + " lines instead of " +
                             std::to_string(shape.fixedLines));
    for (const auto& line : part.lines) {
      // Such a line would read back as the list's terminator.
      if (shape.IsList() && line.text == "$") Refuse(shape.name, "a list line is a lone \"$\"");
      writer.Line(shape.name, line);
    }
    // The terminator is written as its own "$" line with the stored ending.
    if (part.terminator) writer.Line(shape.name, {"$", *part.terminator});
    if (EndsText(shape, part)) endedIn = shape.name;
  }
  if (!parts.trailing.empty()) {
    // Trailing lines after a part that ends the text would be read back into that part.
    if (endedIn) Refuse("after the last part", "the text already ends in " + std::string(*endedIn));
    for (const auto& line : parts.trailing) writer.Line("after the last part", line);
  }
  return writer.Take();
}

std::vector<std::string> LineTexts(const ScriptPart& part) {
  std::vector<std::string> texts;
  texts.reserve(part.lines.size());
  for (const auto& line : part.lines) texts.push_back(line.text);
  return texts;
}

}  // namespace zev
