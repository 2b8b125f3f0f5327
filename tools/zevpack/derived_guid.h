#pragma once
// GUIDs the package needs beside the script's own codes (component identifiers, the upgrade
// code) are made from names, so that two builds of one script give the same package.
#include <string>
#include <string_view>

namespace zevpack {

// A name-based GUID (version 5: SHA-1 of the name) in braces with upper-case digits.
std::string DerivedGuid(std::string_view name);

}  // namespace zevpack
