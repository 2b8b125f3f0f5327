#pragma once
// Which device a loaded driver object talks to, as far as the host can tell: the simulated TX880
// when the module implementing the object is the Sim DLL (its private export,
// KsAsioDriver/com/sim_device_export.h), otherwise a device out of the host's sight.
#include <memory>
#include <string>

#include "KsAsioDriver/com/sim_device_export.h"
#include "KsAsioDriver/driver/asio_abi.h"
#include "host_check.h"

namespace tx880::asio_host {

// The simulated device behind the driver object, nullptr when its module has none. Throws
// StepFailure when the module's channel is of a version the host does not know.
const asio::com::SimulatedDevice* SimulatedDeviceOf(IASIO* driver);

// The check of a run over the driver: the known signals of the simulated device (output read
// back from what the device renders from now on), or none for any other device.
std::unique_ptr<DeviceCheck> DeviceCheckFor(const asio::com::SimulatedDevice* device);

// The report's line naming the device and whether its audio is checked.
std::string DeviceLine(const asio::com::SimulatedDevice* device);

}  // namespace tx880::asio_host
