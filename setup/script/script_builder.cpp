/*
 * Turns a ScriptDocument back into script text, part by part. BuildPart returns a part's raw text
 * when the document holds one. Otherwise it builds the lines from the header and commands, using
 * the document's line end, and list-shaped parts also get that line end as a terminator. A command
 * without a stored id gets one from a hash of its index, stored name and parameters. The same
 * command at the same position always gets the same id; a move or an edit gives a new one.
 */
#include "setup/script/script_builder.h"

#include <cstdint>
#include <cstdio>

namespace zev {

namespace {

// All 64 bits are scrambled so that nearby inputs, such as seeds 1, 2 and 3, give unrelated
// values.
std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// FNV-1a over the position, the stored name and the parameters, each text closed by a zero
// byte so that moving text between them changes the hash.
std::uint64_t CommandHash(std::uint64_t seed, std::size_t index, const ScriptCommand& command) {
  std::uint64_t hash = 0xCBF29CE484222325ull ^ Mix(seed);
  auto add = [&hash](std::string_view text) {
    for (unsigned char c : text) hash = (hash ^ c) * 0x100000001B3ull;
    hash = (hash ^ 0) * 0x100000001B3ull;
  };
  // The position is hashed too, so identical commands at different indexes get different ids.
  add(std::to_string(index));
  add(command.StoredName());
  for (const auto& parameter : command.parameters) add(parameter);
  return Mix(hash);
}

class PartBuilder {
 public:
  PartBuilder(LineEnd end, bool terminated) : end_(end) {
    // Only list-shaped parts get a terminator line end.
    if (terminated) part_.terminator = end;
  }
  void Line(std::string text) { part_.lines.push_back({std::move(text), end_}); }
  void Pairs(const std::vector<TextPair>& pairs) {
    for (const auto& [first, second] : pairs) {
      Line(first);
      Line(second);
    }
  }
  ScriptPart Take() { return std::move(part_); }

 private:
  LineEnd end_;
  ScriptPart part_;
};

ScriptPart BuiltPart(const ScriptDocument& document, Part part) {
  const auto& header = document.header;
  const auto& commands = document.commands;
  PartBuilder built(document.lineEnd, ShapeOf(part).IsList());
  switch (part) {
    case Part::CommandNames:
      for (const auto& command : commands) built.Line(command.StoredName());
      break;
    case Part::CommandIds:
      for (std::size_t i = 0; i < commands.size(); ++i) built.Line(CommandIdOf(i, commands[i]));
      break;
    case Part::ParameterLines:
      for (std::size_t i = 0; i < commands.size(); ++i) {
        const ScriptCommand& command = commands[i];
        // A command with no parameters is left out unless emptyBlock is set, in which case only
        // its id line is written. Ids come from CommandIdOf, as in the CommandIds part, so each
        // block's first line matches its command's id.
        if (command.parameters.empty() && !command.emptyBlock) continue;
        built.Line(CommandIdOf(i, command));
        for (const auto& parameter : command.parameters) built.Line(StoredParameter(parameter));
      }
      break;
    case Part::CommandFlags:
      for (const auto& command : commands) built.Line(command.StoredFlag());
      break;
    case Part::ProductCode: built.Line(header.productCode); break;
    case Part::ProductTitle: built.Line(header.productTitle); break;
    case Part::PluginCommands:
      for (const auto& name : header.pluginCommands) built.Line(name);
      break;
    case Part::ProductInformation: {
      const auto& info = header.productInformation;
      // These six fields are always written in this order, one line each, empty or not.
      for (const std::string* field : {&info.company, &info.supportContact, &info.helpLink,
                                       &info.updateInfoLink, &info.comments, &info.version})
        built.Line(*field);
      break;
    }
    case Part::WebMediaKeys: built.Pairs(header.webMediaKeys); break;
    case Part::CommandMedia:
      for (const auto& command : commands) built.Line(command.media);
      break;
    case Part::MediaMode: built.Line(header.mediaMode); break;
    case Part::ComponentSizes: built.Pairs(header.componentSizes); break;
    case Part::RevisionCode: built.Line(header.revisionCode); break;
    case Part::MediaFiles:
      for (const auto& file : header.mediaFiles) {
        built.Line(file.block);
        built.Line(file.path);
        built.Line(file.target);
      }
      break;
    case Part::LanguageDialogFlag: built.Line(header.languageDialogFlag); break;
    case Part::DefaultLanguage: built.Line(header.defaultLanguage); break;
    case Part::CommandHeaders:
      for (std::size_t i = 0; i < commands.size(); ++i) {
        if (!commands[i].header) continue;
        built.Line(*commands[i].header);
        // Each header is followed by its command's index in decimal; commands without a header are
        // skipped.
        built.Line(std::to_string(i));
      }
      break;
    case Part::CompilerVariables: built.Pairs(header.compilerVariables); break;
  }
  return built.Take();
}

}  // namespace

ScriptPart BuildPart(const ScriptDocument& document, Part part) {
  const auto& raw = document.Raw(part);
  return raw ? *raw : BuiltPart(document, part);
}

ScriptParts BuildParts(const ScriptDocument& document) {
  ScriptParts parts;
  for (const auto& shape : PartShapes()) {
    ScriptPart& part = parts[shape.part];
    part = BuildPart(document, shape.part);
    // Once a part ends the text, later parts stay unbuilt and the trailing text is not added.
    if (EndsText(shape, part)) return parts;
  }
  parts.trailing = document.trailing;
  return parts;
}

std::string BuildText(const ScriptDocument& document) { return WriteParts(BuildParts(document)); }

std::string GeneratedCommandId(std::size_t index, const ScriptCommand& command) {
  // Two seeds give two 64-bit halves hashed separately from the same input.
  const std::uint64_t high = CommandHash(1, index, command);
  const std::uint64_t low = CommandHash(2, index, command);
  // Shaped as a version 4 GUID so that tools reading it as one accept it.
  char text[40];
  // The third group starts with a fixed 4, and the fourth group's top two bits are set to 10 by
  // 0x8000 | 14 bits. The text is 38 characters, which fits the buffer with its terminating zero.
  std::snprintf(text, sizeof text, "{%08X-%04X-4%03X-%04X-%012llX}", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFF),
                static_cast<unsigned>(0x8000 | ((low >> 48) & 0x3FFF)),
                static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return text;
}

std::string GeneratedHeaderId(std::size_t index, const ScriptCommand& command) {
  char text[12];
  // The id is the top 32 bits of a third hash, written as eight hex digits.
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(CommandHash(3, index, command) >> 32));
  return text;
}

std::string CommandIdOf(std::size_t index, const ScriptCommand& command) {
  return command.id.empty() ? GeneratedCommandId(index, command) : command.id;
}

std::string StoredParameter(const std::string& parameter) {
  return parameter == "$" ? "$DOLLAR$" : parameter;
}

}  // namespace zev
