/*
 * Turns a registry value into the text "Check Registry" stores. CheckedRegistryValue tests the
 * key, reads the value and formats it with TextOf, falling back to one of the five status words.
 * IsRegistryStatusWord lets "Read Registry" swap any of those words for empty text. RegistryRootOf
 * maps a script's root index to a root.
 */
#include "setup/commands/registry_value_text.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "setup/platform/error.h"
#include "setup/platform/text_util.h"

namespace zev {
namespace {

using platform::RegistryRoot;
using platform::RegistryType;
using platform::RegistryValue;

constexpr std::string_view kStatusWords[] = {kNoKey, kNoValue, kUnknownType, kBinaryValue, kReadError};

std::string TextOf(const RegistryValue& value) {
  switch (value.type) {
    case RegistryType::String:
    case RegistryType::ExpandString: return value.text;
    case RegistryType::Dword:
      // Narrowed to unsigned 32 bits, then read as signed: a stored 4294967295 comes out as "-1".
      return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(value.number)));
    case RegistryType::Binary: return std::string(kBinaryValue);
    case RegistryType::MultiString:
    // Multi-strings, QWORDs and other types get UNKNOWN$TYPE rather than a text form.
    case RegistryType::Qword:
    case RegistryType::Other: break;
  }
  return std::string(kUnknownType);
}

bool Lists(const std::optional<std::vector<std::string>>& names, const std::string& name) {
  return names && std::any_of(names->begin(), names->end(),
                              [&](const std::string& listed) { return EqualsIgnoreCase(listed, name); });
}

}  // namespace

std::optional<RegistryRoot> RegistryRootOf(int index) {
  constexpr RegistryRoot kRoots[] = {RegistryRoot::ClassesRoot, RegistryRoot::CurrentUser, RegistryRoot::LocalMachine,
                                     RegistryRoot::Users, RegistryRoot::CurrentConfig};
  // Index 2 gives LocalMachine; -1 or 5 give nothing, which callers treat as an unknown root.
  if (index < 0 || index >= static_cast<int>(std::size(kRoots))) return std::nullopt;
  return kRoots[index];
}

std::string CheckedRegistryValue(platform::Registry& registry, const platform::RegistryKey& key,
                                 const std::string& name) {
  try {
    if (!registry.KeyExists(key)) return std::string(kNoKey);
    if (const auto value = registry.ReadValue(key, name)) return TextOf(*value);
    // Listed but not readable: damaged data, such as a DWORD of the wrong size.
    return std::string(Lists(registry.ValueNames(key), name) ? kReadError : kNoValue);
  } catch (const Error&) {
    // Any platform Error while testing, reading or listing becomes READ$ERROR, so callers never
    // see the exception.
    return std::string(kReadError);
  }
}

bool IsRegistryStatusWord(std::string_view text) {
  return std::find(std::begin(kStatusWords), std::end(kStatusWords), text) != std::end(kStatusWords);
}

}  // namespace zev
