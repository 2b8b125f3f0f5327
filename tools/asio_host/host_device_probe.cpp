/*
 * Finds whether a driver object comes from a module that exports a simulated device, and turns
 * that answer into the run's device check and the report's device line. SimulatedDeviceOf finds
 * the module from the address of the object's vtable and asks it for the export. DeviceCheckFor
 * wraps a found device in a known-signal check whose output count starts from what the device had
 * rendered when the check was made. main calls the three functions in this order before the run.
 */
#include "host_device_probe.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "host_session.h"

namespace tx880::asio_host {

const asio::com::SimulatedDevice* SimulatedDeviceOf(IASIO* driver) {
  // An object's vtable lies in the image of the module that implements it, whether the object
  // came through COM or straight from a DLL's class factory.
  const void* vtable = *reinterpret_cast<void* const*>(driver);
  HMODULE module = nullptr;
  // With the unchanged-refcount flag no module reference is taken, so nothing has to be freed
  // afterwards.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(vtable), &module)) {
    return nullptr;
  }
  const auto entry = reinterpret_cast<asio::com::SimulatedDeviceEntry>(
      reinterpret_cast<void*>(GetProcAddress(module, asio::com::kSimulatedDeviceExport)));
  // A module without the export means a device out of sight, which is not an error.
  if (entry == nullptr) return nullptr;
  const asio::com::SimulatedDevice* device = entry();
  if (device == nullptr) throw StepFailure("the driver module's simulated device is gone");
  if (device->version != asio::com::kSimulatedDeviceVersion) {
    throw StepFailure("the driver module's simulated device speaks version " +
                      std::to_string(device->version) + " of its channel, the host version " +
                      std::to_string(asio::com::kSimulatedDeviceVersion));
  }
  return device;
}

std::unique_ptr<DeviceCheck> DeviceCheckFor(const asio::com::SimulatedDevice* device) {
  if (device == nullptr) return std::make_unique<UncheckedDevice>();
  // The device may have rendered for earlier drivers of the process: only what comes now counts.
  const std::uint64_t start = device->rendered(0, nullptr, 0);
  auto rendered = [device, start] {
    const std::uint64_t total = device->rendered(0, nullptr, 0);
    // Example: 4096 bytes rendered at creation and 10000 now means 5904 bytes are read from offset
    // 4096. A total below start gives an empty vector.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(total > start ? total - start : 0));
    device->rendered(start, bytes.data(), bytes.size());
    return bytes;
  };
  auto signal = [device](std::uint64_t frame, unsigned channel) {
    return device->captureSample(frame, channel);
  };
  return std::make_unique<KnownSignalDevice>(rendered, signal, device->deviceChannels);
}

std::string DeviceLine(const asio::com::SimulatedDevice* device) {
  return device != nullptr
             ? "device: the simulated TX880 (the driver module's TX880SimulatedDevice export); "
               "audio checked\n"
             : "device: out of the host's sight (no simulation export); audio not checked\n";
}

}  // namespace tx880::asio_host
