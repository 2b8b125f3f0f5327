#pragma once
#include <string>

namespace zev::win32 {

// The anonymous user name a new IIS site receives: a temporary site is created under the web
// service's metabase object, asked and deleted again. Empty without IIS or on any error.
std::string IisAnonymousUser();

}  // namespace zev::win32
