#pragma once
#include <string_view>

namespace zev {

// The installer's language identifier (ProductLanguage) for the active language's name, compared
// ignoring letter case; 1033 (English) for a name the table does not know.
int LanguageIdentifier(std::string_view languageName);

}  // namespace zev
