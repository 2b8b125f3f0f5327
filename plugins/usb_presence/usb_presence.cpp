// UsbPresence.dll: counts the devices present now whose hardware ids include one starting with
// a prefix, so the setup installs WDM drivers only while the TX880 is plugged in.
#include <windows.h>

#include <setupapi.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "plugins/core/hardware_ids.h"
#include "plugins/plugin_api.h"

namespace zev::plugins {
namespace {

// A device information set, destroyed exactly once.
class DeviceList {
 public:
  DeviceList()
      : set_(SetupDiGetClassDevsA(nullptr, nullptr, nullptr, DIGCF_PRESENT | DIGCF_ALLCLASSES)) {}
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;
  ~DeviceList() {
    if (Valid()) SetupDiDestroyDeviceInfoList(set_);
  }
  bool Valid() const { return set_ != INVALID_HANDLE_VALUE; }
  HDEVINFO Get() const { return set_; }

 private:
  HDEVINFO set_;
};

// The device's hardware ids as a multi-string; empty when it has none.
std::string HardwareIds(HDEVINFO set, SP_DEVINFO_DATA& device) {
  std::string data(512, '\0');
  for (;;) {
    DWORD needed = 0;
    if (SetupDiGetDeviceRegistryPropertyA(set, &device, SPDRP_HARDWAREID, nullptr,
                                          reinterpret_cast<BYTE*>(data.data()),
                                          static_cast<DWORD>(data.size()), &needed)) {
      data.resize(needed < data.size() ? needed : data.size());
      return data;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= data.size()) return {};
    data.assign(needed, '\0');
  }
}

std::int32_t CountPresent(std::string_view prefix) {
  std::int32_t count = 0;
#ifdef TX880_SIMULATED_VID
  // The demo package's build: the simulated TX880's audio and MIDI interfaces are present too.
  for (const char* id : {"USB\\VID_" TX880_SIMULATED_VID "&PID_" TX880_SIMULATED_PID "&MI_00",
                         "USB\\VID_" TX880_SIMULATED_VID "&PID_" TX880_SIMULATED_PID "&MI_06"})
    if (HasIdWithPrefix(std::string(id) + '\0', prefix)) ++count;
#endif
  const DeviceList devices;
  if (!devices.Valid()) return count;
  SP_DEVINFO_DATA device{};
  device.cbSize = sizeof(device);
  for (DWORD index = 0; SetupDiEnumDeviceInfo(devices.Get(), index, &device); ++index) {
    if (HasIdWithPrefix(HardwareIds(devices.Get(), device), prefix) &&
        count < std::numeric_limits<std::int32_t>::max())
      ++count;
  }
  return count;
}

}  // namespace
}  // namespace zev::plugins

extern "C" int32_t ZEV_PLUGIN_CALL GetDevicePresentCount(const char* hardwareIdPrefix) {
  if (hardwareIdPrefix == nullptr) return 0;
  try {
    return zev::plugins::CountPresent(hardwareIdPrefix);
  } catch (...) {
    return 0;  // out of memory: nothing found
  }
}
