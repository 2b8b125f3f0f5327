// The test host's session against a scripted driver that switches synchronously inside start()
// and renders the host's output halves like a device would, so every verdict can be provoked.
// Runs last no time beyond start(): the switches made there are the stream still running when
// the run time is up.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KsAsioDriver/driver/asio_abi.h"
#include "host_check.h"
#include "host_pattern.h"
#include "host_report.h"
#include "host_session.h"

namespace tx880::asio_host {
namespace {

// Switches before this many carry silent input; ShortRun passes the same count to the session as
// primingSwitches.
constexpr int kPriming = 3;
constexpr double kShortRun = 0.0;

std::int32_t TestSignal(std::uint64_t frame, unsigned channel) {
  // The pattern is cut to 24 bits and placed in the top of the 32-bit word: frame 0 gives 0x700 on
  // channel 0 and 0x100800 on channel 1.
  return static_cast<std::int32_t>(((frame * 3 + channel * 0x1001 + 7) & 0xFFFFFF) << 8);
}

// An IASIO double. The public fields in the first block script its behaviour and those in the
// second record what the host did. Every audio callback happens synchronously inside start() or
// disposeBuffers().
class ScriptedDriver final : public IASIO {
 public:
  // How the driver behaves.
  ASIOBool initResult = ASIOTrue;
  ASIOError createResult = ASE_OK;
  std::string errorText;
  long sampleType = ASIOSTInt24LSB;
  long preferredSize = 64;
  int switchesOnStart = 12;
  bool swapRenderedChannels = false;
  std::uint64_t inputFrameShift = 0;
  int repeatHalfAt = -1;      // this switch gets the previous switch's half again
  int renderedSwitches = -1;  // only so many switches reach the "device" (-1: all)
  bool requestReset = false;
  int badHalfAt = -1;         // this switch gets a half that does not exist
  int sleepBeforeSwitch = -1; // this switch comes late (after sleepMs)
  DWORD sleepMs = 0;
  bool switchOnDispose = false;  // a switch after stop returned, from disposeBuffers
  HANDLE blockStop = nullptr;    // stop waits for this event

  // What the host did.
  std::vector<ASIOBufferInfo> created;
  long createdSize = 0;
  int releases = 0;
  bool disposed = false;
  bool stopped = false;
  std::vector<std::uint8_t> rendered;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  // AddRef reports a fixed count and Release counts its calls, so tests can check that the session
  // releases the driver exactly once.
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(++releases); }

  ASIOBool init(void*) override { return initResult; }
  void getDriverName(char* name) override { std::strcpy(name, "Scripted"); }
  long getDriverVersion() override { return 7; }
  // Copies errorText into the host's buffer; the failure tests look for it in the step's message.
  void getErrorMessage(char* text) override { std::strcpy(text, errorText.c_str()); }
  ASIOError start() override {
    if (requestReset) callbacks_->asioMessage(kAsioResetRequest, 0, nullptr, nullptr);
    long half = 0;
    for (int k = 0; k < switchesOnStart; ++k) {
      // Flipping here undoes the flip at the end of the previous turn. With repeatHalfAt 6,
      // switches 5 and 6 both use half 1, and the halves alternate again from there.
      if (k == repeatHalfAt) half = 1 - half;
      if (k == sleepBeforeSwitch) Sleep(sleepMs);
      FillInputs(k, half);
      // A bad index reaches only the host; inputs and rendering still use the real half.
      callbacks_->bufferSwitch(k == badHalfAt ? 2 : half, ASIOTrue);
      // Past renderedSwitches the host still gets switches, but its output stops arriving in
      // rendered.
      if (renderedSwitches < 0 || k < renderedSwitches) Render(half);
      half = 1 - half;
    }
    return ASE_OK;
  }
  ASIOError stop() override {
    // Blocks until the test sets the event, which the hang case does from onHang.
    if (blockStop != nullptr) WaitForSingleObject(blockStop, INFINITE);
    stopped = true;
    return ASE_OK;
  }
  ASIOError getChannels(long* inputs, long* outputs) override {
    *inputs = 2;
    *outputs = 2;
    return ASE_OK;
  }
  // Optional queries answer ASE_NotPresent, and the runs succeed without them.
  ASIOError getLatencies(long*, long*) override { return ASE_NotPresent; }
  ASIOError getBufferSize(long* minSize, long* maxSize, long* preferred, long* granularity) override {
    *minSize = 16;
    *maxSize = 4096;
    *preferred = preferredSize;
    *granularity = -1;
    return ASE_OK;
  }
  ASIOError canSampleRate(ASIOSampleRate) override { return ASE_OK; }
  ASIOError getSampleRate(ASIOSampleRate* rate) override {
    *rate = 48000.0;
    return ASE_OK;
  }
  ASIOError setSampleRate(ASIOSampleRate) override { return ASE_OK; }
  ASIOError getClockSources(ASIOClockSource*, long*) override { return ASE_NotPresent; }
  ASIOError setClockSource(long) override { return ASE_NotPresent; }
  ASIOError getSamplePosition(ASIOSamples*, ASIOTimeStamp*) override { return ASE_NotPresent; }
  ASIOError getChannelInfo(ASIOChannelInfo* info) override {
    info->type = sampleType;
    return ASE_OK;
  }
  ASIOError createBuffers(ASIOBufferInfo* infos, long count, long size, ASIOCallbacks* callbacks) override {
    if (createResult != ASE_OK) return createResult;
    createdSize = size;
    callbacks_ = callbacks;
    // Two bytes for Int16LSB and three for every other type. Each channel gets one block holding
    // both halves, so at size 64 with three bytes the block is 384 bytes and half 1 starts at 192.
    bytes_ = sampleType == ASIOSTInt16LSB ? 2 : 3;
    memory_.assign(static_cast<std::size_t>(count), std::vector<std::uint8_t>(2 * size * bytes_));
    for (long k = 0; k < count; ++k) {
      infos[k].buffers[0] = memory_[k].data();
      infos[k].buffers[1] = memory_[k].data() + size * bytes_;
      created.push_back(infos[k]);
    }
    return ASE_OK;
  }
  ASIOError disposeBuffers() override {
    // The switch sent here is the one the report counts as arriving after stop returned.
    if (switchOnDispose) callbacks_->bufferSwitch(0, ASIOTrue);
    disposed = true;
    return ASE_OK;
  }
  ASIOError controlPanel() override { return ASE_NotPresent; }
  ASIOError future(long, void*) override { return ASE_NotPresent; }
  ASIOError outputReady() override { return ASE_NotPresent; }

 private:
  void FillInputs(int switchNumber, long half) {
    for (std::size_t k = 0; k < created.size(); ++k) {
      if (!created[k].isInput) continue;
      auto* target = static_cast<std::uint8_t*>(created[k].buffers[half]);
      for (long n = 0; n < createdSize; ++n) {
        std::uint32_t value = 0;
        // Priming switches are filled with zeros. Frames count from the first switch after
        // priming, so switch 3 sample 0 is frame 0, and inputFrameShift moves the pattern by whole
        // frames.
        if (switchNumber >= kPriming) {
          const std::uint64_t frame = static_cast<std::uint64_t>(switchNumber - kPriming) * createdSize + n;
          value = TopBytes(TestSignal(frame + inputFrameShift, static_cast<unsigned>(created[k].channelNum)), bytes_);
        }
        StoreSample(target + n * bytes_, value, bytes_);
      }
    }
  }
  void Render(long half) {
    for (long n = 0; n < createdSize; ++n) {
      for (long channel = 0; channel < 2; ++channel) {
        // Frames are appended interleaved, two channels each, read from the output buffer with
        // that channel number. Swapping reads channel 1 into slot 0 and channel 0 into slot 1, and
        // a channel without an output buffer renders 0.
        const long source = swapRenderedChannels ? 1 - channel : channel;
        std::uint32_t value = 0;
        for (const ASIOBufferInfo& info : created) {
          if (!info.isInput && info.channelNum == source) {
            value = LoadSample(static_cast<const std::uint8_t*>(info.buffers[half]) + n * bytes_, bytes_);
          }
        }
        const std::size_t at = rendered.size();
        rendered.resize(at + bytes_);
        StoreSample(rendered.data() + at, value, bytes_);
      }
    }
  }

  ASIOCallbacks* callbacks_ = nullptr;
  int bytes_ = 3;
  std::vector<std::vector<std::uint8_t>> memory_;
};

// A run of zero seconds with the same priming count the driver scripts.
SessionConfig ShortRun() {
  SessionConfig config;
  config.seconds = kShortRun;
  config.primingSwitches = kPriming;
  return config;
}

SessionReport RunOn(ScriptedDriver& driver, const SessionConfig& config = ShortRun()) {
  // The check reads driver.rendered through the lambda, so it sees what the run appended.
  KnownSignalDevice check([&driver] { return driver.rendered; }, TestSignal);
  AsioSession session(&driver);
  return session.Run(config, check);
}

// Returns the message of the StepFailure the run throws, or "no failure". The unchecked device
// leaves the audio unjudged, so only a failing step can show up.
std::string FailureOf(ScriptedDriver& driver) {
  UncheckedDevice check;
  try {
    AsioSession session(&driver);
    session.Run(ShortRun(), check);
  } catch (const StepFailure& failure) {
    return failure.what();
  }
  return "no failure";
}

TEST(AsioHostSession, AFaithfulDriverIsJudgedIntactBothWays) {
  ScriptedDriver driver;
  const SessionReport report = RunOn(driver);
  EXPECT_EQ(report.driverName, "Scripted");
  EXPECT_EQ(report.driverVersion, 7);
  // All twelve switches made inside start() are counted.
  EXPECT_EQ(report.switches, 12);
  EXPECT_EQ(report.halfErrors, 0);
  EXPECT_EQ(report.output.verdict, Verdict::Intact) << report.output.detail;
  EXPECT_EQ(report.input.verdict, Verdict::Intact) << report.input.detail;
  EXPECT_TRUE(driver.stopped);
  EXPECT_TRUE(driver.disposed);
  const std::string text = FormatReport(report);
  EXPECT_NE(text.find("output reached the device intact: yes"), std::string::npos) << text;
  EXPECT_NE(text.find("input reached the host intact: yes"), std::string::npos) << text;
}

TEST(AsioHostSession, BuffersAreAskedInputsFirstAtThePreferredSize) {
  ScriptedDriver driver;
  SessionConfig config = ShortRun();
  config.inputs = {1};
  config.outputs = {0, 1};
  RunOn(driver, config);
  // One input and two outputs, the input first.
  ASSERT_EQ(driver.created.size(), 3u);
  EXPECT_EQ(driver.created[0].isInput, ASIOTrue);
  EXPECT_EQ(driver.created[0].channelNum, 1);
  EXPECT_EQ(driver.created[1].isInput, ASIOFalse);
  EXPECT_EQ(driver.created[1].channelNum, 0);
  EXPECT_EQ(driver.created[2].channelNum, 1);
  EXPECT_EQ(driver.createdSize, 64);
}

TEST(AsioHostSession, AChosenBufferSizeIsPassedOn) {
  ScriptedDriver driver;
  SessionConfig config = ShortRun();
  config.bufferSize = 100;
  const SessionReport report = RunOn(driver, config);
  EXPECT_EQ(driver.createdSize, 100);
  EXPECT_EQ(report.bufferSize, 100);
  EXPECT_EQ(report.output.verdict, Verdict::Intact) << report.output.detail;
}

TEST(AsioHostSession, SixteenBitChannelsAreCheckedInTheirWidth) {
  ScriptedDriver driver;
  driver.sampleType = ASIOSTInt16LSB;
  const SessionReport report = RunOn(driver);
  EXPECT_EQ(report.output.verdict, Verdict::Intact) << report.output.detail;
  EXPECT_EQ(report.input.verdict, Verdict::Intact) << report.input.detail;
  // 12 switches × 64 frames × 2 channels × 2 bytes = 3072 bytes, priming switches included.
  EXPECT_EQ(driver.rendered.size(), 12u * 64 * 2 * 2);
}

TEST(AsioHostSession, SwappedOutputChannelsAreDamage) {
  ScriptedDriver driver;
  driver.swapRenderedChannels = true;
  const SessionReport report = RunOn(driver);
  EXPECT_EQ(report.output.verdict, Verdict::Damaged);
  EXPECT_EQ(report.input.verdict, Verdict::Intact);
  EXPECT_FALSE(report.Good());
}

TEST(AsioHostSession, OutputThatStopsReachingTheDeviceIsDamage) {
  ScriptedDriver driver;
  driver.switchesOnStart = 20;
  // Only the first 10 of 20 switches reach rendered, and the detail says that only part arrived.
  driver.renderedSwitches = 10;
  const SessionReport report = RunOn(driver);
  EXPECT_EQ(report.output.verdict, Verdict::Damaged);
  EXPECT_NE(report.output.detail.find("only"), std::string::npos) << report.output.detail;
}

TEST(AsioHostSession, InputOffByOneFrameIsDamage) {
  ScriptedDriver driver;
  driver.inputFrameShift = 1;
  const SessionReport report = RunOn(driver);
  EXPECT_EQ(report.input.verdict, Verdict::Damaged);
  EXPECT_EQ(report.output.verdict, Verdict::Intact);
}

TEST(AsioHostSession, ASwitchToTheWrongHalfIsCounted) {
  ScriptedDriver driver;
  driver.repeatHalfAt = 6;
  const SessionReport report = RunOn(driver);
  // Switch 6 repeats switch 5's half, and only that switch counts as an error.
  EXPECT_EQ(report.halfErrors, 1);
  EXPECT_FALSE(report.Good());
}

TEST(AsioHostSession, AResetRequestFailsTheRun) {
  ScriptedDriver driver;
  driver.requestReset = true;
  const SessionReport report = RunOn(driver);
  EXPECT_EQ(report.resetRequests, 1);
  EXPECT_FALSE(report.Good());
}

TEST(AsioHostSession, ARefusedInitNamesTheStepAndTheDriversMessage) {
  ScriptedDriver driver;
  driver.initResult = ASIOFalse;
  driver.errorText = "no device here";
  const std::string failure = FailureOf(driver);
  EXPECT_EQ(failure.rfind("init failed", 0), 0u) << failure;
  EXPECT_NE(failure.find("no device here"), std::string::npos) << failure;
  // The driver is released once even though init failed, and nothing is disposed since no buffers
  // were created.
  EXPECT_EQ(driver.releases, 1);
  EXPECT_FALSE(driver.disposed);
}

TEST(AsioHostSession, ARefusedCreateBuffersNamesTheStep) {
  ScriptedDriver driver;
  driver.createResult = ASE_NotPresent;
  driver.errorText = "pin open failed";
  const std::string failure = FailureOf(driver);
  EXPECT_EQ(failure.rfind("createBuffers failed", 0), 0u) << failure;
  EXPECT_NE(failure.find("pin open failed"), std::string::npos) << failure;
  EXPECT_EQ(driver.releases, 1);
}

TEST(AsioHostSession, SampleTypesTheHostCannotCheckAreRefused) {
  ScriptedDriver driver;
  driver.sampleType = ASIOSTFloat32LSB;
  const std::string failure = FailureOf(driver);
  EXPECT_NE(failure.find("getChannelInfo"), std::string::npos) << failure;
  // The sample type is refused before createBuffers, so no buffers were asked for.
  EXPECT_TRUE(driver.created.empty());
}

TEST(AsioHostSession, ARealDeviceIsNotChecked) {
  ScriptedDriver driver;
  UncheckedDevice check;
  AsioSession session(&driver);
  const SessionReport report = session.Run(ShortRun(), check);
  EXPECT_EQ(report.output.verdict, Verdict::NotChecked);
  EXPECT_EQ(report.input.verdict, Verdict::NotChecked);
  EXPECT_NE(FormatReport(report).find("input reached the host intact: not checked"), std::string::npos);
}

// Late switches are timing, which depends on the machine's load: the run still succeeds.
TEST(AsioHostSession, MissedPeriodsAreFiguresNotFaults) {
  ScriptedDriver driver;
  // At 64 frames and 48000 Hz a period is about 1.33 ms, so 40 ms of sleep spans many periods; the
  // check below asks only for a gap of 30 ms.
  driver.sleepBeforeSwitch = 6;  // after priming; far beyond the two periods of slack
  driver.sleepMs = 40;
  const SessionReport report = RunOn(driver);
  EXPECT_GT(report.missedPeriods, 0);
  EXPECT_GE(report.longestGapMs, 30.0);
  EXPECT_TRUE(report.Faults().empty());
  const std::string text = FormatReport(report);
  EXPECT_NE(text.find("missed periods: " + std::to_string(report.missedPeriods) + " (timing, not judged)"),
            std::string::npos) << text;
  EXPECT_NE(text.find("result: ok\n"), std::string::npos) << text;
}

// Faults beyond damaged audio, each with its report line and its name in the result.
TEST(AsioHostSession, FaultsFailTheRunWithTheirReportLine) {
  struct Case {
    const char* name;
    std::function<void(ScriptedDriver&, SessionConfig&)> arrange;
    const char* line;   // in the report
    const char* fault;  // in the result line
  };
  // A manual-reset event that starts unset and is closed by the unique_ptr when the test ends.
  const std::unique_ptr<void, decltype(&CloseHandle)> event(
      CreateEventW(nullptr, TRUE, FALSE, nullptr), &CloseHandle);
  ASSERT_NE(event.get(), nullptr);
  const HANDLE release = event.get();
  std::vector<std::string> hungSteps;
  const Case cases[] = {
      {"a switch to a half that does not exist",
       [](ScriptedDriver& d, SessionConfig&) { d.badHalfAt = 5; },
       "switches to the wrong half: 1", "switches to the wrong half"},
      {"a switch after stop returned",
       [](ScriptedDriver& d, SessionConfig&) { d.switchOnDispose = true; },
       "switches after stop returned: 1", "switches after stop"},
      {"a stream that never switches",
       [](ScriptedDriver& d, SessionConfig& c) {
         // No switch at all arrives within the 0.05 s hang limit.
         d.switchesOnStart = 0;
         c.hangSeconds = 0.05;
       },
       "hang: no buffer switch within", "hang"},
      {"a stop that does not return",
       [&](ScriptedDriver& d, SessionConfig& c) {
         d.blockStop = release;
         c.hangSeconds = 0.05;
         // What a host does on a hang; here the call is let go afterwards.
         c.onHang = [&](const std::string& step) {
           hungSteps.push_back(step);
           if (step == "stop") SetEvent(release);
         };
       },
       "hang: ", "hang"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ScriptedDriver driver;
    SessionConfig config = ShortRun();
    test.arrange(driver, config);
    const SessionReport report = RunOn(driver, config);
    const std::vector<std::string> faults = report.Faults();
    EXPECT_NE(std::find(faults.begin(), faults.end(), test.fault), faults.end());
    const std::string text = FormatReport(report);
    EXPECT_NE(text.find(test.line), std::string::npos) << text;
    // The result line is taken from the last "result: " in the text.
    const std::string result = text.substr(text.rfind("result: "));
    EXPECT_EQ(result.rfind("result: FAILED (", 0), 0u) << text;
    EXPECT_NE(result.find(test.fault), std::string::npos) << text;
  }
  // The stop case must have been reported as a hang at the stop step.
  EXPECT_NE(std::find(hungSteps.begin(), hungSteps.end(), "stop"), hungSteps.end());
}

}  // namespace
}  // namespace tx880::asio_host
