#include "tools/zevc/decompile.h"

#include <charconv>
#include <unordered_map>

#include "setup/platform/error.h"
#include "tools/zevc/source_reader.h"
#include "tools/zevc/source_writer.h"

namespace zevc {

namespace {

using zev::Part;
using zev::ScriptParts;

// The line end of the first line that a later line can follow; CR LF for a text without one.
zev::LineEnd UsualLineEnd(const ScriptParts& parts) {
  // Parts are scanned in order, and a part's lines are looked at before its terminator. Example: a
  // first part with no lines and an Lf terminator gives Lf. Any other terminator that is present
  // gives CrLf. Lines with other ends are passed over.
  for (const auto& part : parts.parts) {
    for (const auto& line : part.lines)
      if (line.end == zev::LineEnd::CrLf || line.end == zev::LineEnd::Lf) return line.end;
    if (part.terminator == zev::LineEnd::Lf) return zev::LineEnd::Lf;
    if (part.terminator) return zev::LineEnd::CrLf;
  }
  return zev::LineEnd::CrLf;
}

// A missing line reads as empty text, so a short part leaves header fields empty instead of
// failing.
std::string Fixed(const ScriptParts& parts, Part part, std::size_t line = 0) {
  const auto& lines = parts[part].lines;
  return line < lines.size() ? lines[line].text : std::string();
}

std::vector<zev::TextPair> Pairs(const ScriptParts& parts, Part part) {
  const auto& lines = parts[part].lines;
  std::vector<zev::TextPair> pairs;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) pairs.push_back({lines[i].text, lines[i + 1].text});
  return pairs;
}

zev::ScriptHeader HeaderOf(const ScriptParts& parts) {
  zev::ScriptHeader header;
  header.productCode = Fixed(parts, Part::ProductCode);
  header.productTitle = Fixed(parts, Part::ProductTitle);
  header.pluginCommands = zev::LineTexts(parts[Part::PluginCommands]);
  auto& info = header.productInformation;
  std::size_t line = 0;
  for (std::string* field : {&info.company, &info.supportContact, &info.helpLink, &info.updateInfoLink,
                             &info.comments, &info.version})
    *field = Fixed(parts, Part::ProductInformation, line++);
  header.webMediaKeys = Pairs(parts, Part::WebMediaKeys);
  header.mediaMode = Fixed(parts, Part::MediaMode);
  header.componentSizes = Pairs(parts, Part::ComponentSizes);
  header.revisionCode = Fixed(parts, Part::RevisionCode);
  const auto& files = parts[Part::MediaFiles].lines;
  // Lines are taken three at a time, and one or two leftover lines are dropped: 7 lines give 2
  // files.
  for (std::size_t i = 0; i + 2 < files.size(); i += 3)
    header.mediaFiles.push_back({files[i].text, files[i + 1].text, files[i + 2].text});
  header.languageDialogFlag = Fixed(parts, Part::LanguageDialogFlag);
  header.defaultLanguage = Fixed(parts, Part::DefaultLanguage);
  header.compilerVariables = Pairs(parts, Part::CompilerVariables);
  return header;
}

// Cuts the parameter lines into blocks: a line equal to the identifier of a command that has no
// block yet starts that command's block. Lines before the first block belong to no command.
void AssignBlocks(const ScriptParts& parts, std::vector<zev::ScriptCommand>& commands) {
  // Owners lists the commands sharing an id, and next is the first of them still unclaimed. The
  // nth line equal to an id starts the nth such command's block. Once all are claimed, further
  // lines with that text count as parameters.
  struct Owners {
    std::vector<std::size_t> commands;
    std::size_t next = 0;
  };
  std::unordered_map<std::string, Owners> byId;
  for (std::size_t i = 0; i < commands.size(); ++i) byId[commands[i].id].commands.push_back(i);
  zev::ScriptCommand* current = nullptr;
  for (const auto& line : parts[Part::ParameterLines].lines) {
    auto owners = byId.find(line.text);
    if (owners != byId.end() && owners->second.next < owners->second.commands.size()) {
      current = &commands[owners->second.commands[owners->second.next++]];
      // Set when the block starts and cleared again below for commands that got parameters, so
      // only a block line followed by nothing leaves it true.
      current->emptyBlock = true;
      continue;
    }
    if (current) current->parameters.push_back(line.text == "$DOLLAR$" ? "$" : line.text);
  }
  for (auto& command : commands)
    if (!command.parameters.empty()) command.emptyBlock = false;
}

// Header pairs that name a command by its index as the builder writes it.
void AssignHeaders(const ScriptParts& parts, std::vector<zev::ScriptCommand>& commands) {
  const auto& lines = parts[Part::CommandHeaders].lines;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const std::string& text = lines[i + 1].text;
    std::size_t index = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // Only plain decimal text is accepted, since to_string must give it back exactly: "07" and
    // "7x" are skipped. The first pair naming a command wins.
    if (error != std::errc() || end != text.data() + text.size() || std::to_string(index) != text) continue;
    if (index < commands.size() && !commands[index].header) commands[index].header = lines[i].text;
  }
}

std::vector<zev::ScriptCommand> CommandsOf(const ScriptParts& parts) {
  const auto& names = parts[Part::CommandNames].lines;
  const auto& ids = parts[Part::CommandIds].lines;
  const auto& flags = parts[Part::CommandFlags].lines;
  const auto& media = parts[Part::CommandMedia].lines;
  // The number of commands comes from the names part. Shorter id, flag or media parts leave fields
  // empty, and their extra lines are ignored.
  std::vector<zev::ScriptCommand> commands(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    zev::ScriptCommand& command = commands[i];
    command.name = names[i].text;
    if (i < ids.size()) command.id = ids[i].text;
    if (i < media.size()) command.media = media[i].text;
    const std::string flag = i < flags.size() ? flags[i].text : "";
    // "C" on a Comment command marks it disabled; on any other command "C" is kept as the flag.
    if (flag == "C" && command.name == "Comment")
      command.disabled = true;
    else if (!flag.empty())
      command.flag = flag;
  }
  AssignBlocks(parts, commands);
  AssignHeaders(parts, commands);
  return commands;
}

// The fallback document has no header or commands, only raw copies of the parts up to the one that
// ends the text.
zev::ScriptDocument AllRaw(const ScriptParts& parts) {
  zev::ScriptDocument document;
  document.lineEnd = UsualLineEnd(parts);
  for (const auto& shape : zev::PartShapes()) {
    document.Raw(shape.part) = parts[shape.part];
    if (zev::EndsText(shape, parts[shape.part])) break;
  }
  document.trailing = parts.trailing;
  return document;
}

bool CompilesTo(const std::string& source, std::string_view compiled) {
  try {
    return Compile(source) == compiled;
  } catch (const SourceError&) {
    return false;
  } catch (const zev::Error&) {
    return false;
  }
}

}  // namespace

zev::ScriptDocument DocumentOf(const ScriptParts& parts) {
  zev::ScriptDocument document;
  document.lineEnd = UsualLineEnd(parts);
  document.header = HeaderOf(parts);
  document.commands = CommandsOf(parts);
  for (const auto& shape : zev::PartShapes()) {
    const zev::ScriptPart& original = parts[shape.part];
    // A part is kept raw when building it from the document gives anything other than the part as
    // read.
    if (zev::BuildPart(document, shape.part) != original) document.Raw(shape.part) = original;
    if (zev::EndsText(shape, original)) break;
  }
  document.trailing = parts.trailing;
  // Parameters shown beside their commands must be the ones compiled.
  if (document.Raw(Part::ParameterLines))
    for (auto& command : document.commands) {
      command.parameters.clear();
      command.emptyBlock = false;
    }
  for (std::size_t i = 0; i < document.commands.size(); ++i)
    if (document.commands[i].id == zev::GeneratedCommandId(i, document.commands[i])) document.commands[i].id.clear();
  return document;
}

std::string Decompile(std::string_view compiled) {
  const ScriptParts parts = zev::ReadParts(compiled);
  std::string source = WriteSource(DocumentOf(parts));
  // The readable form is returned only if compiling it gives the same bytes.
  if (CompilesTo(source, compiled)) return source;
  source = WriteSource(AllRaw(parts));
  if (CompilesTo(source, compiled)) return source;
  throw zev::Error("The script cannot be written as source that compiles back to the same bytes");
}

std::string Compile(std::string_view source) { return zev::BuildText(ReadSource(source).document); }

}  // namespace zevc
