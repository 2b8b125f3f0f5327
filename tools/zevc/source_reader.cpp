/*
 * Turns script source into a ScriptDocument, plus the source line of each command and raw part.
 * SourceReader::Read splits the text into numbered lines. Line groups non-blank, non-comment lines
 * into a Paragraph whose first line is its heading. Each blank line, and the end of the text,
 * hands the finished paragraph to Package, Command, Raw or Trailing by its kind. Raw and trailing
 * lines are held as a PendingPart with their line ends unresolved, and Finish fills those in from
 * the document's line end only after every paragraph is read, so a [package] line-ending anywhere
 * in the source applies to them. Any fault throws SourceError with the 1-based line where it was
 * found.
 */
#include "tools/zevc/source_reader.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <set>

#include "setup/engine/compile_script.h"
#include "tools/zevc/package_fields.h"
#include "tools/zevc/parameter_names.h"
#include "tools/zevc/source_values.h"

namespace zevc {

namespace {

using zev::LineEnd;
using zev::Part;

// One entry line of a paragraph, with its value already unquoted, and the line it came from for
// error messages.
struct Entry {
  std::string key;
  std::string value;
  std::size_t line;
};

enum class Kind { Package, Command, Raw, Trailing };

// The lines collected between blank lines. heading is empty for [command], [package], [trailing]
// and raw headings, and only Raw uses part.
struct Paragraph {
  Kind kind;
  std::size_t line;          // of the heading
  std::string heading;       // the command name, when the heading is one
  Part part{};               // for Raw
  std::vector<Entry> entries;
};

// A raw line before the document's line end is known (nullopt: that end).
struct PendingLine {
  std::string text;
  std::optional<LineEnd> end;
};
// terminator is empty when no terminator entry was given. When one was given, its inner value is
// the end named by a suffix, or nullopt for the document's line end.
struct PendingPart {
  std::vector<PendingLine> lines;
  std::optional<std::optional<LineEnd>> terminator;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Strips only spaces and tabs; Read has already dropped a CR at the line's end.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Reads one entry line; leading blanks are allowed. With ":" the value is the rest of the line
// after at most one space, and any other blanks stay as they stand, so "k:  x " gives " x ". With
// "=" the trimmed rest must be exactly one quoted text, so k = "a\tb" gives a, a tab and b. A
// missing key, or no ":" or "=" after it, is an error.
Entry ParseEntry(std::string_view line, std::size_t number) {
  std::string_view rest = line;
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  std::size_t keyLength = 0;
  while (keyLength < rest.size() && IsKeyCharacter(rest[keyLength])) ++keyLength;
  std::string key(rest.substr(0, keyLength));
  rest.remove_prefix(keyLength);
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  if (key.empty() || rest.empty() || (rest.front() != ':' && rest.front() != '='))
    throw SourceError(number, "expected \"key: value\" or \"key = \\\"text\\\"\"");
  const bool quoted = rest.front() == '=';
  rest.remove_prefix(1);
  if (!quoted) {
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return {std::move(key), std::string(rest), number};
  }
  // UnquoteValue's reason for refusing the text becomes the SourceError message at this line.
  Unquoted value = UnquoteValue(Trim(rest));
  if (!value.error.empty()) throw SourceError(number, value.error);
  return {std::move(key), std::move(value.text), number};
}

// The lower-case names used both in -END suffixes and in line-ending. Anything else, upper case
// included, gives nullopt.
std::optional<LineEnd> EndNamed(std::string_view name) {
  if (name == "crlf") return LineEnd::CrLf;
  if (name == "lf") return LineEnd::Lf;
  if (name == "cr") return LineEnd::Cr;
  if (name == "none") return LineEnd::None;
  return std::nullopt;
}

// Exactly eight characters, each 0-9 or upper-case A-F; lower-case hexadecimal is refused.
bool IsHeaderId(std::string_view text) {
  return text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
         });
}

// A parameter position written as a number: 1 and up, no sign, no leading zero.
std::optional<int> PositionOf(std::string_view key) {
  if (key.empty() || key.front() < '1' || key.front() > '9') return std::nullopt;
  if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  int value = 0;
  auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
  // A digit string too large for int gives 0 rather than nullopt. The caller then reports it as an
  // out-of-range number instead of treating it as a parameter name, so "99999999999" yields 0
  // here.
  if (error != std::errc() || end != key.data() + key.size()) return 0;  // too large
  return value;
}

// Keeps its state across the whole text and has no way to reset it, so ReadSource builds a new one
// for each call.
class SourceReader {
 public:
  SourceScript Read(std::string_view text) {
    std::size_t number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t feed = text.find('\n', start);
      if (feed == std::string_view::npos) feed = text.size();
      std::string_view line = text.substr(start, feed - start);
      // A CR just before the feed is dropped, so CRLF and LF sources number and read the same. A
      // CR anywhere else stays in the line.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++number;
      Line(line, number);
      start = feed + 1;
    }
    // Closes the last paragraph when the text does not end in a blank line.
    EndParagraph();
    return Finish();
  }

 private:
  // A line of spaces and tabs only ends the open paragraph. A line whose first non-blank character
  // is # is skipped without ending it. Inside a paragraph every other line is an entry, parsed
  // from the untrimmed line; outside one, it opens a paragraph as its heading.
  void Line(std::string_view line, std::size_t number) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) {
      EndParagraph();
      return;
    }
    if (trimmed.front() == '#') return;
    if (paragraph_) {
      paragraph_->entries.push_back(ParseEntry(line, number));
      return;
    }
    paragraph_ = Heading(trimmed, number);
  }

  // Any text not starting with [ is taken as a command name, as it stands after trimming. A
  // bracketed heading must match one of the fixed forms exactly; blanks are allowed only around
  // the part name in [raw NAME].
  Paragraph Heading(std::string_view heading, std::size_t number) {
    if (heading.front() != '[') {
      for (char c : heading)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
          throw SourceError(number, "a command name with control characters needs [command] and a quoted name");
      return {Kind::Command, number, std::string(heading), {}, {}};
    }
    if (heading == "[package]") return {Kind::Package, number, "", {}, {}};
    if (heading == "[command]") return {Kind::Command, number, "", {}, {}};
    if (heading == "[trailing]") return {Kind::Trailing, number, "", {}, {}};
    constexpr std::string_view kRaw = "[raw ";
    if (heading.substr(0, kRaw.size()) == kRaw && heading.back() == ']') {
      const std::string_view name = Trim(heading.substr(kRaw.size(), heading.size() - kRaw.size() - 1));
      if (auto part = zev::PartNamed(name)) return {Kind::Raw, number, "", *part, {}};
      throw SourceError(number, "no script part is named \"" + std::string(name) + "\"");
    }
    throw SourceError(number, "unknown heading " + std::string(heading) +
                                  " (expected a command name, [command], [package], [raw PART] or [trailing])");
  }

  // Takes the paragraph out and clears paragraph_ before handling it, so the next non-blank line
  // becomes a new heading. The handler for the paragraph's kind then does every check on it.
  void EndParagraph() {
    if (!paragraph_) return;
    Paragraph paragraph = std::move(*paragraph_);
    paragraph_.reset();
    switch (paragraph.kind) {
      case Kind::Package: Package(paragraph); break;
      case Kind::Command: Command(paragraph); break;
      case Kind::Raw: Raw(paragraph); break;
      case Kind::Trailing: Trailing(paragraph); break;
    }
  }

  // Only one [package] is allowed. Each field that PackageFields lists is written straight into
  // the header through its pointer and may appear once, while plugin may repeat. web-media,
  // component, variable and media-file each open a group. The group's next entry must be its
  // completion (key, size, value, or path then target), and that completion fills the element just
  // pushed, through back().
  void Package(const Paragraph& paragraph) {
    if (packageLine_) throw SourceError(paragraph.line, "a second [package] (the first is on line " +
                                                            std::to_string(packageLine_) + ")");
    packageLine_ = paragraph.line;
    zev::ScriptHeader& header = script_.document.header;
    std::map<std::string_view, std::string*> fields;
    for (const auto& [key, field] : PackageFields(header)) fields[key] = field;
    std::set<std::string> seen;
    // The entry that must come next to complete a group ("size" after "component" ...).
    std::string expected;
    std::size_t groupLine = 0;
    std::string groupName;
    // Opening a group while another still waits for its completion reports the earlier group, at
    // that group's own line.
    auto open = [&](const Entry& entry, const char* next) {
      if (!expected.empty()) throw Incomplete(groupLine, groupName, expected);
      expected = next;
      groupLine = entry.line;
      groupName = entry.key + " \"" + entry.value + "\"";
    };
    for (const Entry& entry : paragraph.entries) {
      const std::string& key = entry.key;
      // While a group waits, any other key fails here. So the later key == expected branch is
      // reached only with the completion that the group waits for.
      if (!expected.empty() && key != expected) throw Incomplete(groupLine, groupName, expected);
      if (auto field = fields.find(key); field != fields.end()) {
        if (!seen.insert(key).second) throw SourceError(entry.line, key + " is given twice");
        *field->second = entry.value;
      } else if (key == "line-ending") {
        if (!seen.insert(key).second) throw SourceError(entry.line, key + " is given twice");
        auto end = EndNamed(entry.value);
        // An unknown name gives nullopt, which also differs from both ends, so *end below is
        // reached only for crlf or lf.
        if (end != LineEnd::CrLf && end != LineEnd::Lf) throw SourceError(entry.line, "line-ending takes crlf or lf");
        script_.document.lineEnd = *end;
      } else if (key == "plugin") {
        header.pluginCommands.push_back(entry.value);
      } else if (key == "web-media") {
        open(entry, "key");
        header.webMediaKeys.push_back({entry.value, ""});
      } else if (key == "component") {
        open(entry, "size");
        header.componentSizes.push_back({entry.value, ""});
      } else if (key == "variable") {
        open(entry, "value");
        header.compilerVariables.push_back({entry.value, ""});
      } else if (key == "media-file") {
        open(entry, "path");
        header.mediaFiles.push_back({entry.value, "", ""});
      } else if (key == expected) {
        if (key == "key") header.webMediaKeys.back().second = entry.value;
        if (key == "size") header.componentSizes.back().second = entry.value;
        if (key == "value") header.compilerVariables.back().second = entry.value;
        if (key == "target") header.mediaFiles.back().target = entry.value;
        // path is the middle entry of the three-entry media-file group, so it moves expected on to
        // target instead of clearing it.
        if (key == "path") {
          header.mediaFiles.back().path = entry.value;
          expected = "target";
          continue;
        }
        expected.clear();
      } else if (key == "key" || key == "size" || key == "value" || key == "path" || key == "target") {
        throw SourceError(entry.line, key + " belongs right after the entry it completes");
      } else {
        throw SourceError(entry.line, "unknown entry \"" + key + "\" in [package]");
      }
    }
    // A group still open at the paragraph's end, such as a last component with no size, is
    // reported at the group's line.
    if (!expected.empty()) throw Incomplete(groupLine, groupName, expected);
  }

  static SourceError Incomplete(std::size_t line, const std::string& group, const std::string& missing) {
    return SourceError(line, group + " needs \"" + missing + "\" right after it");
  }

  // Builds one ScriptCommand. The name comes from the heading or, for [command] (empty heading),
  // from a name entry that is required there and refused elsewhere. Fixed keys may each appear
  // once. Numeric keys place parameters at once, while other keys are kept and resolved through
  // ParameterPosition only after the loop, because in a [command] paragraph the name entry may
  // come after them.
  void Command(const Paragraph& paragraph) {
    zev::ScriptCommand command;
    std::string name = paragraph.heading;
    const bool bracketed = name.empty();
    std::map<int, std::string> parameters;
    std::map<int, std::size_t> parameterLines;
    std::vector<const Entry*> named;
    std::set<std::string> seen;
    // header: none sets headerGiven and leaves header empty, which keeps an installation-changing
    // command from getting a generated header.
    std::optional<std::string> header;
    bool headerGiven = false;
    auto once = [&seen](const Entry& entry) {
      if (!seen.insert(entry.key).second) throw SourceError(entry.line, entry.key + " is given twice");
    };
    // A position filled twice, by number or by name in any mix, is an error that names the line
    // which filled it first.
    auto place = [&](int position, const Entry& entry) {
      if (!parameters.emplace(position, entry.value).second)
        throw SourceError(entry.line, "parameter " + std::to_string(position) + " is given twice (also on line " +
                                          std::to_string(parameterLines[position]) + ")");
      parameterLines[position] = entry.line;
    };
    for (const Entry& entry : paragraph.entries) {
      const std::string& key = entry.key;
      if (key == "name") {
        if (!bracketed) throw SourceError(entry.line, "name is given only after [command]");
        once(entry);
        name = entry.value;
      } else if (key == "id") {
        once(entry);
        if (entry.value.empty()) throw SourceError(entry.line, "id must not be empty (leave it out to have one made)");
        command.id = entry.value;
      } else if (key == "media") {
        once(entry);
        command.media = entry.value;
      } else if (key == "header") {
        once(entry);
        headerGiven = true;
        if (entry.value != "none" && !IsHeaderId(entry.value))
          throw SourceError(entry.line, "header takes 8 upper-case hexadecimal digits or none");
        if (entry.value != "none") header = entry.value;
      } else if (key == "disabled") {
        once(entry);
        if (entry.value != "yes" && entry.value != "no") throw SourceError(entry.line, "disabled takes yes or no");
        command.disabled = entry.value == "yes";
      } else if (key == "flag") {
        once(entry);
        command.flag = entry.value;
      } else if (key == "block") {
        once(entry);
        if (entry.value != "empty") throw SourceError(entry.line, "block takes only \"empty\"");
        command.emptyBlock = true;
      } else if (auto position = PositionOf(key)) {
        // A position of 0 here means a number too large for int.
        if (*position < 1 || static_cast<std::size_t>(*position) > kMaxParameterLines)
          throw SourceError(entry.line, "parameter numbers go from 1 to " + std::to_string(kMaxParameterLines));
        place(*position, entry);
      } else {
        named.push_back(&entry);
      }
    }
    if (bracketed && !seen.count("name")) throw SourceError(paragraph.line, "[command] needs a name entry");
    for (const Entry* entry : named) {
      auto position = ParameterPosition(name, entry->key);
      if (!position)
        throw SourceError(entry->line, "unknown entry \"" + entry->key + "\" for the command \"" + name + "\"");
      place(*position, *entry);
    }
    if (command.emptyBlock && !parameters.empty())
      throw SourceError(paragraph.line, "block: empty goes only with a command without parameters");

    command.name = std::move(name);
    if (!parameters.empty()) {
      // The parameter list runs up to the highest position, and gaps stay empty strings: positions
      // 2 and 5 give five parameters, with 1, 3 and 4 empty. The count is added to a total over
      // all commands, so the cap limits the whole source rather than each command.
      const auto count = static_cast<std::size_t>(parameters.rbegin()->first);
      parameterLineCount_ += count;
      if (parameterLineCount_ > kMaxParameterLines)
        throw SourceError(paragraph.line, "the source makes more than " + std::to_string(kMaxParameterLines) +
                                              " parameter lines");
      command.parameters.resize(count);
      for (auto& [position, value] : parameters) command.parameters[static_cast<std::size_t>(position - 1)] = std::move(value);
    }
    // index is the command's place in the document and is passed with the finished command to
    // GeneratedHeaderId. commandLines stays parallel to commands.
    const std::size_t index = script_.document.commands.size();
    if (headerGiven)
      command.header = header;
    else if (zev::ChangesInstallation(command.name))
      command.header = zev::GeneratedHeaderId(index, command);
    script_.document.commands.push_back(std::move(command));
    script_.commandLines.push_back(paragraph.line);
  }

  // The line entries of a raw part or of the trailing text; the terminator where allowed.
  PendingPart Lines(const Paragraph& paragraph, bool terminatorAllowed) {
    PendingPart pending;
    for (const Entry& entry : paragraph.entries) {
      // A terminator must be the last entry of its part.
      if (pending.terminator) throw SourceError(entry.line, "nothing may follow the terminator of a part");
      const std::string& key = entry.key;
      // A key is line or terminator, optionally followed by -crlf, -lf, -cr or -none for that
      // line's own end. So line-cr gives Cr and line gives nullopt, while lines and line-x are
      // errors.
      const bool terminator = key.rfind("terminator", 0) == 0;
      const std::string_view stem = terminator ? "terminator" : "line";
      if (!terminator && key.rfind("line", 0) != 0)
        throw SourceError(entry.line, "unknown entry \"" + key + "\" (expected line or terminator)");
      std::optional<LineEnd> end;
      if (key.size() > stem.size()) {
        end = key[stem.size()] == '-' ? EndNamed(std::string_view(key).substr(stem.size() + 1)) : std::nullopt;
        if (!end) throw SourceError(entry.line, "unknown entry \"" + key + "\" (line ends: crlf, lf, cr, none)");
      }
      if (terminator) {
        if (!terminatorAllowed) throw SourceError(entry.line, "only a list part has a terminator");
        if (!entry.value.empty()) throw SourceError(entry.line, "a terminator takes no value");
        pending.terminator = end;
        continue;
      }
      // In a list part a value of exactly $ is refused; the message points to the terminator entry
      // instead.
      if (paragraph.kind == Kind::Raw && zev::ShapeOf(paragraph.part).IsList() && entry.value == "$")
        throw SourceError(entry.line, "a line of a list part cannot be a lone $ (use a terminator entry)");
      pending.lines.push_back({entry.value, end});
    }
    return pending;
  }

  // Each raw part may be given only once, tracked by its heading line in rawLines, where 0 means
  // not given yet. A list part may take a terminator. A fixed part may give up to fixedLines
  // lines; fewer are allowed.
  void Raw(const Paragraph& paragraph) {
    const zev::PartShape& shape = zev::ShapeOf(paragraph.part);
    auto& line = script_.rawLines[static_cast<std::size_t>(paragraph.part)];
    if (line) throw SourceError(paragraph.line, "[raw " + std::string(shape.name) + "] is given twice (also on line " +
                                                    std::to_string(line) + ")");
    line = paragraph.line;
    PendingPart pending = Lines(paragraph, shape.IsList());
    if (!shape.IsList() && pending.lines.size() > shape.fixedLines)
      throw SourceError(paragraph.line, std::string(shape.name) + " has " + std::to_string(shape.fixedLines) +
                                            (shape.fixedLines == 1 ? " line" : " lines"));
    // Kept pending, in source order, until Finish.
    raw_.push_back({paragraph.part, std::move(pending)});
  }

  // Trailing text takes line entries like a raw part does, but never a terminator.
  void Trailing(const Paragraph& paragraph) {
    if (trailingLine_) throw SourceError(paragraph.line, "[trailing] is given twice (also on line " +
                                                            std::to_string(trailingLine_) + ")");
    trailingLine_ = paragraph.line;
    trailing_ = Lines(paragraph, false);
  }

  // Resolves every line end still open to document.lineEnd, which is final by now; an explicit
  // -END suffix wins over it. The raw parts and trailing lines are then stored in the document.
  SourceScript Finish() {
    zev::ScriptDocument& document = script_.document;
    auto resolve = [&document](const PendingLine& line) {
      return zev::ScriptLine{line.text, line.end.value_or(document.lineEnd)};
    };
    for (const auto& [part, pending] : raw_) {
      zev::ScriptPart built;
      for (const auto& line : pending.lines) built.lines.push_back(resolve(line));
      if (pending.terminator) built.terminator = pending.terminator->value_or(document.lineEnd);
      document.Raw(part) = std::move(built);
    }
    for (const auto& line : trailing_.lines) document.trailing.push_back(resolve(line));
    return std::move(script_);
  }

  SourceScript script_;
  // The paragraph being collected; it is empty between paragraphs.
  std::optional<Paragraph> paragraph_;
  // The heading lines of [package] and [trailing]. 0 means not seen yet, which cannot clash with a
  // real line since lines start at 1.
  std::size_t packageLine_ = 0;
  std::size_t trailingLine_ = 0;
  // Parameter lines made by every command read so far, checked against kMaxParameterLines.
  std::size_t parameterLineCount_ = 0;
  std::vector<std::pair<Part, PendingPart>> raw_;
  PendingPart trailing_;
};

}  // namespace

// A new reader for each call, since the reader's state is never reset.
SourceScript ReadSource(std::string_view text) { return SourceReader().Read(text); }

}  // namespace zevc
