// The driver where a device or a host misbehaves: stopping while a switch runs, streams that
// end on their own, packets the device did not fill, rate changes with pins already open, and
// latencies of the buffers in use. The simulated TX880 runs on the manual clock.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "KsAsioDriver/driver/asio_abi.h"
#include "KsAsioDriver/driver/ks_asio_driver.h"
#include "KsAsioDriver/sim/sim_ks_device.h"
#include "driver_fixture.h"
#include "driver_test_host.h"

namespace tx880::asio::test {
namespace {

using sim::FailureTiming;
using sim::RequestKind;
using sim::SimKsSystem;

// The input half a host should see: `delivered` frames of the capture signal from `firstFrame`
// on, then silence up to `frames`.
std::vector<std::uint8_t> ExpectedInput(std::uint64_t firstFrame, long delivered, long frames,
                                        unsigned channel) {
  std::vector<std::uint8_t> expected(static_cast<std::size_t>(frames) * 3, 0);
  for (long n = 0; n < delivered; ++n) {
    const auto bytes =
        DeviceBytes(static_cast<std::uint32_t>(TestSignal(firstFrame + n, channel)), 3);
    std::copy(bytes.begin(), bytes.end(), expected.begin() + 3 * n);
  }
  return expected;
}

// --- stop -------------------------------------------------------------------------------------

// A stream whose first steady switch is held in the host until `release` is set (or the bound
// has passed).
class HeldSwitchTest : public DriverTest {
 protected:
  void HoldFirstSteadySwitch(IASIO* driver, DWORD boundMs) {
    ASSERT_EQ(driver->init(nullptr), ASIOTrue);
    ASSERT_EQ(host.CreateBuffers(driver, {Input(0), Output(0)}, 64, 3), ASE_OK);
    host.onSwitch = [this, boundMs](int number) {
      if (number != 3) return;
      inSwitch = true;
      entered.Set();
      release.Wait(boundMs);
      inSwitch = false;
    };
    StartAndPrime(driver);
    device.AdvanceFrames(64);
    ASSERT_TRUE(entered.Wait());
  }

  ManualEvent entered;
  ManualEvent release;
  std::atomic<bool> inSwitch{false};
};

// An unplugged device refuses PAUSE and STOP; stop still returns only after the switch that was
// running has returned, and nothing reaches the host afterwards.
TEST_F(HeldSwitchTest, StopWithPinsRefusingToStopWaitsForTheSwitchInProgress) {
  DriverRef driver;
  HoldFirstSteadySwitch(driver.Get(), kSafetyMs);

  const int before = device.RequestCount(RequestKind::ConnectionState);
  device.FailRequest(RequestKind::ConnectionState, 0, ERROR_DEVICE_NOT_CONNECTED);
  // The switch is let go once stop has asked the device to stop.
  std::thread releaser([&] {
    for (int waited = 0; waited < static_cast<int>(kSafetyMs); ++waited) {
      if (device.RequestCount(RequestKind::ConnectionState) > before) break;
      Sleep(1);
    }
    release.Set();
  });
  EXPECT_EQ(driver->stop(), ASE_NotPresent);
  const bool switchStillRunning = inSwitch.load();
  const bool threadEnded = driver.Object().WaitForStreamThreadEnd(0);
  releaser.join();
  EXPECT_FALSE(switchStillRunning);
  EXPECT_TRUE(threadEnded);

  const int switches = host.SwitchCount();
  device.AdvanceFrames(3 * 64);
  EXPECT_EQ(host.SwitchCount(), switches);
  // The device refuses to let its pins go as well; they are closed with the driver.
  EXPECT_EQ(driver->disposeBuffers(), ASE_NotPresent);
  device.FailRequest(RequestKind::ConnectionState, 0, 0);
  EXPECT_EQ(driver->disposeBuffers(), ASE_OK);
  EXPECT_EQ(OpenPinCount(), 0);
}

// Waits for real: a switch that does not return within stop's 1000 ms bound is ended by force,
// and it is gone before stop returns; the driver is usable afterwards.
TEST_F(HeldSwitchTest, SwitchBlockedBeyondTheStopBoundIsGoneWhenStopReturns) {
  DriverRef driver;
  HoldFirstSteadySwitch(driver.Get(), 3 * kStreamWaitMs + kSafetyMs);  // never released

  EXPECT_EQ(driver->stop(), ASE_InvalidMode);
  EXPECT_TRUE(driver.Object().WaitForStreamThreadEnd(0));
  EXPECT_EQ(driver->disposeBuffers(), ASE_OK);
  EXPECT_EQ(OpenPinCount(), 0);
  EXPECT_EQ(driver->start(), ASE_NotPresent);

  host.onSwitch = nullptr;
  const int switches = host.SwitchCount();
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Input(0), Output(0)}, 64, 3), ASE_OK);
  StartAndPrime(driver.Get(), switches);
  AdvanceOnePacket(64);
  EXPECT_EQ(driver->stop(), ASE_OK);
}

// --- the panel from a switch ------------------------------------------------------------------

TEST_F(DriverTest, ControlPanelFromASwitchIsRefusedAndStreamingGoesOn) {
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Output(0)}, 64, 3), ASE_OK);
  std::atomic<ASIOError> panel{ASE_OK};
  IASIO* asio = driver.Get();
  host.onSwitch = [&](int number) {
    if (number == 3) panel = asio->controlPanel();
  };
  StartAndPrime(driver.Get());
  AdvanceOnePacket(64);
  EXPECT_EQ(panel.load(), ASE_InvalidMode);
  AdvanceOnePacket(64);
  EXPECT_EQ(driver->stop(), ASE_OK);
  EXPECT_EQ(host.SwitchCount(), 5);
}

// --- start after the stream ended on its own --------------------------------------------------

struct RestartCase {
  const char* name;
  bool deviceGone;  // the device refuses every state change from the failure on
  ASIOError start;
};

class RestartTest : public DriverTest, public ::testing::WithParamInterface<RestartCase> {};

// Waits for real: the thread gives up on the stalled device within its 1000 ms wait bound.
TEST_P(RestartTest, StartAfterTheStreamEndedOnItsOwnStreamsOrSaysWhyNot) {
  const RestartCase& c = GetParam();
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Input(0), Output(0)}, 64, 3), ASE_OK);
  StreamUntilTheDeviceStalls(driver);
  device.StallStreams(false);
  if (c.deviceGone) {
    device.FailRequest(RequestKind::ConnectionState, 0, ERROR_DEVICE_NOT_CONNECTED);
  }

  EXPECT_EQ(driver->start(), c.start);
  if (c.start == ASE_OK) {
    // Primed anew and streaming.
    ASSERT_TRUE(host.WaitForSwitches(6));
    ASSERT_TRUE(WaitForPinsRunning(device));
    AdvanceOnePacket(64);
    EXPECT_EQ(host.SwitchCount(), 7);
  } else {
    EXPECT_EQ(host.SwitchCount(), 3);
    device.FailRequest(RequestKind::ConnectionState, 0, 0);
  }
  EXPECT_EQ(driver->stop(), ASE_OK);
  for (const auto& pin : device.PinInstances()) EXPECT_EQ(pin.state, KSSTATE_STOP);
}

INSTANTIATE_TEST_SUITE_P(Devices, RestartTest,
                         ::testing::Values(RestartCase{"DeviceBack", false, ASE_OK},
                                           RestartCase{"DeviceGone", true, ASE_NotPresent}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- capture the device did not fill ----------------------------------------------------------

// Three full rounds leave every capture packet holding the signal; a packet the device fills
// only partly must not hand the rest of that old signal to the host.
TEST_F(DriverTest, ShortCapturePacketDeliversSilenceForTheRest) {
  device.SetCaptureSignal(TestSignal);
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Input(0)}, 64, 3), ASE_OK);
  StartAndPrime(driver.Get());
  for (int packet = 0; packet < 3; ++packet) AdvanceOnePacket(64);
  device.ShortenCaptures(16);
  AdvanceOnePacket(64);
  EXPECT_EQ(driver->stop(), ASE_OK);
  const auto switches = host.Switches();
  ASSERT_EQ(switches.size(), 7u);
  EXPECT_EQ(switches[5].inputs[0], ExpectedInput(128, 64, 64, 0));
  EXPECT_EQ(switches[6].inputs[0], ExpectedInput(192, 16, 64, 0));
}

// The seventh read (the first packet's second reuse) pends and fails: its switch, the seventh
// of the steady ones, hears silence, and streaming goes on.
TEST_F(DriverTest, FailedCapturePacketDeliversSilence) {
  device.SetCaptureSignal(TestSignal);
  device.FailRequest(RequestKind::ReadStream, 7, ERROR_DEVICE_NOT_CONNECTED,
                     FailureTiming::AfterPending);
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Input(1)}, 64, 3), ASE_OK);
  StartAndPrime(driver.Get());
  for (int packet = 0; packet < 8; ++packet) AdvanceOnePacket(64);
  EXPECT_EQ(driver->stop(), ASE_OK);
  const auto switches = host.Switches();
  ASSERT_EQ(switches.size(), 11u);
  EXPECT_EQ(switches[8].inputs[0], ExpectedInput(320, 64, 64, 1));
  EXPECT_EQ(switches[9].inputs[0], ExpectedInput(0, 0, 64, 1));
  EXPECT_NE(switches[10].inputs[0], ExpectedInput(0, 0, 64, 1));
}

// --- a rate change with pins already open -----------------------------------------------------

enum class RateChangeAt { BetweenBuffers, Prepared, Running };

struct RateCase {
  const char* name;
  RateChangeAt at;
  ULONG deviceMaximumRate;  // 48000: the device runs 44100 too; 48000 alone: it refuses it
  ULONG deviceMinimumRate;
  ASIOError result;
  DWORD rateAfter;
};

class RateChangeTest : public ::testing::TestWithParam<RateCase> {};

// A stored 48000 runs the pins at 48000; setSampleRate(44100) must make them run at 44100, or
// fail and leave everything at 48000.
TEST_P(RateChangeTest, PinsRunAtTheRateTheDriverReports) {
  const RateCase& c = GetParam();
  SimKsSystem device;
  device.SetClock(sim::Clock::Manual);
  auto description = SimKsSystem::Tx880(Tx880DevicePath());
  for (sim::SimPin& pin : description.pins) {
    for (sim::SimDataRange& range : pin.ranges) {
      range.minimumSampleFrequency = c.deviceMinimumRate;
      range.maximumSampleFrequency = c.deviceMaximumRate;
    }
  }
  device.AddFilter(description);
  TestHost host;
  host.supportsTimeInfo = true;
  DriverRef driver(DriverSettings{48000, 3, 3});
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Input(0), Output(0)}, 64, 3), ASE_OK);
  EXPECT_EQ(OpenPinRates(device), (std::vector<DWORD>{48000, 48000}));
  if (c.at == RateChangeAt::BetweenBuffers) {
    ASSERT_EQ(driver->disposeBuffers(), ASE_OK);
  }
  if (c.at == RateChangeAt::Running) {
    ASSERT_EQ(driver->start(), ASE_OK);
    ASSERT_TRUE(host.WaitForSwitches(3));
    ASSERT_TRUE(WaitForPinsRunning(device));
  }

  EXPECT_EQ(driver->setSampleRate(44100.0), c.result);
  // Told once, when the host has callbacks with the driver.
  const bool told = c.result == ASE_OK && c.at != RateChangeAt::BetweenBuffers;
  EXPECT_EQ(host.SampleRateChanges(), told ? 1 : 0);
  ASIOSampleRate rate = 0;
  ASSERT_EQ(driver->getSampleRate(&rate), ASE_OK);
  EXPECT_EQ(rate, static_cast<double>(c.rateAfter));
  if (c.at == RateChangeAt::BetweenBuffers) {
    ASSERT_EQ(host.CreateBuffers(driver.Get(), {Input(0), Output(0)}, 64, 3), ASE_OK);
  }
  EXPECT_EQ(OpenPinRates(device), (std::vector<DWORD>{c.rateAfter, c.rateAfter}));

  // And they stream: primed anew after a change while running, started here otherwise.
  const int switches = c.at == RateChangeAt::Running ? 6 : 3;
  if (c.at != RateChangeAt::Running) {
    ASSERT_EQ(driver->start(), ASE_OK);
  }
  ASSERT_TRUE(host.WaitForSwitches(switches));
  ASSERT_TRUE(WaitForPinsRunning(device));
  const int before = host.SwitchCount();
  device.AdvanceFrames(64);
  ASSERT_TRUE(host.WaitForSwitches(before + 1));
  EXPECT_EQ(driver->stop(), ASE_OK);
  if (c.at == RateChangeAt::Running && c.result == ASE_OK) {
    // The restarted stream tells a time-info host once.
    const auto records = host.Switches();
    EXPECT_TRUE(records[3].timeFlags & kSampleRateChanged);
    EXPECT_FALSE(records[4].timeFlags & kSampleRateChanged);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, RateChangeTest,
    ::testing::Values(
        RateCase{"BetweenBuffers", RateChangeAt::BetweenBuffers, 48000, 44100, ASE_OK, 44100},
        RateCase{"Prepared", RateChangeAt::Prepared, 48000, 44100, ASE_OK, 44100},
        RateCase{"Running", RateChangeAt::Running, 48000, 44100, ASE_OK, 44100},
        RateCase{"PreparedDeviceRefuses", RateChangeAt::Prepared, 48000, 48000, ASE_NoClock,
                 48000},
        RateCase{"RunningDeviceRefuses", RateChangeAt::Running, 48000, 48000, ASE_NoClock,
                 48000}),
    [](const auto& info) { return std::string(info.param.name); });

// --- latencies of the buffers in use ----------------------------------------------------------

struct InUseLatencyCase {
  long frames;
  long latency;  // 3 x frames + 44100 / 800
};

class InUseLatencyTest : public DriverTest,
                         public ::testing::WithParamInterface<InUseLatencyCase> {};

TEST_P(InUseLatencyTest, LatenciesFollowTheBuffersInUse) {
  const InUseLatencyCase& c = GetParam();
  DriverRef driver;  // setting 3: 1591 frames without buffers
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Input(0), Output(0)}, c.frames, 3), ASE_OK);
  long input = 0, output = 0;
  ASSERT_EQ(driver->getLatencies(&input, &output), ASE_OK);
  EXPECT_EQ(input, c.latency);
  EXPECT_EQ(output, c.latency);
  ASSERT_EQ(driver->disposeBuffers(), ASE_OK);
  ASSERT_EQ(driver->getLatencies(&input, &output), ASE_OK);
  EXPECT_EQ(input, 1591);
  EXPECT_EQ(output, 1591);
}

INSTANTIATE_TEST_SUITE_P(Sizes, InUseLatencyTest,
                         ::testing::Values(InUseLatencyCase{64, 247}, InUseLatencyCase{100, 355},
                                           InUseLatencyCase{2048, 6199}));

}  // namespace
}  // namespace tx880::asio::test
