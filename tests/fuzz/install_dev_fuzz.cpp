// InstallDev's arguments: version and flags from the first eight bytes, then the folder, INF
// name and hardware id separated by NULs. A plan is the folder joined to a plain file name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "plugins/core/install_dev_request.h"

namespace {

std::string_view NextText(std::string_view& rest) {
  const std::size_t end = std::min(rest.find('\0'), rest.size());
  const std::string_view text = rest.substr(0, end);
  rest.remove_prefix(std::min(end + 1, rest.size()));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::int32_t version = 0;
  std::int32_t flags = 0;
  std::memcpy(&version, data, 4);
  std::memcpy(&flags, data + 4, 4);
  std::string_view rest(reinterpret_cast<const char*>(data + 8), size - 8);
  const std::string_view folder = NextText(rest);
  const std::string_view inf = NextText(rest);
  const std::string_view hardwareId = NextText(rest);
  const auto plan = zev::plugins::PlanInstallDev(version, flags, folder, inf, hardwareId);
  if (!plan) return 0;
  const std::string_view path = plan->infPath;
  const bool joined = path.starts_with(folder) && path.ends_with(inf) &&
                      path.size() <= folder.size() + inf.size() + 1;
  if (!joined)
    std::abort();
  if (inf.find_first_of("\\/:") != std::string_view::npos) std::abort();
  return 0;
}
