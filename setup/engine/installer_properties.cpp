/*
 * Builds the property and shortcut names handed to the installer package from a command header or
 * a display name.
 */
#include "setup/engine/installer_properties.h"

namespace zev {

std::string EnablePropertyName(std::string_view header) { return "A" + std::string(header); }

std::string ValuePropertyName(std::string_view header, int n) {
  return "P" + std::string(header) + "_" + std::to_string(n);
}

std::string ShortcutName(std::string_view name) {
  // Only the first six characters are trimmed, at both ends. For example, "  My Application" gives
  // "  My A", then "My A", and finally "My A~1|  My Application". An all-blank start leaves an
  // empty short part.
  std::string_view shortName = name.substr(0, 6);
  const auto first = shortName.find_first_not_of(' ');
  shortName = first == std::string_view::npos
                  ? std::string_view()
                  : shortName.substr(first, shortName.find_last_not_of(' ') - first + 1);
  return std::string(shortName) + "~1|" + std::string(name);
}

}  // namespace zev
