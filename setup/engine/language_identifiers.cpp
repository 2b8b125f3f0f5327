/*
 * Maps the authoring tool's language names to installer language identifiers. The given name is
 * upper-cased and searched for, in order, in a fixed table; any name the table lacks falls back to
 * English.
 */
#include "setup/engine/language_identifiers.h"

#include "setup/platform/text_util.h"

namespace zev {
namespace {

struct LanguageRow {
  std::string_view name;
  int id;
};

// The authoring tool's language names, misspellings included: a script names them so.
constexpr LanguageRow kLanguages[] = {
    {"ARABIC", 1025},           {"CATALAN", 1027},      {"CHINESE (TAIWAN)", 1028},
    {"CHINESE (PRC)", 2052},    {"CZECH", 1029},        {"DANISH", 1030},
    {"GERMAN", 1031},           {"GREEK", 1032},        {"ENGLISH", 1033},
    {"SPANISH", 3082},          {"ESTONIAN", 1061},     {"FINNISH", 1035},
    {"FRENCH", 1036},           {"HEBREW", 1037},       {"HUNGARIAN", 1038},
    {"ITALIAN", 1040},          {"JAPANESE", 1041},     {"KOREAN", 1042},
    {"LITHUANIAN", 1063},       {"LATVIAN", 1062},      {"DUTCH", 1043},
    {"NORWEGIAN", 1044},        {"POLISH", 1045},       {"PORTUGESE (BRAZIL)", 1046},
    {"PORTUGESE (PORTUGAL)", 2070}, {"ROMANIAN", 1048}, {"RUSSIAN", 1049},
    {"CROATIAN", 1050},         {"SLOVAK", 1051},       {"SWEDISH", 1053},
    {"THAI", 1054},             {"TURKISH", 1055},      {"SLOVENIAN", 1060},
    {"VIETNAMESE", 1066},       {"BASQUE", 1069},
};

// Returned for any name not in the table, including an empty one.
constexpr int kEnglish = 1033;

}  // namespace

int LanguageIdentifier(std::string_view languageName) {
  // Only ASCII letters are upper-cased, so "german" finds 1031. The correctly spelled "PORTUGUESE
  // (BRAZIL)" matches no row and gives 1033.
  const std::string upper = ToUpperAscii(languageName);
  for (const auto& row : kLanguages)
    if (row.name == upper) return row.id;
  return kEnglish;
}

}  // namespace zev
