// InfDeploy.dll: installs a device's driver from an INF file in a source folder for the
// devices with a hardware id, through newdev.dll bound at run time (a system without it fails
// the call instead of refusing to load the library).
#include <windows.h>

#include <cstdint>

#include "plugins/core/install_dev_request.h"
#include "plugins/plugin_api.h"
#include "setup/platform/win32/dynamic_function.h"
#include "setup/platform/win32/process_setup.h"
#include "setup/platform/win32/unique_handles.h"

namespace zev::plugins {
namespace {

using UpdateDriverFunction = BOOL(WINAPI*)(HWND owner, LPCSTR hardwareId, LPCSTR infPath,
                                           DWORD flags, BOOL* rebootRequired);

bool IsFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

BOOL InstallDriver(std::int32_t version, std::int32_t flags, const char* sourceFolder,
                   const char* infName, const char* hardwareId) {
  if (!sourceFolder || !infName || !hardwareId) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const auto plan = PlanInstallDev(version, flags, sourceFolder, infName, hardwareId);
  if (!plan) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Checked here: the installer of some systems reports success for a missing INF.
  if (!IsFile(plan->infPath)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  const win32::UniqueModule newdev = win32::LoadSystemLibrary("newdev.dll");
  const auto update =
      win32::FindFunction<UpdateDriverFunction>(newdev.Get(), "UpdateDriverForPlugAndPlayDevicesA");
  if (!update) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return FALSE;
  }
  BOOL rebootRequired = FALSE;
  return update(nullptr, hardwareId, plan->infPath.c_str(), plan->flags, &rebootRequired) ? TRUE
                                                                                          : FALSE;
}

}  // namespace
}  // namespace zev::plugins

extern "C" int32_t ZEV_PLUGIN_CALL InstallDev(int32_t version, int32_t flags,
                                              const char* sourceFolder, const char* infName,
                                              const char* hardwareId) {
  try {
    return zev::plugins::InstallDriver(version, flags, sourceFolder, infName, hardwareId);
  } catch (...) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
}
