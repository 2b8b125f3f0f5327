#include <charconv>

#include "setup/script/script_lists.h"

namespace zev {

namespace {

std::vector<std::string> TakeTexts(ScriptPart& part) {
  std::vector<std::string> texts;
  texts.reserve(part.lines.size());
  // Moves out of the lines; ListsFromParts takes its ScriptParts by value, so only that copy is
  // emptied.
  for (auto& line : part.lines) texts.push_back(std::move(line.text));
  return texts;
}

// The fixed part's line, or empty text when the script ended before it.
std::string TakeFixed(ScriptPart& part, std::size_t line = 0) {
  return line < part.lines.size() ? std::move(part.lines[line].text) : std::string();
}

// The media mode line: a decimal integer, 0 when it is anything else.
int MediaModeOf(const std::string& line) {
  const char* first = line.data();
  const char* last = line.data() + line.size();
  // from_chars does not accept a leading '+', so one is skipped, but not before '-', which would
  // let "+-1" parse. Examples: "2" gives 2, "+3" gives 3, "+-1" gives 0, and "3 " gives 0 because
  // text remains after the number.
  if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
  int value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  // Any error, overflow included, or trailing text gives 0.
  return (error == std::errc() && end == last) ? value : 0;
}

}  // namespace

ScriptLists ListsFromParts(ScriptParts parts) {
  ScriptLists script;
  script.CommandNames = TakeTexts(parts[Part::CommandNames]);
  script.CommandIds = TakeTexts(parts[Part::CommandIds]);

  std::vector<std::string> parameterLines = TakeTexts(parts[Part::ParameterLines]);
  // The file format has no escape for a lone "$": the authoring tool writes these instead.
  for (auto& line : parameterLines)
    if (line == "$WILD_DOLLAR$" || line == "$DOLLAR$") line = "$";
  script.ParameterLines.Add(std::move(parameterLines));

  script.CommandFlags = TakeTexts(parts[Part::CommandFlags]);
  script.productCode = TakeFixed(parts[Part::ProductCode]);
  script.productTitle = TakeFixed(parts[Part::ProductTitle]);
  script.PluginCommands = NameList(TakeTexts(parts[Part::PluginCommands]));

  auto& info = script.productInformation;
  std::size_t line = 0;
  for (std::string* field : {&info.company, &info.supportContact, &info.helpLink,
                             &info.updateInfoLink, &info.comments, &info.version})
    *field = TakeFixed(parts[Part::ProductInformation], line++);

  script.WebMediaKeys = TakeTexts(parts[Part::WebMediaKeys]);
  script.CommandMedia = TakeTexts(parts[Part::CommandMedia]);
  script.mediaMode = MediaModeOf(TakeFixed(parts[Part::MediaMode]));
  script.ComponentSizes = TakeTexts(parts[Part::ComponentSizes]);
  script.revisionCode = TakeFixed(parts[Part::RevisionCode]);
  script.MediaFiles = TakeTexts(parts[Part::MediaFiles]);
  script.languageDialogFlag = TakeFixed(parts[Part::LanguageDialogFlag]);
  script.defaultLanguage = TakeFixed(parts[Part::DefaultLanguage]);
  script.CommandHeaders = TakeTexts(parts[Part::CommandHeaders]);
  script.CompilerVariables = TakeTexts(parts[Part::CompilerVariables]);
  return script;
}

ScriptLists ParseScript(std::string_view text) { return ListsFromParts(ReadParts(text)); }

ScriptLists ReadScript(platform::FileSystem& files, const std::string& path) {
  auto input = files.OpenForReading(path);
  std::string text;
  // The buffer is sized once from Size; reading stops when it is full or a read returns 0, and the
  // resize below keeps only what arrived.
  text.resize(static_cast<std::size_t>(input->Size()));
  std::size_t got = 0;
  while (got < text.size()) {
    std::size_t read = input->Read(text.data() + got, text.size() - got);
    if (read == 0) break;
    got += read;
  }
  text.resize(got);
  return ParseScript(text);
}

}  // namespace zev
