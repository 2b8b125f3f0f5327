#pragma once
// The arguments of InfDeploy.dll's InstallDev: interface version, flags, source folder, INF
// file name and hardware id, checked before anything touches the system.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zev::plugins {

struct InstallDevPlan {
  std::string infPath;  // source folder + INF file name
  std::uint32_t flags = 0;
};

// Nothing when the version is not ZEV_INSTALL_DEV_VERSION, the flags hold a bit outside the
// ZEV_INSTALL_DEV_* set, a text is empty, or the INF name is not a plain file name.
std::optional<InstallDevPlan> PlanInstallDev(std::int32_t version, std::int32_t flags,
                                             std::string_view sourceFolder,
                                             std::string_view infName,
                                             std::string_view hardwareId);

}  // namespace zev::plugins
