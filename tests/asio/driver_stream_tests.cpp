// Streaming through the driver against the simulated TX880 on a manual clock: every packet
// completes only when a test advances the clock.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "KsAsioDriver/driver/asio_abi.h"
#include "KsAsioDriver/driver/driver_ids.h"
#include "KsAsioDriver/driver/ks_asio_driver.h"
#include "KsAsioDriver/sim/sim_ks_device.h"
#include "driver_fixture.h"
#include "driver_test_host.h"

namespace tx880::asio::test {
namespace {

using sim::AliasState;
using sim::RequestKind;
using sim::SimKsSystem;

struct PacketSizeCase {
  long frames;
  long wordSize;
  std::size_t packetBytes;
};

class PacketSizeTest : public DriverTest, public ::testing::WithParamInterface<PacketSizeCase> {};

// Creates buffers for both outputs, checks that the preferred buffer size reports the requested
// frame count, then lets exactly one packet complete so that the rendered bytes equal one packet.
TEST_P(PacketSizeTest, PacketsHoldOneHalfOfBothChannels) {
  const PacketSizeCase& c = GetParam();
  // The driver is set to the case's word size, so each rendered sample takes c.wordSize bytes and
  // the expected packet size scales with it.
  DriverRef driver(DriverSettings{44100, c.wordSize, 3});
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Output(0), Output(1)}, c.frames, c.wordSize), ASE_OK);
  long preferred = 0;
  // Only the preferred size is requested; the other out pointers are passed as null.
  ASSERT_EQ(driver->getBufferSize(nullptr, nullptr, &preferred, nullptr), ASE_OK);
  EXPECT_EQ(preferred, c.frames);
  StartAndPrime(driver.Get());
  // Priming hands out buffers but renders nothing until the clock moves, so after one advance the
  // device holds exactly one packet of c.packetBytes.
  AdvanceOnePacket(c.frames);
  EXPECT_EQ(driver->stop(), ASE_OK);
  // packetBytes is frames × wordSize × 2 device channels, e.g. 100 × 3 × 2 = 600 or 512 × 2 × 2 =
  // 2048.
  EXPECT_EQ(device.RenderedBytes().size(), c.packetBytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PacketSizeTest,
                         ::testing::Values(PacketSizeCase{100, 3, 600}, PacketSizeCase{100, 2, 400},
                                           PacketSizeCase{512, 3, 3072},
                                           PacketSizeCase{512, 2, 2048}));

// A capture signal is set, yet the three priming switches must still deliver silent inputs,
// because no captured packet has completed when start returns.
TEST_F(DriverTest, StartPrimesThreeSilentSwitchesBeforeTheDeviceRuns) {
  device.SetCaptureSignal(TestSignal);
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Input(0), Input(1), Output(0)}, 64, 3), ASE_OK);
  StartAndPrime(driver.Get());
  const auto switches = host.Switches();
  ASSERT_EQ(switches.size(), 3u);  // nothing completes before the clock moves
  // Priming alternates the buffer halves starting at 0, so the third priming switch reuses half 0.
  const long halves[] = {0, 1, 0};
  for (std::size_t s = 0; s < 3; ++s) {
    EXPECT_EQ(switches[s].half, halves[s]);
    EXPECT_EQ(switches[s].directProcess, ASIOTrue);
    // The host does not report time info support here, so every switch goes through the plain
    // switch callback.
    EXPECT_FALSE(switches[s].timeInfoCall);
    for (const auto& input : switches[s].inputs) {
      // Each input half is 3 bytes per sample × 64 frames = 192 zero bytes.
      EXPECT_EQ(input, std::vector<std::uint8_t>(3 * 64, 0)) << "switch " << s;
    }
  }
  // After priming the position already counts the three handed-out periods, 3 × 64 = 192, and the
  // high word stays 0.
  ASIOSamples position{};
  ASIOTimeStamp stamp{};
  EXPECT_EQ(driver->getSamplePosition(&position, &stamp), ASE_OK);
  EXPECT_EQ(position.hi, 0u);
  EXPECT_EQ(position.lo, 3u * 64u);
  EXPECT_EQ(driver->stop(), ASE_OK);
}

// The host supports time info, so every switch carries a sample position and flags; the clock
// source is changed after priming and before the two steady packets.
TEST_F(DriverTest, TimeInfoSwitchesCarryPositionAndFlags) {
  host.supportsTimeInfo = true;
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Output(0)}, 128, 3), ASE_OK);
  StartAndPrime(driver.Get());
  // Reported with the next switch only.
  ASSERT_EQ(driver->setClockSource(0), ASE_OK);
  AdvanceOnePacket(128);
  AdvanceOnePacket(128);
  EXPECT_EQ(driver->stop(), ASE_OK);
  const auto switches = host.Switches();
  // Three priming switches plus one for each of the two advanced packets gives five.
  ASSERT_EQ(switches.size(), 5u);
  for (std::size_t s = 0; s < switches.size(); ++s) {
    EXPECT_TRUE(switches[s].timeInfoCall);
    EXPECT_EQ(switches[s].half, static_cast<long>(s % 2));
    // The position counts the switch's own period as well, e.g. switch 0 reports 128 and switch 4
    // reports 5 × 128 = 640.
    EXPECT_EQ(switches[s].positionLo, 128u * (s + 1)) << s;
    // Switch 3 is the first switch after setClockSource, so only it adds the changed flag; switch
    // 4 carries the default flags again.
    const unsigned long flags =
        kDefaultTimeInfoFlags | (s == 3 ? static_cast<unsigned long>(kClockSourceChanged) : 0);
    EXPECT_EQ(switches[s].timeFlags, flags) << s;
  }
}

// The host answers that it supports time info but provides no time-info switch callback, so the
// driver falls back to plain switches for all three priming switches.
TEST_F(DriverTest, TimeInfoHostWithoutTimeInfoSwitchGetsPlainSwitches) {
  host.supportsTimeInfo = true;
  host.timeInfoSwitchMissing = true;
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Output(0)}, 64, 3), ASE_OK);
  StartAndPrime(driver.Get());
  EXPECT_EQ(driver->stop(), ASE_OK);
  for (const SwitchRecord& record : host.Switches()) EXPECT_FALSE(record.timeInfoCall);
  EXPECT_EQ(host.SwitchCount(), 3);
}

// Only output 0 has a buffer, so device channel 1 must be filled with silence while channel 0
// carries the host's samples.
TEST_F(DriverTest, OnlyOutputZeroLeavesDeviceChannelOneSilent) {
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Output(0)}, 64, 3), ASE_OK);
  StartAndPrime(driver.Get());
  for (int packet = 0; packet < 4; ++packet) AdvanceOnePacket(64);
  EXPECT_EQ(driver->stop(), ASE_OK);
  const auto rendered = device.RenderedBytes();
  // Each device frame holds 2 channels × 3 bytes = 6 bytes, so four packets give 4 × 64 × 6 = 1536
  // bytes.
  ASSERT_EQ(rendered.size(), 4u * 64u * 6u);
  for (std::size_t frame = 0; frame < rendered.size() / 6; ++frame) {
    // Bytes 3 to 5 of each frame belong to device channel 1 and must all be zero.
    const std::uint8_t* right = &rendered[frame * 6 + 3];
    EXPECT_EQ(right[0] | right[1] | right[2], 0) << "frame " << frame;
    // Bytes 0 to 2 belong to channel 0, and the test host's output samples are expected to be
    // nonzero in every frame.
    const std::uint8_t* left = &rendered[frame * 6];
    EXPECT_NE(left[0] | left[1] | left[2], 0) << "frame " << frame;
  }
}

// Both directions sample by sample: host outputs end up in the rendered packets in order, the
// device's capture frames reach the host's input halves one period after priming.
class DataPathTest : public DriverTest, public ::testing::WithParamInterface<long> {};

// Runs four steady packets after priming, then checks every rendered sample at its device offset
// and every captured sample in the host's input halves, for both word sizes.
TEST_P(DataPathTest, SamplesArriveExactlyBothWays) {
  const long wordSize = GetParam();
  const long frames = 64;
  const int steadyPackets = 4;
  device.SetCaptureSignal(TestSignal);
  DriverRef driver(DriverSettings{44100, wordSize, 3});
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  // Entries in an order that differs from the device channels.
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Output(1), Input(1), Output(0), Input(0)}, frames,
                               wordSize),
            ASE_OK);
  // Output index 0 is the first output entry passed to CreateBuffers, which is Output(1), so it
  // maps to device channel 1; the same holds for the input entries.
  const long deviceChannelOfOutput[] = {1, 0};
  const unsigned deviceChannelOfInput[] = {1, 0};
  StartAndPrime(driver.Get());
  for (int packet = 0; packet < steadyPackets; ++packet) AdvanceOnePacket(frames);
  ASSERT_EQ(driver->stop(), ASE_OK);

  const auto rendered = device.RenderedBytes();
  // One device frame holds both channels, e.g. 2 × 3 = 6 bytes at 24 bits.
  const std::size_t frameBytes = 2 * static_cast<std::size_t>(wordSize);
  ASSERT_EQ(rendered.size(), steadyPackets * frames * frameBytes);
  for (int packet = 0; packet < steadyPackets; ++packet) {
    for (std::size_t output = 0; output < 2; ++output) {
      for (long n = 0; n < frames; ++n) {
        const std::uint32_t value = TestHost::OutputSample(packet, output, n);
        // For example, packet 1, frame 2, output 0, word size 3 gives (64 + 2) × 6 + 1 × 3 = 399.
        const std::size_t offset =
            (packet * frames + n) * frameBytes +
            deviceChannelOfOutput[output] * static_cast<std::size_t>(wordSize);
        ASSERT_EQ(std::memcmp(&rendered[offset], &value, static_cast<std::size_t>(wordSize)), 0)
            << "packet " << packet << " output " << output << " frame " << n;
      }
    }
  }

  const auto switches = host.Switches();
  // Three priming switches plus one for each steady packet gives 7.
  ASSERT_EQ(switches.size(), 3u + steadyPackets);
  for (int packet = 0; packet < steadyPackets; ++packet) {
    // Steady switches follow the three priming ones, so packet 0 is switch 3 and uses half 1.
    const SwitchRecord& record = switches[3 + packet];
    EXPECT_EQ(record.half, (3 + packet) % 2);
    ASSERT_EQ(record.inputs.size(), 2u);
    for (std::size_t input = 0; input < 2; ++input) {
      std::vector<std::uint8_t> expected;
      for (long n = 0; n < frames; ++n) {
        // The inputs of switch 3 + packet hold device frames packet × 64 onward, so capture frame
        // 0 reaches the host in the first switch after priming.
        const auto frame = static_cast<std::uint64_t>(packet * frames + n);
        // The expected bytes come from the same signal function the simulated device captures,
        // converted to wordSize bytes, so the vector comparison checks order, width and channel at
        // once.
        const auto bytes = DeviceBytes(
            static_cast<std::uint32_t>(TestSignal(frame, deviceChannelOfInput[input])), wordSize);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
      }
      EXPECT_EQ(record.inputs[input], expected) << "packet " << packet << " input " << input;
    }
  }
}

// Names the cases after their bit depth, 2 → "16bit" and 3 → "24bit".
INSTANTIATE_TEST_SUITE_P(WordSizes, DataPathTest, ::testing::Values(2L, 3L),
                         [](const auto& info) { return std::to_string(info.param * 8) + "bit"; });

struct StallCase {
  const char* name;
  bool supportsReset;
};

class StallTest : public DriverTest, public ::testing::WithParamInterface<StallCase> {};

// Waits for real: the thread must give up within its 1000 ms wait bound.
TEST_P(StallTest, StalledDeviceEndsTheThreadAndStopStillSucceeds) {
  // Decides whether the host answers yes when the driver asks if a reset request is supported.
  host.supportsResetRequest = GetParam().supportsReset;
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Input(0), Output(0)}, 64, 3), ASE_OK);
  // Only the three priming switches reach the host before the stall ends the stream.
  StreamUntilTheDeviceStalls(driver);
  EXPECT_EQ(host.SwitchCount(), 3);
  bool asked = false;
  bool resetSent = false;
  // The driver must always ask the host about reset support, but it may send the reset request
  // only when the host said yes.
  for (const MessageRecord& message : host.Messages()) {
    asked = asked ||
            (message.selector == kAsioSelectorSupported && message.value == kAsioResetRequest);
    resetSent = resetSent || message.selector == kAsioResetRequest;
  }
  EXPECT_TRUE(asked);
  EXPECT_EQ(resetSent, GetParam().supportsReset);
  EXPECT_EQ(driver->start(), ASE_OK);  // the ended stream starts anew
  EXPECT_EQ(driver->stop(), ASE_OK);
  // After stop every pin instance of the simulated device is back in STOP.
  for (const auto& pin : device.PinInstances()) EXPECT_EQ(pin.state, KSSTATE_STOP);
}

INSTANTIATE_TEST_SUITE_P(Hosts, StallTest,
                         ::testing::Values(StallCase{"ResetSupported", true},
                                           StallCase{"ResetUnsupported", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Streams one packet, stops, then starts again and checks that the second run primes three silent
// switches from half 0 and captures from frame 0 again.
TEST_F(DriverTest, StopThenStartPrimesAgainFromTheFirstPacket) {
  device.SetCaptureSignal(TestSignal);
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Input(0), Output(0)}, 64, 3), ASE_OK);
  StartAndPrime(driver.Get());
  AdvanceOnePacket(64);
  ASSERT_EQ(driver->stop(), ASE_OK);
  for (const auto& pin : device.PinInstances()) EXPECT_EQ(pin.state, KSSTATE_STOP);
  const auto firstRun = host.Switches();
  // Three priming switches plus one steady switch.
  ASSERT_EQ(firstRun.size(), 4u);

  StartAndPrime(driver.Get(), 4);
  AdvanceOnePacket(64);
  ASSERT_EQ(driver->stop(), ASE_OK);
  const auto switches = host.Switches();
  // Each run adds three priming switches and one steady switch, giving 4 + 4.
  ASSERT_EQ(switches.size(), 8u);
  const long halves[] = {0, 1, 0, 1};
  for (std::size_t s = 0; s < 4; ++s) {
    EXPECT_EQ(switches[4 + s].half, halves[s]) << s;
  }
  // Switches 4 to 6 are the second run's priming switches and must again carry silent inputs of 3
  // × 64 bytes.
  for (std::size_t s = 4; s < 7; ++s) {
    EXPECT_EQ(switches[s].inputs[0], std::vector<std::uint8_t>(3 * 64, 0)) << s;
  }
  // The device restarts at frame 0 after STOP: the same capture as in the first run.
  EXPECT_EQ(switches[7].inputs[0], firstRun[3].inputs[0]);
  // The position counts from the restart, 4 × 64 = 256, not from the first run.
  ASIOSamples position{};
  ASSERT_EQ(driver->getSamplePosition(&position, nullptr), ASE_OK);
  EXPECT_EQ(position.lo, 4u * 64u);
}

// A second start while streaming returns ASE_OK without adding a stream: the switch count, the
// alternating halves and the rendered size of 2 × 64 × 6 = 768 bytes all match a single thread.
TEST_F(DriverTest, StartTwiceRunsOneThread) {
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Output(0)}, 64, 3), ASE_OK);
  StartAndPrime(driver.Get());
  EXPECT_EQ(driver->start(), ASE_OK);
  AdvanceOnePacket(64);
  AdvanceOnePacket(64);
  EXPECT_EQ(driver->stop(), ASE_OK);
  const auto switches = host.Switches();
  ASSERT_EQ(switches.size(), 5u);
  for (std::size_t s = 0; s < switches.size(); ++s) EXPECT_EQ(switches[s].half, long(s % 2));
  EXPECT_EQ(device.RenderedBytes().size(), 2u * 64u * 6u);
}

// A second CreateBuffers call must release what the first one opened: the handle count stays the
// same and two pins stay open even though the second call asks for one output only.
TEST_F(DriverTest, CreateBuffersTwiceReplacesTheFirstBuffersAndPins) {
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Output(0), Input(0)}, 512, 3), ASE_OK);
  const int handles = device.OpenHandles();
  ASSERT_EQ(OpenPinCount(), 2);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Output(1)}, 128, 3), ASE_OK);
  EXPECT_EQ(device.OpenHandles(), handles);
  EXPECT_EQ(OpenPinCount(), 2);
  // The info asks for input channel 0, which the first call activated and the second call did not,
  // so it must report inactive.
  ASIOChannelInfo info{0, ASIOFalse, ASIOFalse, 0, 0, {}};
  ASSERT_EQ(driver->getChannelInfo(&info), ASE_OK);
  EXPECT_EQ(info.isActive, ASIOFalse);
  StartAndPrime(driver.Get());
  AdvanceOnePacket(128);
  EXPECT_EQ(driver->stop(), ASE_OK);
  // Only the second call's 128-frame buffers are used: one packet is 128 × 6 bytes.
  EXPECT_EQ(device.RenderedBytes().size(), 128u * 6u);
  EXPECT_EQ(driver->disposeBuffers(), ASE_OK);
  EXPECT_EQ(OpenPinCount(), 0);
}

// Disposes the buffers while the host is blocked inside switch 3 with the next packet already
// complete, and bounds how many switches can still reach the host.
TEST_F(DriverTest, DisposeWhileRunningReachesTheHostAtMostOnceMore) {
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Input(0), Output(0)}, 64, 3), ASE_OK);
  // Both events are manual-reset, so a single SetEvent releases every waiter and stays set.
  HANDLE entered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> disposing{false};
  std::atomic<bool> disposed{false};
  std::atomic<int> switchesWhileDisposing{0};
  std::atomic<int> switchesAfterDispose{0};
  host.onSwitch = [&](int number) {
    if (disposing.load()) ++switchesWhileDisposing;
    if (disposed.load()) ++switchesAfterDispose;
    // Switch 3 is the first steady switch; it signals that it has entered the host and then blocks
    // until released, bounded by kSafetyMs.
    if (number == 3) {
      SetEvent(entered);
      WaitForSingleObject(release, kSafetyMs);
    }
  };
  StartAndPrime(driver.Get());
  device.AdvanceFrames(64);
  ASSERT_EQ(WaitForSingleObject(entered, kSafetyMs), WAIT_OBJECT_0);
  // A switch is in the host and the next packet pair is already complete.
  device.AdvanceFrames(64);
  disposing.store(true);
  // The release comes from another thread, so the blocked switch may return before or while
  // disposeBuffers runs; the bounds below must hold in either order.
  std::thread unblock([&] { SetEvent(release); });
  EXPECT_EQ(driver->disposeBuffers(), ASE_OK);
  disposed.store(true);
  unblock.join();
  // Advancing after the dispose must not produce another switch.
  device.AdvanceFrames(64);
  // The blocked switch was entered before; at most one more can have passed its checks.
  EXPECT_LE(switchesWhileDisposing.load(), 1);
  EXPECT_EQ(switchesAfterDispose.load(), 0);
  // At most three priming switches, the blocked one and one more.
  EXPECT_LE(host.SwitchCount(), 5);
  EXPECT_EQ(OpenPinCount(), 0);
  // With the buffers gone, start has nothing to stream and reports ASE_NotPresent.
  EXPECT_EQ(driver->start(), ASE_NotPresent);
  CloseHandle(entered);
  CloseHandle(release);
}

struct InsideStopCase {
  const char* name;
  int switchNumber;  // the switch whose host code calls stop
};

class StopInsideSwitchTest : public DriverTest,
                             public ::testing::WithParamInterface<InsideStopCase> {};

// The host calls stop from inside the switch given by the case; the stream thread must end, no
// further switch may come, and a later start from the test thread must prime again.
TEST_P(StopInsideSwitchTest, StopFromTheHostsSwitchEndsStreaming) {
  const int stopAt = GetParam().switchNumber;
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Input(0), Output(0)}, 64, 3), ASE_OK);
  // Starts as an error code so that a stop never called inside a switch fails the check.
  std::atomic<ASIOError> insideResult{ASE_HWMalfunction};
  IASIO* asio = driver.Get();
  host.onSwitch = [&](int number) {
    if (number == stopAt) insideResult.store(asio->stop());
  };
  ASSERT_EQ(driver->start(), ASE_OK);
  // For a steady switch, the priming switches must have arrived and the pins must be running
  // before packets are advanced up to the stopping switch, e.g. two packets for switch 4.
  if (stopAt >= 3) {
    ASSERT_TRUE(host.WaitForSwitches(3));
    ASSERT_TRUE(WaitForPinsRunning(device));
    for (int n = 3; n <= stopAt; ++n) AdvanceOnePacket(64);
  }
  ASSERT_TRUE(driver.Object().WaitForStreamThreadEnd(kSafetyMs));
  EXPECT_EQ(insideResult.load(), ASE_OK);
  // Switches are numbered from 0, so the stopping switch is the last one, and switch stopAt gives
  // stopAt + 1 switches.
  EXPECT_EQ(host.SwitchCount(), stopAt + 1);
  // Three more packets of clock time add no switches after the inner stop.
  device.AdvanceFrames(64 * 3);
  EXPECT_EQ(host.SwitchCount(), stopAt + 1);
  for (const auto& pin : device.PinInstances()) EXPECT_NE(pin.state, KSSTATE_RUN);
  // A second stop from outside still succeeds after the inner one.
  EXPECT_EQ(driver->stop(), ASE_OK);

  // Streaming starts again from the host's thread.
  host.onSwitch = nullptr;
  // The restart adds three priming switches to the stopAt + 1 already recorded.
  StartAndPrime(driver.Get(), stopAt + 1);
  EXPECT_EQ(driver->stop(), ASE_OK);
  EXPECT_EQ(host.SwitchCount(), stopAt + 4);
}

INSTANTIATE_TEST_SUITE_P(Switches, StopInsideSwitchTest,
                         ::testing::Values(InsideStopCase{"FirstPriming", 0},
                                           InsideStopCase{"LastPriming", 2},
                                           InsideStopCase{"Steady", 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// One write-stream request a few requests ahead is made to fail; the host receives three priming
// switches and one steady switch, after which the thread ends with a reset request as its last
// message.
TEST_F(DriverTest, FailedStreamRequestEndsTheThreadWithAResetRequest) {
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  ASSERT_EQ(host.CreateBuffers(driver.Get(), {Output(0)}, 64, 3), ASE_OK);
  device.FailRequest(RequestKind::WriteStream, device.RequestCount(RequestKind::WriteStream) + 4,
                     ERROR_GEN_FAILURE);
  StartAndPrime(driver.Get());
  device.AdvanceFrames(64);
  ASSERT_TRUE(driver.Object().WaitForStreamThreadEnd(kSafetyMs));
  EXPECT_EQ(host.SwitchCount(), 4);
  const auto messages = host.Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().selector, kAsioResetRequest);
  EXPECT_EQ(driver->stop(), ASE_OK);
}

// Each case breaks the pins of one direction: pins flowing out of the filter are the capture side,
// pins flowing in are the render side.
struct PinFailureCase {
  const char* name;
  KSPIN_DATAFLOW brokenFlow;  // pins of this direction refuse to be created
  const char* error;
};

// The fixture is a plain parameterized test, so each case builds its own simulated system with the
// broken pin description before the driver opens it.
class PinFailureTest : public ::testing::TestWithParam<PinFailureCase> {};

TEST_P(PinFailureTest, PinThatCannotBeCreatedFailsCreateBuffers) {
  const PinFailureCase& c = GetParam();
  SimKsSystem device;
  auto description = SimKsSystem::Tx880(Tx880DevicePath());
  for (sim::SimPin& pin : description.pins) {
    if (pin.dataFlow == c.brokenFlow) pin.createError = ERROR_GEN_FAILURE;
  }
  device.AddFilter(description);
  TestHost host;
  DriverRef driver;
  ASSERT_EQ(driver->init(nullptr), ASIOTrue);
  // Records the filter handles opened by init, so the check below shows that a failed
  // CreateBuffers leaves no pin handle open.
  const int filterHandles = device.OpenHandles();
  EXPECT_EQ(host.CreateBuffers(driver.Get(), {Input(0), Output(0)}, 64, 3), ASE_NotPresent);
  EXPECT_EQ(ErrorText(driver.Get()), c.error);
  EXPECT_EQ(device.OpenHandles(), filterHandles);
  // The failed CreateBuffers leaves nothing to stream, so start reports ASE_NotPresent.
  EXPECT_EQ(driver->start(), ASE_NotPresent);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, PinFailureTest,
    ::testing::Values(PinFailureCase{"Capture", KSPIN_DATAFLOW_OUT,
                                     "ASIO driver WDM input device open failed"},
                      PinFailureCase{"Render", KSPIN_DATAFLOW_IN,
                                     "ASIO driver WDM output device open failed"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tx880::asio::test
