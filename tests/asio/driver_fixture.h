#pragma once
// Shared pieces of the driver tests: buffer entries, the capture signal and the fixture that
// puts the simulated TX880 on a manual clock behind a scripted host.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "KsAsioDriver/driver/asio_abi.h"
#include "KsAsioDriver/sim/sim_ks_device.h"
#include "driver_test_host.h"

namespace tx880::asio::test {

inline ASIOBufferInfo Input(long channel) {
  return ASIOBufferInfo{ASIOTrue, channel, {nullptr, nullptr}};
}
inline ASIOBufferInfo Output(long channel) {
  return ASIOBufferInfo{ASIOFalse, channel, {nullptr, nullptr}};
}

// A manual-reset event between the host's thread and code running inside a switch.
class ManualEvent {
 public:
  ManualEvent() : handle_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~ManualEvent() { CloseHandle(handle_); }
  ManualEvent(const ManualEvent&) = delete;
  ManualEvent& operator=(const ManualEvent&) = delete;
  void Set() const { SetEvent(handle_); }
  bool Wait(DWORD ms = kSafetyMs) const {
    return WaitForSingleObject(handle_, ms) == WAIT_OBJECT_0;
  }

 private:
  HANDLE handle_;
};

// The rates of the pin instances open now, from the wave format after their connect requests.
inline std::vector<DWORD> OpenPinRates(const sim::SimKsSystem& device) {
  const std::size_t at =
      sizeof(KSPIN_CONNECT) + sizeof(KSDATAFORMAT) + offsetof(WAVEFORMATEX, nSamplesPerSec);
  std::vector<DWORD> rates;
  for (const auto& instance : device.PinInstances()) {
    if (!instance.open) continue;
    DWORD rate = 0;
    if (instance.connect.size() >= at + sizeof rate) {
      std::memcpy(&rate, &instance.connect[at], sizeof rate);
    }
    rates.push_back(rate);
  }
  return rates;
}

inline std::string ErrorText(IASIO* driver) {
  char text[128] = {};
  driver->getErrorMessage(text);
  return text;
}

// A capture signal whose delivered bytes differ for every frame and channel.
inline std::int32_t TestSignal(std::uint64_t frame, unsigned channel) {
  const std::uint32_t value = 0x01020300u * static_cast<std::uint32_t>(frame + 1) +
                              0x40506000u * (channel + 1) + 0x00110000u * channel;
  return static_cast<std::int32_t>(value);
}

class DriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.SetClock(sim::Clock::Manual);
    device.AddFilter(sim::SimKsSystem::Tx880(Tx880DevicePath()));
  }

  int OpenPinCount() const {
    int open = 0;
    for (const auto& pin : device.PinInstances()) open += pin.open ? 1 : 0;
    return open;
  }

  // Start, then wait for the three priming switches and the device running.
  void StartAndPrime(IASIO* driver, int switchesBefore = 0) {
    ASSERT_EQ(driver->start(), ASE_OK);
    ASSERT_TRUE(host.WaitForSwitches(switchesBefore + 3));
    ASSERT_TRUE(WaitForPinsRunning(device));
  }

  // Streams until the device stops completing packets and the thread has given up on it after
  // its 1000 ms wait bound (waits for real).
  void StreamUntilTheDeviceStalls(DriverRef& driver) {
    StartAndPrime(driver.Get());
    device.StallStreams(true);
    device.AdvanceFrames(64);
    ASSERT_TRUE(driver.Object().WaitForStreamThreadEnd(kSafetyMs));
  }

  // One packet period of the device; returns when the host has seen the switch it causes.
  void AdvanceOnePacket(long frames) {
    const int before = host.SwitchCount();
    device.AdvanceFrames(static_cast<std::uint64_t>(frames));
    ASSERT_TRUE(host.WaitForSwitches(before + 1));
  }

  sim::SimKsSystem device;
  TestHost host;
};

}  // namespace tx880::asio::test
