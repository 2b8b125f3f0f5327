// asio_host: streams through an installed ASIO driver (or one DLL) and reports how it went.
// When the driver runs on the simulated TX880 (the Sim DLL), the audio is checked both ways.
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>

#include "KsAsioDriver/driver/driver_ids.h"
#include "host_device_probe.h"
#include "host_driver_loader.h"
#include "host_options.h"
#include "host_run.h"

using namespace tx880::asio_host;

int main() {
  std::string error;
  const auto options = ParseOptions(CommandLineArguments(), OptionSet::Driver, error);
  if (!options) {
    std::fprintf(stderr, "asio_host: %s\n%s", error.c_str(), Usage(OptionSet::Driver).c_str());
    return kExitBadArguments;
  }
  try {
    const ComApartment com;
    // The library stays loaded until after the driver is released.
    std::optional<LoadedLibrary> library;
    IASIO* driver = nullptr;
    if (!options->dllPath.empty()) {
      library.emplace(options->dllPath);
      const CLSID clsid = options->clsid.empty() ? tx880::asio::kDriverClassId
                                                 : ParseClassId(options->clsid);
      driver = library->CreateDriver(clsid);
    } else {
      driver = CreateRegisteredDriver(ClassIdOfRegisteredDriver(options->driverName));
    }
    std::unique_ptr<DeviceCheck> check;
    try {
      const auto* device = SimulatedDeviceOf(driver);
      check = DeviceCheckFor(device);
      std::fputs(DeviceLine(device).c_str(), stdout);
    } catch (...) {
      driver->Release();
      throw;
    }
    return RunAndReport(driver, options->session, *check);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "asio_host: %s\n", failure.what());
    return kExitFailed;
  }
}
