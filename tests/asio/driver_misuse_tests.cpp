// One table of host misuse. Every case runs the same way and is checked the same way, besides
// the codes it expects itself:
// - no hang: the case ends within a watchdog bound, and every host call it makes through the
//   session returns within its documented wait plus a generous slack;
// - no host callback after stop (or the final Release) returned, until the next start;
// - nothing left behind: the simulated device's handles all closed and no driver object alive
//   (the driver linked here), or DllCanUnloadNow S_OK (the driver through its COM server).
// Linked cases run the simulated TX880 on the manual clock; the COM server's own simulated
// TX880 runs in real time, so those cases only wait for switches to have happened.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "KsAsioDriver/driver/asio_abi.h"
#include "KsAsioDriver/driver/driver_ids.h"
#include "KsAsioDriver/driver/ks_asio_driver.h"
#include "KsAsioDriver/sim/sim_ks_device.h"
#include "driver_fixture.h"
#include "driver_test_host.h"
#include "panel_window.h"
#include "sim_com_server.h"

namespace tx880::asio::test {
namespace {

using sim::RequestKind;
using sim::SimKsSystem;

// The longest wait a host call documents: stop's wait for the thread, then for a terminated
// thread to be gone. A call that takes longer than this and the slack has hung.
constexpr DWORD kLongestCallMs = kStreamWaitMs + kTerminationWaitMs;
constexpr DWORD kNoHangSlackMs = 10000;
constexpr DWORD kCaseWatchdogMs = 120000;

enum class Origin { Linked, Com };

// A driver as one host holds it, with the checks every case shares.
class Session {
 public:
  Session(Origin origin, bool renderMissing, const DriverSettings& settings) : origin_(origin) {
    host.onSwitch = [this](int number) {
      if (quiet_.load()) ++lateSwitches_;
      if (onSwitch) onSwitch(number);
    };
    if (origin == Origin::Linked) {
      device_.emplace();
      device_->SetClock(sim::Clock::Manual);
      auto description = SimKsSystem::Tx880(Tx880DevicePath());
      if (renderMissing) description.renderAlias = sim::AliasState::Missing;
      device_->AddFilter(description);
      objectsBefore_ = CBaseObject::ActiveObjects();
      object_ = new KsAsioDriver(nullptr, settings);
      object_->NonDelegatingQueryInterface(kDriverClassId, reinterpret_cast<void**>(&driver_));
    } else {
      dll_ = std::make_unique<SimComServer>();
      IClassFactory* factory = nullptr;
      if (SUCCEEDED(dll_->GetClassObject(kDriverClassId, IID_IClassFactory,
                                         reinterpret_cast<void**>(&factory)))) {
        factory->CreateInstance(nullptr, kDriverClassId, reinterpret_cast<void**>(&driver_));
        factory->Release();
      }
    }
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool Ready() const { return driver_ != nullptr; }
  IASIO* operator->() const { return driver_; }
  IASIO* Get() const { return driver_; }
  Origin GetOrigin() const { return origin_; }
  SimKsSystem& Device() { return *device_; }
  KsAsioDriver& Object() { return *object_; }
  const SimComServer& Dll() const { return *dll_; }

  // Host calls whose return is followed by the shared checks.
  ASIOError Start() {
    quiet_ = false;
    return Timed("start", [&] { return driver_->start(); });
  }
  ASIOError Stop() {
    const ASIOError result = Timed("stop", [&] { return driver_->stop(); });
    quiet_ = true;
    return result;
  }
  ASIOError Dispose() {
    const ASIOError result = Timed("disposeBuffers", [&] { return driver_->disposeBuffers(); });
    quiet_ = true;
    return result;
  }
  // The host's final release; nothing may reach the host after it.
  void Release() {
    if (driver_ == nullptr) return;
    Timed("Release", [&] { return static_cast<long>(driver_->Release()); });
    driver_ = nullptr;
    quiet_ = true;
  }
  // A stop made on another thread: no callback may follow it either.
  void Quiet() { quiet_ = true; }

  ASIOError CreateBuffers(long frames = 64) {
    return host.CreateBuffers(driver_, {Input(0), Output(0)}, frames, 3);
  }
  // init and createBuffers with an input and an output, as most hosts begin.
  bool Prepare(long frames = 64) {
    return driver_->init(nullptr) == ASIOTrue && CreateBuffers(frames) == ASE_OK;
  }
  // The first n switches have happened: on the manual clock after priming and as many packet
  // periods as it takes; in real time by waiting.
  void StreamUntil(int switches, long frames = 64) {
    if (origin_ == Origin::Linked) {
      ASSERT_TRUE(host.WaitForSwitches(std::min(switches, 3)));
      ASSERT_TRUE(WaitForPinsRunning(*device_));
      while (host.SwitchCount() < switches) {
        const int before = host.SwitchCount();
        device_->AdvanceFrames(static_cast<std::uint64_t>(frames));
        ASSERT_TRUE(host.WaitForSwitches(before + 1));
      }
    } else {
      ASSERT_TRUE(host.WaitForSwitches(switches));
    }
  }
  int PinsOpen() const {
    int open = 0;
    for (const auto& pin : device_->PinInstances()) open += pin.open ? 1 : 0;
    return open;
  }

  // The shared checks, after the host's final release.
  void Finish() {
    Release();
    onSwitch = nullptr;
    if (origin_ == Origin::Linked) {
      device_->AdvanceFrames(6 * 2048);  // a device that goes on reaches nobody
      EXPECT_EQ(device_->OpenHandles(), 0);
      EXPECT_EQ(CBaseObject::ActiveObjects(), objectsBefore_);
    } else {
      EXPECT_EQ(dll_->Call("DllCanUnloadNow"), S_OK);
    }
    EXPECT_EQ(lateSwitches_.load(), 0) << "switches after stop or release returned";
  }

  TestHost host;
  std::function<void(int)> onSwitch;  // the case's host code inside a switch

 private:
  template <typename Call>
  long Timed(const char* what, Call call) {
    const ULONGLONG begun = GetTickCount64();
    const long result = call();
    EXPECT_LE(GetTickCount64() - begun, ULONGLONG{kLongestCallMs + kNoHangSlackMs}) << what;
    return result;
  }

  Origin origin_;
  std::optional<SimKsSystem> device_;
  std::unique_ptr<SimComServer> dll_;
  KsAsioDriver* object_ = nullptr;
  IASIO* driver_ = nullptr;
  LONG objectsBefore_ = 0;
  std::atomic<bool> quiet_{false};
  std::atomic<int> lateSwitches_{0};
};

// --- the cases --------------------------------------------------------------------------------

void FinalReleaseWhileStreaming(Session& s) {
  ASSERT_TRUE(s.Prepare(512));
  ASSERT_EQ(s.Start(), ASE_OK);
  s.StreamUntil(5, 512);
  s.Release();  // no stop, no disposeBuffers
}

// The calls a host makes after init, without a device to make them on.
void CallsWithoutADevice(Session& s) {
  EXPECT_EQ(s.CreateBuffers(), ASE_NotPresent);
  EXPECT_EQ(ErrorText(s.Get()), kErrorInputPin);
  EXPECT_EQ(s.Start(), ASE_NotPresent);
  EXPECT_EQ(s.Stop(), ASE_OK);
  EXPECT_EQ(s.Dispose(), ASE_OK);
}

void FailedInitThenCalls(Session& s) {
  EXPECT_EQ(s->init(nullptr), ASIOFalse);
  EXPECT_EQ(ErrorText(s.Get()), kErrorOpenOutput);
  CallsWithoutADevice(s);
}

void StopAndDisposeTwiceAndEarly(Session& s) {
  ASSERT_EQ(s->init(nullptr), ASIOTrue);
  EXPECT_EQ(s.Dispose(), ASE_OK);  // before createBuffers
  EXPECT_EQ(s.Stop(), ASE_OK);     // before start
  ASSERT_EQ(s.CreateBuffers(), ASE_OK);
  ASSERT_EQ(s.Start(), ASE_OK);
  s.StreamUntil(4);
  EXPECT_EQ(s.Stop(), ASE_OK);
  EXPECT_EQ(s.Stop(), ASE_OK);
  EXPECT_EQ(s.Dispose(), ASE_OK);
  EXPECT_EQ(s.Dispose(), ASE_OK);
  EXPECT_EQ(s.Start(), ASE_NotPresent);
  EXPECT_EQ(s.PinsOpen(), 0);
}

// Waits for real: the switch outlasts stop's 1000 ms bound.
void SwitchBlockedDuringStop(Session& s) {
  ASSERT_TRUE(s.Prepare());
  auto entered = std::make_shared<ManualEvent>();
  auto never = std::make_shared<ManualEvent>();
  s.onSwitch = [entered, never](int number) {
    if (number != 3) return;
    entered->Set();
    never->Wait(3 * kStreamWaitMs + kSafetyMs);
  };
  ASSERT_EQ(s.Start(), ASE_OK);
  s.StreamUntil(3);
  s.Device().AdvanceFrames(64);
  ASSERT_TRUE(entered->Wait());
  EXPECT_EQ(s.Stop(), ASE_InvalidMode);
  EXPECT_EQ(s.Dispose(), ASE_OK);
  EXPECT_EQ(s.Start(), ASE_NotPresent);
  EXPECT_EQ(s.PinsOpen(), 0);
}

void DeviceRefusesToStop(Session& s) {
  ASSERT_TRUE(s.Prepare());
  ASSERT_EQ(s.Start(), ASE_OK);
  s.StreamUntil(4);
  s.Device().FailRequest(RequestKind::ConnectionState, 0, ERROR_DEVICE_NOT_CONNECTED);
  EXPECT_EQ(s.Stop(), ASE_NotPresent);
  s.Device().AdvanceFrames(3 * 64);  // the device still runs its packets
  EXPECT_EQ(s.Dispose(), ASE_NotPresent);
  // The final release closes the pins the device would not stop.
}

// The host's own thread asks for the position while a third thread stops during priming.
void StopFromAThirdThreadDuringPriming(Session& s) {
  ASSERT_TRUE(s.Prepare());
  auto priming = std::make_shared<ManualEvent>();
  s.onSwitch = [priming](int number) {
    if (number == 1) priming->Set();
  };
  std::atomic<bool> stopped{false};
  std::atomic<ASIOError> result{ASE_HWMalfunction};
  ASSERT_EQ(s.Start(), ASE_OK);
  std::thread third([&] {
    priming->Wait();
    result = s->stop();
    s.Quiet();
    stopped = true;
  });
  unsigned long last = 0;
  bool forward = true;
  ASIOError asked = ASE_OK;
  while (!stopped.load()) {
    ASIOSamples position{};
    ASIOTimeStamp stamp{};
    asked = asked == ASE_OK ? s->getSamplePosition(&position, &stamp) : asked;
    forward = forward && position.hi == 0 && position.lo >= last;
    last = position.lo;
    Sleep(0);
  }
  third.join();
  EXPECT_EQ(result.load(), ASE_OK);
  EXPECT_EQ(asked, ASE_OK);
  EXPECT_TRUE(forward);
  EXPECT_LE(last, 3u * 64u);  // never past priming: the device did not run
  for (const auto& pin : s.Device().PinInstances()) EXPECT_NE(pin.state, KSSTATE_RUN);
}

void SamplePositionInsideASwitch(Session& s) {
  ASSERT_TRUE(s.Prepare());
  constexpr int kSwitches = 6;
  auto results = std::make_shared<std::vector<ASIOError>>(kSwitches, ASE_HWMalfunction);
  auto positions = std::make_shared<std::vector<unsigned long>>(kSwitches, 0);
  IASIO* driver = s.Get();
  s.onSwitch = [=](int number) {
    if (number >= kSwitches) return;
    ASIOSamples position{};
    ASIOTimeStamp stamp{};
    (*results)[number] = driver->getSamplePosition(&position, &stamp);
    (*positions)[number] = position.lo;
  };
  ASSERT_EQ(s.Start(), ASE_OK);
  s.StreamUntil(kSwitches);
  EXPECT_EQ(s.Stop(), ASE_OK);
  for (int n = 0; n < kSwitches; ++n) {
    EXPECT_EQ((*results)[n], ASE_OK) << n;
    EXPECT_EQ((*positions)[n], 64u * (n + 1)) << n;  // counts the half being handed over
  }
}

// Stored 48000 (the session's settings), then the host's 44100 with buffers in place.
void RateChangeAfterCreateBuffers(Session& s) {
  ASSERT_TRUE(s.Prepare());
  EXPECT_EQ(OpenPinRates(s.Device()), (std::vector<DWORD>{48000, 48000}));
  EXPECT_EQ(s->setSampleRate(44100.0), ASE_OK);
  EXPECT_EQ(s.host.SampleRateChanges(), 1);
  EXPECT_EQ(OpenPinRates(s.Device()), (std::vector<DWORD>{44100, 44100}));
  ASSERT_EQ(s.Start(), ASE_OK);
  s.StreamUntil(4);
  EXPECT_EQ(s.Stop(), ASE_OK);
  EXPECT_EQ(s.host.SampleRateChanges(), 1);
}

void CreateBuffersWithBadArguments(Session& s) {
  ASSERT_EQ(s->init(nullptr), ASIOTrue);
  ASIOBufferInfo two[2] = {Input(0), Output(0)};
  ASIOCallbacks* callbacks = s.host.Callbacks();
  struct Bad {
    const char* what;
    ASIOBufferInfo* infos;
    long channels;
    long frames;
    ASIOCallbacks* callbacks;
  };
  const Bad bad[] = {
      {"negative size", two, 2, -64, callbacks},
      {"zero size", two, 2, 0, callbacks},
      {"size above the largest offered", two, 2, 2 * kMaxBufferSize, callbacks},
      {"huge size", two, 2, LONG_MAX, callbacks},
      {"negative channel count", two, -1, 64, callbacks},
      {"channels without entries", nullptr, 2, 64, callbacks},
      {"null callbacks", two, 2, 64, nullptr},
  };
  for (const Bad& b : bad) {
    EXPECT_EQ(s->createBuffers(b.infos, b.channels, b.frames, b.callbacks), ASE_InvalidParameter)
        << b.what;
    EXPECT_EQ(s.Start(), ASE_NotPresent) << b.what;
    EXPECT_EQ(s.PinsOpen(), 0) << b.what;
  }
  // No channels at all is a stream without host buffers.
  EXPECT_EQ(s.host.CreateBuffers(s.Get(), {}, 64, 3), ASE_OK);
  ASSERT_EQ(s.Start(), ASE_OK);
  s.StreamUntil(4);
  EXPECT_EQ(s.Stop(), ASE_OK);
  EXPECT_EQ(s.Dispose(), ASE_OK);
}

void ControlPanelInsideASwitch(Session& s) {
  ASSERT_TRUE(s.Prepare());
  auto panel = std::make_shared<std::atomic<ASIOError>>(ASE_OK);
  IASIO* driver = s.Get();
  s.onSwitch = [=](int number) {
    if (number == 3) *panel = driver->controlPanel();
  };
  ASSERT_EQ(s.Start(), ASE_OK);
  s.StreamUntil(5);
  EXPECT_EQ(s.Stop(), ASE_OK);
  EXPECT_EQ(panel->load(), ASE_InvalidMode);
}

// The panel runs on a thread of the host's; the host lets go of the driver meanwhile.
void ReleaseWhileThePanelIsOpen(Session& s) {
  ASSERT_TRUE(s.Prepare());
  ASSERT_EQ(s.Start(), ASE_OK);
  s.StreamUntil(4);
  std::atomic<ASIOError> result{ASE_NotPresent};
  IASIO* driver = s.Get();
  std::thread panelThread([&] { result = driver->controlPanel(); });
  const HWND panel = WaitForPanel();
  s.Release();
  if (panel != nullptr) SendMessageW(GetDlgItem(panel, IDCANCEL), BM_CLICK, 0, 0);
  panelThread.join();
  EXPECT_NE(panel, nullptr);
  EXPECT_EQ(result.load(), ASE_SUCCESS);
}

// Waits for real: the thread gives up on the stalled device within its 1000 ms wait bound.
void StartAfterTheStreamEndedOnItsOwn(Session& s) {
  ASSERT_TRUE(s.Prepare());
  ASSERT_EQ(s.Start(), ASE_OK);
  s.StreamUntil(4);
  s.Device().StallStreams(true);
  s.Device().AdvanceFrames(64);
  ASSERT_TRUE(s.Object().WaitForStreamThreadEnd(kSafetyMs));
  s.Device().StallStreams(false);
  EXPECT_EQ(s.Start(), ASE_OK);
  ASSERT_TRUE(s.host.WaitForSwitches(7));  // primed anew
  ASSERT_TRUE(WaitForPinsRunning(s.Device()));
  s.StreamUntil(8);
  EXPECT_EQ(s.Stop(), ASE_OK);
}

// An ASIO host that made its thread a multithreaded apartment. The class is registered as
// apartment-threaded, so COM makes the driver in an apartment of its own and must hand out a
// proxy for IASIO, which has none: creation fails cleanly and leaves nothing behind.
void CoCreateInstanceFromAMultithreadedApartment(Session& s) {
  ASSERT_EQ(s.Dll().Call("DllRegisterServer"), S_OK);
  HRESULT created = S_OK;
  void* driver = reinterpret_cast<void*>(1);
  std::thread host([&] {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return;
    created = CoCreateInstance(kDriverClassId, nullptr, CLSCTX_INPROC_SERVER, kDriverClassId,
                               &driver);
    if (SUCCEEDED(created)) static_cast<IASIO*>(driver)->Release();
    CoUninitialize();
  });
  host.join();
  EXPECT_EQ(created, E_NOINTERFACE);
  EXPECT_EQ(driver, nullptr);
  EXPECT_EQ(s.Dll().Call("DllUnregisterServer"), S_OK);
}

struct MisuseCase {
  const char* name;
  Origin origin;
  void (*run)(Session&);
  bool renderMissing = false;
  DriverSettings settings = {};
};

const MisuseCase kMisuse[] = {
    {"FinalReleaseWhileStreaming", Origin::Linked, &FinalReleaseWhileStreaming},
    {"FinalReleaseWhileStreamingThroughCom", Origin::Com, &FinalReleaseWhileStreaming},
    {"CallsWithoutInit", Origin::Linked, &CallsWithoutADevice},
    {"CallsAfterAFailedInit", Origin::Linked, &FailedInitThenCalls, true},
    {"StopAndDisposeTwiceAndBeforeTheirTime", Origin::Linked, &StopAndDisposeTwiceAndEarly},
    {"SwitchBlockedLongerThanStopWaits", Origin::Linked, &SwitchBlockedDuringStop},
    {"DeviceRefusesPauseAndStop", Origin::Linked, &DeviceRefusesToStop},
    {"StopFromAThirdThreadDuringPriming", Origin::Linked, &StopFromAThirdThreadDuringPriming},
    {"SamplePositionInsideASwitch", Origin::Linked, &SamplePositionInsideASwitch},
    {"RateChangeAfterCreateBuffers", Origin::Linked, &RateChangeAfterCreateBuffers, false,
     DriverSettings{48000, 3, 3}},
    {"CreateBuffersWithBadArguments", Origin::Linked, &CreateBuffersWithBadArguments},
    {"ControlPanelInsideASwitch", Origin::Linked, &ControlPanelInsideASwitch},
    {"ReleaseWhileThePanelIsOpen", Origin::Linked, &ReleaseWhileThePanelIsOpen},
    {"ReleaseWhileThePanelIsOpenThroughCom", Origin::Com, &ReleaseWhileThePanelIsOpen},
    {"StartAfterTheStreamEndedOnItsOwn", Origin::Linked, &StartAfterTheStreamEndedOnItsOwn},
    {"CoCreateInstanceFromAMultithreadedApartment", Origin::Com,
     &CoCreateInstanceFromAMultithreadedApartment},
};

class MisuseTest : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(MisuseTest, NoCrashNoHangNoCallbackAfterStopNothingLeft) {
  const MisuseCase& c = GetParam();
  // A hang cannot be recovered from in-process: the watchdog names the case and ends the run.
  ManualEvent done;
  std::thread watchdog([&] {
    if (done.Wait(kCaseWatchdogMs)) return;
    std::fprintf(stderr, "misuse case %s hung\n", c.name);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 4);
  });
  {
    Session session(c.origin, c.renderMissing, c.settings);
    if (session.Ready()) {
      c.run(session);
    } else {
      ADD_FAILURE() << "no driver to misuse";
    }
    session.Finish();
  }
  done.Set();
  watchdog.join();
}

INSTANTIATE_TEST_SUITE_P(Hosts, MisuseTest, ::testing::ValuesIn(kMisuse),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tx880::asio::test
