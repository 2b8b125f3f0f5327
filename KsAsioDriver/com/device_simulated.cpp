// Tests and demos: a simulated TX880 on the real-time clock behind the kernel table while the
// module is in use. Its worker thread runs this module's code, so the device holds a reference
// on the module, and it is destroyed when COM asks whether the module may go (outside the loader
// lock: joining a thread inside DllMain would deadlock). The export TX880SimulatedDevice lets a
// test host see that its driver runs on this device and check the audio
// (KsAsioDriver/com/sim_device_export.h).
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "KsAsioDriver/com/device_hooks.h"
#include "KsAsioDriver/com/sim_device_export.h"
#include "KsAsioDriver/ks/ks_device_path.h"
#include "KsAsioDriver/sim/sim_ks_device.h"

namespace tx880::asio::com {

namespace {

std::mutex g_mutex;
std::unique_ptr<sim::SimKsSystem> g_device;
HMODULE g_moduleReference = nullptr;

std::wstring DevicePath() {
  const char* prefix = ks::DevicePathPrefix;
  return std::wstring(prefix, prefix + std::strlen(prefix)) +
         L"#7&3c4d5e6f&0&0000#{6994ad04-93ef-11d0-a3cc-00a0c9223196}\\global";
}

std::uint64_t __cdecl Rendered(std::uint64_t offset, std::uint8_t* buffer, std::uint64_t capacity) {
  std::lock_guard lock(g_mutex);
  if (!g_device) return 0;
  const std::vector<std::uint8_t> bytes = g_device->RenderedBytes();
  if (buffer != nullptr && offset < bytes.size()) {
    const std::uint64_t count = std::min<std::uint64_t>(capacity, bytes.size() - offset);
    std::memcpy(buffer, bytes.data() + offset, static_cast<std::size_t>(count));
  }
  return bytes.size();
}

std::int32_t __cdecl CaptureSample(std::uint64_t frame, std::uint32_t channel) {
  return sim::RampSample(frame, channel);
}

// The TX880 renders two channels per frame (SimKsSystem::Tx880).
constexpr SimulatedDevice kSimulatedDevice{kSimulatedDeviceVersion, 2, &Rendered, &CaptureSample};

}  // namespace

bool PrepareDevice() {
  std::lock_guard lock(g_mutex);
  if (g_device) return true;
  HMODULE self = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                          reinterpret_cast<LPCWSTR>(&PrepareDevice), &self)) {
    return false;
  }
  try {
    auto device = std::make_unique<sim::SimKsSystem>();
    device->SetClock(sim::Clock::RealTime);
    device->SetCaptureSignal(sim::RampSample);
    device->AddFilter(sim::SimKsSystem::Tx880(DevicePath()));
    g_device = std::move(device);
  } catch (const std::exception&) {  // another simulated device lives in the process
    FreeLibrary(self);
    return false;
  }
  g_moduleReference = self;
  return true;
}

void ReleaseDevice() {
  std::unique_lock lock(g_mutex);
  if (!g_device) return;
  g_device.reset();
  const HMODULE self = std::exchange(g_moduleReference, nullptr);
  lock.unlock();
  // The caller of DllCanUnloadNow holds its own reference: this one never unloads the code.
  FreeLibrary(self);
}

void DetachDevice(bool processEnding) {
  // Only reached with a device when the process ends (the device holds the module): the other
  // threads are gone and the kernel table goes with the process.
  if (processEnding) static_cast<void>(g_device.release());
}

}  // namespace tx880::asio::com

// The Sim DLL's private export (KsAsioDriver/com/sim_device_export.h).
extern "C" const tx880::asio::com::SimulatedDevice* WINAPI TX880SimulatedDevice() {
  namespace com = tx880::asio::com;
  std::lock_guard lock(com::g_mutex);
  return com::g_device ? &com::kSimulatedDevice : nullptr;
}
