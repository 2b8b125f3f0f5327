/*
 * Turns a ScriptDocument back into source text in the layout SourceReader reads: [package] first,
 * then each command, then each raw part present in PartShapes order, then the trailing lines.
 * Every section after the package starts with a blank line, which the reader needs to close the
 * paragraph before it. Where the reader would make a value itself (a generated command id, a
 * generated header, or the document's line end on a line), the writer leaves the entry out. It
 * writes header: none where the reader would otherwise add a header.
 */
#include "tools/zevc/source_writer.h"

#include "setup/engine/compile_script.h"
#include "tools/zevc/package_fields.h"
#include "tools/zevc/parameter_names.h"
#include "tools/zevc/source_values.h"

namespace zevc {

namespace {

using zev::LineEnd;

constexpr std::string_view kIndent = "  ";

std::string_view EndName(LineEnd end) {
  switch (end) {
    case LineEnd::CrLf: return "crlf";
    case LineEnd::Lf: return "lf";
    case LineEnd::Cr: return "cr";
    case LineEnd::None: return "none";
  }
  // Reached only for a value outside the four named ends.
  return "crlf";
}

class Writer {
 public:
  explicit Writer(const zev::ScriptDocument& document) : document_(document) {}

  std::string Write() {
    Package();
    for (std::size_t i = 0; i < document_.commands.size(); ++i) Command(i);
    for (const auto& shape : zev::PartShapes())
      if (const auto& raw = document_.Raw(shape.part)) Raw(shape, *raw);
    if (!document_.trailing.empty()) {
      text_ += "\n[trailing]\n";
      for (const auto& line : document_.trailing) Line("line", line.end, line.text);
    }
    // Moves the text out, so each Writer writes only once.
    return std::move(text_);
  }

 private:
  void Entry(std::string_view indent, std::string_view key, std::string_view value) {
    text_ += EntryLine(indent, key, value);
    text_ += '\n';
  }

  void Package() {
    const zev::ScriptHeader& header = document_.header;
    text_ += "[package]\n";
    for (const auto& [key, field] : PackageFields(header)) Entry("", key, *field);
    // Written only when the document's end is not CrLf.
    if (document_.lineEnd != LineEnd::CrLf) Entry("", "line-ending", EndName(document_.lineEnd));
    Pairs("component", "size", header.componentSizes);
    Pairs("web-media", "key", header.webMediaKeys);
    // Each group key is followed at once by its completions, in the order the reader requires.
    for (const auto& file : header.mediaFiles) {
      Entry("", "media-file", file.block);
      Entry(kIndent, "path", file.path);
      Entry(kIndent, "target", file.target);
    }
    for (const auto& name : header.pluginCommands) Entry("", "plugin", name);
    Pairs("variable", "value", header.compilerVariables);
  }

  void Pairs(std::string_view key, std::string_view secondKey, const std::vector<zev::TextPair>& pairs) {
    for (const auto& [first, second] : pairs) {
      Entry("", key, first);
      Entry(kIndent, secondKey, second);
    }
  }

  // A name the heading line can carry: the reader trims blanks and takes "[" and "#" as its own.
  static bool FitsHeading(const std::string& name) {
    // Empty names, blanks at either end and control bytes also fail here, so those names go
    // through [command] with a name entry.
    return !name.empty() && IsPlainValue(name) && name.front() != '[' && name.front() != '#';
  }

  void Command(std::size_t index) {
    const zev::ScriptCommand& command = document_.commands[index];
    text_ += '\n';
    if (FitsHeading(command.name)) {
      text_ += command.name + "\n";
    } else {
      text_ += "[command]\n";
      Entry(kIndent, "name", command.name);
    }
    if (command.disabled) Entry(kIndent, "disabled", "yes");
    if (command.flag) Entry(kIndent, "flag", *command.flag);
    if (!command.id.empty() && command.id != zev::GeneratedCommandId(index, command)) Entry(kIndent, "id", command.id);
    if (!command.media.empty()) Entry(kIndent, "media", command.media);
    Header(index, command);
    // The reader refuses block: empty next to parameters, so it is written only for a command that
    // has none.
    if (command.emptyBlock && command.parameters.empty()) Entry(kIndent, "block", "empty");
    // Every position is written, empty ones included, so the reader rebuilds the same count. A
    // position without a name is written as its number.
    for (std::size_t i = 0; i < command.parameters.size(); ++i) {
      const int position = static_cast<int>(i + 1);
      std::string_view name = ParameterName(command.name, position);
      Entry(kIndent, name.empty() ? std::to_string(position) : std::string(name), command.parameters[i]);
    }
  }

  // The reader makes a header for an installation-changing command left without one.
  void Header(std::size_t index, const zev::ScriptCommand& command) {
    if (!zev::ChangesInstallation(command.name)) {
      if (command.header) Entry(kIndent, "header", *command.header);
      return;
    }
    if (!command.header)
      Entry(kIndent, "header", "none");
    else if (*command.header != zev::GeneratedHeaderId(index, command))
      Entry(kIndent, "header", *command.header);
  }

  void Raw(const zev::PartShape& shape, const zev::ScriptPart& part) {
    text_ += "\n[raw " + std::string(shape.name) + "]\n";
    for (const auto& line : part.lines) Line("line", line.end, line.text);
    // A terminator is written with an empty value, which EntryLine gives as a bare "terminator:".
    if (part.terminator) Line("terminator", *part.terminator, "");
  }

  void Line(std::string_view key, LineEnd end, std::string_view text) {
    std::string name(key);
    // Only an end that differs from the document's gets a suffix, since the reader gives
    // unsuffixed lines the document's end.
    if (end != document_.lineEnd) name += "-" + std::string(EndName(end));
    Entry("", name, text);
  }

  const zev::ScriptDocument& document_;
  std::string text_;
};

}  // namespace

std::string WriteSource(const zev::ScriptDocument& document) { return Writer(document).Write(); }

}  // namespace zevc
