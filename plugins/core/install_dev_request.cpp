/*
 * Checks the arguments of InstallDev and builds the full INF path from the source folder and the
 * file name, keeping the flags as unsigned bits. It only inspects text and never touches the
 * system.
 */
#include "plugins/core/install_dev_request.h"

#include "plugins/plugin_api.h"

namespace zev::plugins {
namespace {

constexpr std::uint32_t kKnownFlags =
    ZEV_INSTALL_DEV_FORCE | ZEV_INSTALL_DEV_READ_ONLY | ZEV_INSTALL_DEV_NON_INTERACTIVE;

// Rejects empty names, "." and "..", and any name with a backslash, slash or colon, so the INF
// name cannot name a different folder or drive.
bool IsPlainFileName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("\\/:") == std::string_view::npos;
}

}  // namespace

std::optional<InstallDevPlan> PlanInstallDev(std::int32_t version, std::int32_t flags,
                                             std::string_view sourceFolder,
                                             std::string_view infName,
                                             std::string_view hardwareId) {
  // A negative flags value becomes high bits here; -1 gives 0xFFFFFFFF, which has bits outside
  // kKnownFlags and is refused.
  const auto bits = static_cast<std::uint32_t>(flags);
  if (version != ZEV_INSTALL_DEV_VERSION || (bits & ~kKnownFlags) != 0) return std::nullopt;
  if (sourceFolder.empty() || hardwareId.empty() || !IsPlainFileName(infName)) return std::nullopt;
  InstallDevPlan plan{.infPath = std::string(sourceFolder), .flags = bits};
  if (plan.infPath.back() != '\\' && plan.infPath.back() != '/') plan.infPath += '\\';
  plan.infPath += infName;
  return plan;
}

}  // namespace zev::plugins
