#include "setup/commands/file_commands.h"

#include <optional>
#include <string_view>
#include <vector>

#include "setup/commands/recursive_delete.h"
#include "setup/core/text_lines.h"
#include "setup/platform/error.h"
#include "setup/platform/file_text.h"
#include "setup/platform/text_line_reader.h"

namespace zev {
namespace {

platform::FileSystem& Files(Command& c) { return c.Context().platform.files; }

void DeleteFilesRecursive(Command& c) {
  const std::string mask = c.Path(1);
  if (const std::optional<std::string> refusal = RefusalOfDeleteMask(mask)) {
    c.Vars().SetVariable("LASTERROR", *refusal, ResultOrigin(c.Name()));
    return;
  }
  DeleteRecursive(Files(c), mask);
}

// Before the file name, asks for the whole rest of the file instead of one line.
constexpr std::string_view kReadAllPrefix = "#READALL\\";

void ReadFromTextFile(Command& c) {
  const std::string origin = ResultOrigin(c.Name());
  const std::string lineName = c.ResultName(2);
  const std::string endName = c.ResultName(3);
  c.CreateNamed(lineName, origin);
  c.CreateNamed(endName, origin);
  std::string file = c.Text(1);
  const bool wholeFile = file.starts_with(kReadAllPrefix);
  if (wholeFile) file.erase(0, kReadAllPrefix.size());
  OpenTextFile& open = c.Context().textFile;
  platform::TextLineReader* reader = open.ReaderFor(Files(c), c.Vars().ExpandPath(file));
  if (!reader) {
    c.StoreNamed(endName, BoolText(true));
    return;
  }
  if (!reader->AtEnd()) {
    std::string value = reader->ReadLine();
    if (wholeFile)
      for (const std::string& line : reader->RemainingLines()) value += std::string(kNewlineMarker) + line;
    c.StoreNamed(lineName, value);
  }
  const bool atEnd = reader->AtEnd();
  if (atEnd) open.Close();
  c.StoreNamed(endName, BoolText(atEnd));
}

// The file's lines; none for a missing file, nothing at all for one that exists but cannot be
// read, which a rewrite would lose.
std::optional<std::vector<std::string>> LinesOf(platform::FileSystem& files, const std::string& path) {
  if (!files.FileExists(path)) return std::vector<std::string>{};
  try {
    return platform::TextLineReader(files.OpenForReading(path)).RemainingLines();
  } catch (const Error&) {
    return std::nullopt;
  }
}

void WriteToTextFile(Command& c) {
  const std::string path = c.TextPath(1);
  // Its next read starts at the first line again.
  c.Context().textFile.CloseIfOpen(path);
  std::optional<std::vector<std::string>> lines = LinesOf(Files(c), path);
  if (!lines) return;
  const std::string text = c.Text(2);
  if (IsTrue(c.Text(3))) {
    lines->insert(lines->begin(), text);
  } else {
    lines->push_back(text);
  }
  if (Files(c).FileExists(path)) Files(c).SetNormalAttributes(path);
  // A save that fails leaves the file as it was and reports nothing.
  platform::ReplaceWholeFile(Files(c), path, JoinLines(*lines));
}

const CommandSpec kFileCommands[] = {
    {"Delete Files Recursive", DeleteFilesRecursive},
    {"Read from Text File", ReadFromTextFile},
    {"Write to Text File", WriteToTextFile},
};

}  // namespace

std::span<const CommandSpec> FileCommands() { return kFileCommands; }

}  // namespace zev
