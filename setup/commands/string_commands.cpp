/*
 * Implements the text and path commands scripts run on variables, each reading its parameters
 * through Command. Extract Path, Convert Path and Convert Case read the value of the variable
 * parameter 1 names, expanded as a path, and write their result back to it. Parse String instead
 * sets the two variables named by parameters 3 and 4.
 */
#include "setup/commands/string_commands.h"

#include "setup/commands/long_path.h"
#include "setup/commands/text_parts.h"
#include "setup/core/ansi_case.h"
#include "setup/core/path_parts.h"
#include "setup/platform/text_util.h"

namespace zev {
namespace {

// The highest part index ExtractPathPart accepts; ExtractPath checks the script's number against 0
// to this.
constexpr int kLastPathPart = static_cast<int>(PathPart::SingleBackslashes);

// The value of the variable that parameter 1 names, through ExpandPath: what the in-place path
// and case commands work on.
std::string PathValue(Command& c) { return c.Vars().ExpandPath(c.Vars().GetVariable(c.ResultName(1))); }

platform::FileSystem& Files(Command& c) { return c.Context().platform.files; }

void DoesFileFolderExist(Command& c) {
  const std::string path = c.TextPath(2);
  // Parameter 3 true tests for a file, false for a folder; BoolText turns the answer into the
  // stored text.
  c.Store(1, BoolText(c.Bool(3) ? Files(c).FileExists(path) : Files(c).FolderExists(path)));
}

void ExtractPath(Command& c) {
  const int part = c.Number(2);
  // Any other part leaves the variable as it is.
  if (part < 0 || part > kLastPathPart) return;
  c.Store(1, ExtractPathPart(PathValue(c), part));
}

void ConvertPath(Command& c) {
  const std::string path = PathValue(c);
  // True asks the file system for the short form; false builds the long form through LongPathForm.
  c.Store(1, c.Bool(2) ? Files(c).ShortPath(path) : LongPathForm(Files(c), path));
}

void ConvertCase(Command& c) {
  const std::string value = PathValue(c);
  c.Store(1, c.Bool(2) ? AnsiUpperCase(value) : AnsiLowerCase(value));
}

void ReplaceString(Command& c) {
  const std::string name = c.ResultNameOrReference(1);
  const std::string replaced =
      ReplaceText(c.Vars().GetVariable(name), c.Text(2), c.Text(3), c.Bool(4), c.Bool(5));
  c.Vars().SetVariable(name, replaced, ResultOrigin(c.Name()));
}

void ParseString(Command& c) {
  const std::string origin = ResultOrigin(c.Name());
  const std::string leftName = c.ResultName(3);
  const std::string rightName = c.ResultName(4);
  // Created before the parameters are expanded, so a text that names them finds them (empty).
  for (const std::string& name : {leftName, rightName}) c.CreateNamed(name, origin);
  const std::string text = c.TextPath(1);
  const std::string delimiter = c.TextPath(2);
  // The mode, trim and ignore-case options come from parameters 5 to 7; SplitText decides what
  // falls left and right of the delimiter.
  const TextParts parts = SplitText(text, delimiter, {.mode = c.Number(5), .trim = c.Bool(6), .ignoreCase = c.Bool(7)});
  c.Vars().SetVariable(leftName, parts.left, origin);
  c.Vars().SetVariable(rightName, parts.right, origin);
}

const CommandSpec kStringCommands[] = {
    {"Does File/Folder Exist", DoesFileFolderExist},
    {"Extract Path", ExtractPath},
    {"Convert Path", ConvertPath},
    {"Convert Case", ConvertCase},
    {"Replace String", ReplaceString},
    {"Parse String", ParseString},
};

}  // namespace

std::span<const CommandSpec> StringCommands() { return kStringCommands; }

}  // namespace zev
