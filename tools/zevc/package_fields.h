#pragma once
// The single-line entries of the [package] paragraph, shared by the source reader and writer.
#include <array>
#include <string_view>
#include <utility>

#include "setup/script/script_builder.h"

namespace zevc {

// Key and field of each entry, in the order the writer puts them; Header is ScriptHeader or
// const ScriptHeader.
template <typename Header>
auto PackageFields(Header& header) {
  auto& info = header.productInformation;
  using Field = decltype(&header.productCode);
  return std::array<std::pair<std::string_view, Field>, 12>{{
      {"product-code", &header.productCode},
      {"title", &header.productTitle},
      {"revision-code", &header.revisionCode},
      {"company", &info.company},
      {"support-contact", &info.supportContact},
      {"help-link", &info.helpLink},
      {"update-link", &info.updateInfoLink},
      {"comments", &info.comments},
      {"version", &info.version},
      {"media-mode", &header.mediaMode},
      {"language-dialog", &header.languageDialogFlag},
      {"default-language", &header.defaultLanguage},
  }};
}

}  // namespace zevc
