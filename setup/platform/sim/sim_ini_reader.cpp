#include "setup/platform/sim/sim_ini_reader.h"

#include <optional>

#include "setup/platform/text_util.h"

namespace zev::sim {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The next line without its end (CR LF, LF or CR); the text moves past it.
std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find_first_of("\r\n");
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

// The name between '[' and the line's last ']'; nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.rfind(']');
  if (close == std::string_view::npos) return std::nullopt;
  return line.substr(1, close - 1);
}

std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::string IniValue(std::string_view text, std::string_view section, std::string_view key) {
  section = Trimmed(section);
  key = Trimmed(key);
  if (section.empty() || key.empty()) return {};
  bool inSection = false;
  bool sectionSeen = false;
  while (!text.empty()) {
    const std::string_view line = Trimmed(NextLine(text));
    if (line.empty() || line.front() == ';') continue;
    if (const auto name = SectionName(line)) {
      // Only the first section of the name is searched.
      if (sectionSeen) return {};
      inSection = EqualsIgnoreCase(*name, section);
      sectionSeen = inSection;
      continue;
    }
    if (!inSection) continue;
    // A line without '=' is a key without a value: it matches and gives the empty default.
    const std::size_t equals = line.find('=');
    if (!EqualsIgnoreCase(Trimmed(line.substr(0, equals)), key)) continue;
    if (equals == std::string_view::npos) return {};
    return std::string(Unquoted(Trimmed(line.substr(equals + 1))).substr(0, kIniValueLimit));
  }
  return {};
}

}  // namespace zev::sim
