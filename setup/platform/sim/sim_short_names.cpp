/*
 * Makes simplified 8.3 short names for the simulated disk. FitsShortName decides whether a name
 * already is a short name. Otherwise ShortNameOf builds one from StemOf: a cleaned base of at most
 * six characters and an extension of at most three. It numbers the result by counting the earlier
 * entries that also need a generated name and share the stem. The same list in the same order must
 * be passed for every entry, or the numbers shift.
 */
#include "setup/platform/sim/sim_short_names.h"

#include <algorithm>
#include <string_view>

namespace zev::sim {

namespace {

constexpr std::string_view kNotInDosNames = "\"*+,/:;<=>?[\\]|";
constexpr std::size_t kStemLength = 6;
constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;

bool DosCharacter(char c) {
  const auto b = static_cast<unsigned char>(c);
  // Accepts printable ASCII above the blank, except DEL and the listed characters.
  return b > ' ' && b < 0x7F && kNotInDosNames.find(c) == std::string_view::npos;
}

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The characters a generated name may take from part: no blanks or periods, the rest upper-cased
// or "_".
std::string Cleaned(std::string_view part, std::size_t limit) {
  std::string cleaned;
  for (char c : part) {
    // The limit counts kept characters, so skipped blanks and periods do not use it up.
    if (cleaned.size() == limit) break;
    if (c == ' ' || c == '.') continue;
    cleaned += DosCharacter(c) ? Upper(c) : '_';
  }
  return cleaned;
}

struct Stem {
  std::string base;
  std::string extension;
  bool operator==(const Stem&) const = default;
};

Stem StemOf(std::string_view name) {
  while (!name.empty() && name.front() == '.') name.remove_prefix(1);
  // The last period splits base from extension: my.file.text gives MYFILE and TEX, and Program
  // Files gives PROGRA with no extension.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {Cleaned(name, kStemLength), {}};
  return {Cleaned(name.substr(0, dot), kStemLength), Cleaned(name.substr(dot + 1), kExtensionLength)};
}

}  // namespace

bool FitsShortName(std::string_view name) {
  // Only the first period splits here, and any later period fails the character check, so a.b.c
  // does not fit.
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > kBaseLength || extension.size() > kExtensionLength) return false;
  if (dot != std::string_view::npos && extension.empty()) return false;
  for (std::string_view part : {base, extension})
    for (char c : part)
      if (!DosCharacter(c) || c == '.') return false;
  return true;
}

std::string ShortNameOf(const std::vector<std::string>& entries, std::size_t index) {
  const std::string& name = entries.at(index);
  if (FitsShortName(name)) return name;
  const Stem stem = StemOf(name);
  std::size_t number = 1;
  for (std::size_t i = 0; i < index; ++i)
    if (!FitsShortName(entries[i]) && StemOf(entries[i]) == stem) ++number;
  const std::string tail = "~" + std::to_string(number);
  // The tail shortens the base so both fit in eight: ~1 leaves six characters and ~10 five, so
  // Program Files becomes PROGRA~1. The min keeps at least one base character.
  std::string shortName = stem.base.substr(0, kBaseLength - std::min(tail.size(), kBaseLength - 1)) + tail;
  if (!stem.extension.empty()) shortName += "." + stem.extension;
  return shortName;
}

}  // namespace zev::sim
