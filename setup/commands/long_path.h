#pragma once
#include <string>
#include <string_view>

#include "setup/platform/file_system.h"

namespace zev {

// The path with every component, from the root down, spelt as its folder's listing spells it,
// letter case ignored; a short (8.3) component is matched through the short names of the
// entries. The root stays as written. The first component that cannot be found ends the
// conversion: it and the rest stay as written.
std::string LongPathForm(platform::FileSystem& files, std::string_view path);

}  // namespace zev
