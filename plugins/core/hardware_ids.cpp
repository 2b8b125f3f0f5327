/*
 * Splits a SetupAPI multi-string into its ids and tests them for a prefix, ignoring case.
 */
#include "plugins/core/hardware_ids.h"

#include "setup/core/folded_text.h"

namespace zev::plugins {

std::vector<std::string_view> MultiStringItems(std::string_view data) {
  std::vector<std::string_view> items;
  while (!data.empty()) {
    const std::size_t end = data.find('\0');
    const std::string_view item = data.substr(0, end);
    // An empty item ends the list, so "a\0\0b\0" yields only "a".
    if (item.empty()) break;
    items.push_back(item);
    if (end == std::string_view::npos) break;
    data.remove_prefix(end + 1);
  }
  return items;
}

bool HasIdWithPrefix(std::string_view multiString, std::string_view prefix) {
  if (prefix.empty()) return false;
  for (std::string_view id : MultiStringItems(multiString))
    if (id.size() >= prefix.size() && FoldedEqual{}(id.substr(0, prefix.size()), prefix))
      return true;
  return false;
}

}  // namespace zev::plugins
