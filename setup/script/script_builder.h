#pragma once
// Builds the parts of a compiled script from commands and header fields, the way the authoring
// side writes them: one block per command with parameters, in command order; a lone "$"
// parameter stored as "$DOLLAR$"; every list terminated; one line end throughout. Tests, the
// benchmarks and zevc all write scripts through here.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "setup/script/script_lists.h"
#include "setup/script/script_parts.h"

namespace zev {

struct ScriptCommand {
  std::string name;
  std::vector<std::string> parameters;  // no block at all when empty and emptyBlock is false
  bool disabled = false;  // stored as "Comment" with the flag "C", as the authoring tool does
  std::optional<std::string> flag;    // the flag line as it is, the name kept (wins over disabled)
  std::string id;                     // empty: GeneratedCommandId
  std::string media;                  // CommandMedia line
  std::optional<std::string> header;  // CommandHeaders identifier, paired with the index
  bool emptyBlock = false;            // a block of the identifier alone

  // The name and flag as they are stored.
  std::string StoredName() const { return disabled && !flag ? "Comment" : name; }
  std::string StoredFlag() const { return flag ? *flag : disabled ? "C" : ""; }
};

using TextPair = std::pair<std::string, std::string>;

struct MediaFile {
  std::string block;   // media block name
  std::string path;    // file path inside the media
  std::string target;  // target sub-folder inside the media layout
  bool operator==(const MediaFile&) const = default;
};

// The parts beside the commands. Fields left empty are written as empty lines or lists.
struct ScriptHeader {
  std::string productCode;
  std::string productTitle;
  std::vector<std::string> pluginCommands;
  ProductInformation productInformation;
  std::vector<TextPair> webMediaKeys;  // block name, scrambled password
  std::string mediaMode;
  std::vector<TextPair> componentSizes;  // name, size in bytes
  std::string revisionCode;
  std::vector<MediaFile> mediaFiles;
  std::string languageDialogFlag;
  std::string defaultLanguage;
  std::vector<TextPair> compilerVariables;  // name, value
};

// A whole script to build. A part given in rawParts is taken as it is instead of being built;
// after a raw part that ends the text (a list without terminator, a short fixed part) every
// later part is empty and nothing trails.
struct ScriptDocument {
  ScriptHeader header;
  std::vector<ScriptCommand> commands;
  LineEnd lineEnd = LineEnd::CrLf;
  std::array<std::optional<ScriptPart>, kPartCount> rawParts;
  std::vector<ScriptLine> trailing;

  std::optional<ScriptPart>& Raw(Part part) { return rawParts[static_cast<std::size_t>(part)]; }
  const std::optional<ScriptPart>& Raw(Part part) const { return rawParts[static_cast<std::size_t>(part)]; }
};

// The parts as built, and the one part alone.
ScriptParts BuildParts(const ScriptDocument& document);
ScriptPart BuildPart(const ScriptDocument& document, Part part);
// WriteParts(BuildParts(document)); throws Error as WriteParts does.
std::string BuildText(const ScriptDocument& document);

// The identifier of a command without one: a GUID in braces with upper-case hexadecimal digits,
// made from a hash of its position and its stored name and parameters.
std::string GeneratedCommandId(std::size_t index, const ScriptCommand& command);
// A header identifier (8 upper-case hexadecimal digits) from the same hash.
std::string GeneratedHeaderId(std::size_t index, const ScriptCommand& command);
// The identifier the command is stored with.
std::string CommandIdOf(std::size_t index, const ScriptCommand& command);

// A parameter as stored in ParameterLines: a lone "$" cannot be a list line.
std::string StoredParameter(const std::string& parameter);

}  // namespace zev
