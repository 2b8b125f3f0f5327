#pragma once
// The Sim DLL's private channel to a test host. TX880AsioSim.dll alone exports
// TX880SimulatedDevice (the shipped TX880Asio.dll does not: tests/asio/no_simulation.sh). A host
// that finds the export in the module implementing its driver object knows that the device
// behind the driver is the simulated TX880, reads back what the device rendered, and knows the
// signal it captures, so it can check the audio both ways. Plain C types only: host and DLL each
// carry their own runtime and heap.
#include <windows.h>

#include <cstdint>

namespace tx880::asio::com {

inline constexpr char kSimulatedDeviceExport[] = "TX880SimulatedDevice";
inline constexpr std::uint32_t kSimulatedDeviceVersion = 1;

struct SimulatedDevice {
  std::uint32_t version;         // kSimulatedDeviceVersion
  std::uint32_t deviceChannels;  // samples per rendered frame
  // Copies the rendered bytes (every render packet of the device's life, in completion order)
  // from offset on, at most capacity of them, and answers how many were rendered in all.
  std::uint64_t(__cdecl* rendered)(std::uint64_t offset, std::uint8_t* buffer,
                                   std::uint64_t capacity);
  // The captured signal: the left-justified 32-bit sample of a channel at a frame counted from
  // the capture pin's start.
  std::int32_t(__cdecl* captureSample)(std::uint64_t frame, std::uint32_t channel);
};

// The export's type. It answers nullptr until the module has handed out a driver (the device is
// created then) and after COM has let the module go.
using SimulatedDeviceEntry = const SimulatedDevice*(WINAPI*)();

}  // namespace tx880::asio::com
