/*
 * Drives one ASIO streaming session; Run calls Prepare, Stream and Finish in that order. Prepare
 * initialises the driver, reads its channels, buffer sizes and rate, creates the double buffers
 * and sets up input stores and output targets. Stream starts the driver, waits out the run time
 * and then a hang window while pumping messages, and stops it. Finish turns the counters into the
 * report and runs the device check before disposing the buffers. The driver's callbacks carry no
 * context, so they reach the session through g_liveSession, which the constructor claims and the
 * destructor clears. Switch fills outputs with the pattern, keeps inputs and counts timing for
 * Stream and Finish to read.
 */
#include "host_session.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "host_pattern.h"

namespace tx880::asio_host {

namespace {

// This pointer is how the context-free callbacks find the one live session; it is null whenever no
// session exists.
std::atomic<AsioSession*> g_liveSession{nullptr};

LONGLONG Now() {
  LARGE_INTEGER ticks;
  QueryPerformanceCounter(&ticks);
  return ticks.QuadPart;
}

// Performance-counter ticks per millisecond. Example: a 10 MHz counter gives 10000.
double TicksPerMs() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(frequency.QuadPart) / 1000.0;
}

// A bit of a Windows host's manners: keep the thread's message queue moving while waiting.
void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

// Calls the hang handler from its own thread when the guarded call has not returned in time.
class HangWatchdog {
 public:
  // The watcher waits up to the given seconds for Finish to set done_. On timeout it sets fired_
  // and calls onHang outside the lock. onHang is held by reference, so the function it refers to
  // must outlive the watchdog.
  HangWatchdog(double seconds, std::string step, const std::function<void(const std::string&)>& onHang)
      : thread_([this, seconds, step = std::move(step), &onHang] {
          std::unique_lock lock(mutex_);
          const auto limit = std::chrono::duration<double>(seconds);
          if (returned_.wait_for(lock, limit, [this] { return done_; })) return;
          fired_ = true;
          lock.unlock();
          onHang(step);
        }) {}
  ~HangWatchdog() { Finish(); }
  HangWatchdog(const HangWatchdog&) = delete;
  HangWatchdog& operator=(const HangWatchdog&) = delete;

  // The call has returned: true when it had hung first.
  bool Finish() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    returned_.notify_all();
    // Joining makes fired_ final before it is read. A second call, such as from the destructor
    // after an explicit one, finds the thread already joined.
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable returned_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;  // last: starts once the members above exist
};

}  // namespace

// A hang takes the place of "no buffer switch", since a hang may also leave zero switches. The
// other faults each add on their own, in a fixed order.
std::vector<std::string> SessionReport::Faults() const {
  std::vector<std::string> faults;
  if (!hang.empty()) {
    faults.push_back("hang");
  } else if (switches == 0) {
    faults.push_back("no buffer switch");
  }
  if (halfErrors != 0) faults.push_back("switches to the wrong half");
  if (switchesAfterStop != 0) faults.push_back("switches after stop");
  if (resetRequests != 0) faults.push_back("reset request");
  if (output.verdict == Verdict::Damaged) faults.push_back("output damaged");
  if (input.verdict == Verdict::Damaged) faults.push_back("input damaged");
  return faults;
}

// The exchange succeeds only when no session is live. On failure the constructor releases the
// driver itself, because no destructor runs for an object whose constructor threw.
AsioSession::AsioSession(IASIO* driver) : driver_(driver) {
  AsioSession* expected = nullptr;
  if (!g_liveSession.compare_exchange_strong(expected, this)) {
    driver_->Release();
    throw std::logic_error("one ASIO session at a time");
  }
  callbacks_.bufferSwitch = &OnBufferSwitch;
  callbacks_.sampleRateDidChange = &OnSampleRateDidChange;
  callbacks_.asioMessage = &OnAsioMessage;
  callbacks_.bufferSwitchTimeInfo = &OnBufferSwitchTimeInfo;
}

// Stops and disposes only what is still running or still created, in that order, then releases the
// driver and frees the global slot.
AsioSession::~AsioSession() {
  if (running_) driver_->stop();
  if (buffersCreated_) driver_->disposeBuffers();
  driver_->Release();
  g_liveSession = nullptr;
}

// The driver's message goes into a fixed 128-byte buffer whose last byte is forced to NUL in case
// the driver filled it all. This function always throws.
void AsioSession::Fail(const std::string& step, const std::string& detail) {
  char message[128] = {};
  driver_->getErrorMessage(message);
  message[sizeof message - 1] = '\0';
  std::string text = step + " failed";
  if (!detail.empty()) text += ": " + detail;
  if (message[0] != '\0') text += std::string(" (driver: ") + message + ")";
  throw StepFailure(text);
}

void AsioSession::Check(ASIOError result, const char* step) {
  if (result != ASE_OK) Fail(step, "ASIOError " + std::to_string(result));
}

// Without a hang handler the call runs plainly. Otherwise a watchdog watches it, and if the
// handler fired and then returned, only the first hang is kept.
ASIOError AsioSession::Watched(const char* step, ASIOError (IASIO::*call)()) {
  if (!onHang_) return (driver_->*call)();
  HangWatchdog watchdog(hangSeconds_, step, onHang_);
  const ASIOError result = (driver_->*call)();
  if (watchdog.Finish() && hang_.empty()) {
    hang_ = std::string(step) + " did not return within " + SecondsText(hangSeconds_);
  }
  return result;
}

// Each requested channel must lie within the driver's count and have a sample type that
// BytesOfSampleType knows. Example: channel 4 with 4 available fails as "channel 4 of 4".
std::vector<ChannelUse> AsioSession::DescribeChannels(const std::vector<long>& channels,
                                                      bool input, long available) {
  std::vector<ChannelUse> uses;
  for (long channel : channels) {
    const char* step = input ? "getChannelInfo (input)" : "getChannelInfo (output)";
    if (channel < 0 || channel >= available) {
      Fail(step, "channel " + std::to_string(channel) + " of " + std::to_string(available));
    }
    ASIOChannelInfo info{};
    info.channel = channel;
    info.isInput = input ? ASIOTrue : ASIOFalse;
    Check(driver_->getChannelInfo(&info), step);
    const auto bytes = BytesOfSampleType(info.type);
    if (!bytes) Fail(step, "sample type " + std::to_string(info.type) + " is not 16/24-bit LSB");
    uses.push_back({channel, *bytes});
  }
  return uses;
}

void AsioSession::Prepare(const SessionConfig& config, SessionReport& report) {
  if (driver_->init(nullptr) == ASIOFalse) Fail("init");
  // The name buffer is forced to end in NUL whatever the driver wrote into it.
  char name[64] = {};
  driver_->getDriverName(name);
  name[sizeof name - 1] = '\0';
  report.driverName = name;
  report.driverVersion = driver_->getDriverVersion();

  long inputCount = 0;
  long outputCount = 0;
  Check(driver_->getChannels(&inputCount, &outputCount), "getChannels");
  long minSize = 0, maxSize = 0, preferred = 0, granularity = 0;
  Check(driver_->getBufferSize(&minSize, &maxSize, &preferred, &granularity), "getBufferSize");
  Check(driver_->getSampleRate(&report.sampleRate), "getSampleRate");
  if (report.sampleRate <= 0) Fail("getSampleRate", "no rate");

  report.inputs = DescribeChannels(config.inputs, true, inputCount);
  report.outputs = DescribeChannels(config.outputs, false, outputCount);
  // A configured size of zero or less means the driver's preferred size. Example: 256 frames at
  // 48000 Hz give a period of 1000*256/48000, about 5.333 ms.
  report.bufferSize = config.bufferSize > 0 ? config.bufferSize : preferred;
  report.periodMs = 1000.0 * report.bufferSize / report.sampleRate;

  bufferInfos_.clear();
  // Inputs go first and outputs after them, and the loop below depends on that order: entry k past
  // the inputs is outputs[k - inputs.size()].
  for (const ChannelUse& use : report.inputs) bufferInfos_.push_back({ASIOTrue, use.deviceChannel, {}});
  for (const ChannelUse& use : report.outputs) bufferInfos_.push_back({ASIOFalse, use.deviceChannel, {}});
  bufferSize_ = report.bufferSize;
  // answerTimeInfo_ is in place before createBuffers, so a time-info query made during that call
  // already gets the configured answer.
  answerTimeInfo_ = config.answerTimeInfo;
  hangSeconds_ = config.hangSeconds;
  onHang_ = config.onHang;
  Check(driver_->createBuffers(bufferInfos_.data(), static_cast<long>(bufferInfos_.size()),
                               bufferSize_, &callbacks_),
        "createBuffers");
  // Set right after success, so the destructor disposes the buffers if any later step fails.
  buffersCreated_ = true;

  // Input is kept for the run time plus one second at most, plus the frames of the priming
  // switches. Example: keep 10 s, run 5 s, 48000 Hz, 2 priming switches of 256 give 6*48000+512 =
  // 288512 frames, times the bytes per sample.
  const double keptSeconds = std::min(config.keepInputSeconds, config.seconds + 1.0);
  const auto keptFrames = static_cast<std::size_t>(keptSeconds * report.sampleRate) +
                          static_cast<std::size_t>(config.primingSwitches) * bufferSize_;
  inputs_.clear();
  outputs_.clear();
  for (std::size_t k = 0; k < bufferInfos_.size(); ++k) {
    const ASIOBufferInfo& info = bufferInfos_[k];
    if (info.buffers[0] == nullptr || info.buffers[1] == nullptr) Fail("createBuffers", "null buffer");
    if (info.isInput) {
      InputStore store;
      store.channel = report.inputs[k];
      store.halves[0] = static_cast<const std::uint8_t*>(info.buffers[0]);
      store.halves[1] = static_cast<const std::uint8_t*>(info.buffers[1]);
      store.kept.resize(keptFrames * store.channel.bytes);
      inputs_.push_back(std::move(store));
    } else {
      OutputTarget target;
      target.channel = report.outputs[k - report.inputs.size()];
      target.halves[0] = static_cast<std::uint8_t*>(info.buffers[0]);
      target.halves[1] = static_cast<std::uint8_t*>(info.buffers[1]);
      outputs_.push_back(target);
    }
  }
  primingSwitches_ = config.primingSwitches;
  periodMs_ = report.periodMs;
  schedule_ = SwitchSchedule(periodMs_);
  ticksPerMs_ = TicksPerMs();
}

// The counters are reset before start, since Switch reads them as soon as the driver begins
// calling.
void AsioSession::Stream(double seconds) {
  switches_ = 0;
  expectedHalf_ = 0;
  patternIndex_ = 0;
  lastSwitchTicks_ = 0;
  stopReturned_ = false;
  switchesAfterStop_ = 0;
  hang_.clear();
  const auto ticks = [this](double s) { return static_cast<LONGLONG>(s * 1000.0 * ticksPerMs_); };
  const LONGLONG end = Now() + ticks(seconds);
  Check(Watched("start", &IASIO::start), "start");
  running_ = true;
  // A reset request ends the wait early, and the hang check below stops waiting for the same
  // reason.
  while (Now() < end && resetRequests_ == 0) {
    PumpMessages();
    Sleep(10);
  }
  // The stream must still be switching when the run time is up: a switch from then on, however
  // late, shows it is; none for the whole hang time is a hang.
  const LONGLONG hangDeadline = end + ticks(hangSeconds_);
  // Waits for any switch at or after end. If none comes by end plus hangSeconds, the hang text
  // tells whether the stream never switched at all or stopped switching.
  while (resetRequests_ == 0 && hang_.empty() && lastSwitchTicks_.load() < end) {
    if (Now() >= hangDeadline) {
      hang_ = lastSwitchTicks_.load() == 0
                  ? "no buffer switch within " + SecondsText(seconds + hangSeconds_) + " of start"
                  : "the stream stopped switching: none within " + SecondsText(hangSeconds_) +
                        " after the run time";
      break;
    }
    PumpMessages();
    Sleep(10);
  }
  // Cleared before stop, so the destructor does not call stop again when stop's check throws.
  running_ = false;
  Check(Watched("stop", &IASIO::stop), "stop");
  stopReturned_ = true;
  // A switch still coming now is a driver that did not stop. A moment's look catches a thread
  // that runs on; one that comes later still goes unseen, but none is ever wrongly seen.
  Sleep(static_cast<DWORD>(std::max(50.0, 2 * periodMs_)));
}

void AsioSession::Finish(SessionReport& report, DeviceCheck& check) {
  report.switches = switches_;
  report.missedPeriods = missedPeriods_;
  report.halfErrors = halfErrors_;
  report.resetRequests = resetRequests_;
  report.longestGapMs = static_cast<double>(longestGapTicks_) / ticksPerMs_;
  report.longestGapSwitch = longestGapSwitch_;
  // The mean covers measured gaps only and is 0 when there are none; the callback figures below
  // stay unset when there were no switches.
  report.meanGapMs = gapsMeasured_ > 0 ? static_cast<double>(gapTicksSum_) / gapsMeasured_ / ticksPerMs_ : 0;
  if (switches_ > 0) {
    // Ticks divided by ticksPerMs give milliseconds, and times 1000 gives microseconds.
    report.meanCallbackUs = static_cast<double>(callbackTicksSum_) / switches_ / ticksPerMs_ * 1000.0;
    report.maxCallbackUs = static_cast<double>(longestCallbackTicks_) / ticksPerMs_ * 1000.0;
  }

  StreamFacts facts;
  facts.bufferSize = bufferSize_;
  facts.primingSwitches = primingSwitches_;
  facts.switches = switches_;
  facts.inputs = report.inputs;
  facts.outputs = report.outputs;
  facts.patternSamplesWritten = patternIndex_;
  std::vector<CapturedInput> captured;
  // Only the filled part of each store goes to the check.
  for (const InputStore& store : inputs_) {
    captured.push_back({store.channel, std::vector<std::uint8_t>(store.kept.begin(),
                                                                 store.kept.begin() + store.used)});
  }
  // The device checks run while the buffers still exist.
  report.output = check.CheckOutput(facts);
  report.input = check.CheckInput(facts, captured);

  // Cleared before the call, so the destructor does not dispose again even if this call fails.
  buffersCreated_ = false;
  Check(Watched("disposeBuffers", &IASIO::disposeBuffers), "disposeBuffers");
  // Read after disposeBuffers, so the switches seen in the look after stop and during disposal are
  // counted, and a hang in disposeBuffers itself is reported.
  report.switchesAfterStop = switchesAfterStop_;
  report.hang = hang_;
}

SessionReport AsioSession::Run(const SessionConfig& config, DeviceCheck& check) {
  SessionReport report;
  Prepare(config, report);
  Stream(config.seconds);
  Finish(report, check);
  return report;
}

void AsioSession::Switch(long half) {
  // The buffers are the driver's again (and may be gone): only count.
  if (stopReturned_.load()) {
    ++switchesAfterStop_;
    return;
  }
  const LONGLONG entered = Now();
  // Any half other than the expected one counts as an error, including an index that is neither 0
  // nor 1.
  if (half != expectedHalf_) ++halfErrors_;
  // Example with 2 priming switches: switches 0 and 1 only set lastSwitchTicks_, and from the
  // third on the gap to the previous switch is measured.
  if (switches_ >= primingSwitches_) {
    // Priming switches come back to back before the device runs; timing starts after them.
    const LONGLONG gap = entered - lastSwitchTicks_.load();
    if (gap > longestGapTicks_) {
      longestGapTicks_ = gap;
      longestGapSwitch_ = switches_;
    }
    gapTicksSum_ += gap;
    ++gapsMeasured_;
    missedPeriods_ += schedule_.Switch(static_cast<double>(entered) / ticksPerMs_);
  }
  lastSwitchTicks_ = entered;

  // Only halves 0 and 1 move data. Any other index is counted and timed but touches no buffer.
  if (half == 0 || half == 1) {
    for (InputStore& input : inputs_) {
      const std::size_t bytes = static_cast<std::size_t>(bufferSize_) * input.channel.bytes;
      // Once a store is full, later input is dropped, so the store keeps the earliest frames.
      if (input.used + bytes > input.kept.size()) continue;
      std::memcpy(input.kept.data() + input.used, input.halves[half], bytes);
      input.used += bytes;
    }
    for (OutputTarget& output : outputs_) {
      const int bytes = output.channel.bytes;
      std::uint8_t* target = output.halves[half];
      const auto channel = static_cast<unsigned>(output.channel.deviceChannel);
      // The pattern index counts frames across switches, so each buffer goes on where the last one
      // stopped.
      for (long n = 0; n < bufferSize_; ++n) {
        StoreSample(target + static_cast<std::size_t>(n) * bytes,
                    PatternSample(channel, patternIndex_ + n, bytes), bytes);
      }
    }
    patternIndex_ += bufferSize_;
  }
  // After an index that is no half at all the sequence goes on from the half that was due.
  expectedHalf_ = half == 0 || half == 1 ? 1 - half : 1 - expectedHalf_;
  ++switches_;

  const LONGLONG spent = Now() - entered;
  callbackTicksSum_ += spent;
  longestCallbackTicks_ = std::max(longestCallbackTicks_, spent);
}

// Says which of the four handled selectors are supported, reports engine version 2, answers the
// time-info query as configured, and counts and acknowledges reset requests, which Stream's loops
// watch for.
long AsioSession::Message(long selector, long value) {
  switch (selector) {
    case kAsioSelectorSupported:
      return value == kAsioEngineVersion || value == kAsioResetRequest ||
                     value == kAsioSupportsTimeInfo || value == kAsioOverload
                 ? 1
                 : 0;
    case kAsioEngineVersion:
      return 2;
    case kAsioSupportsTimeInfo:
      return answerTimeInfo_ ? 1 : 0;
    case kAsioResetRequest:
      // Interlocked, because the driver may call from its own thread while Stream is reading the
      // count.
      InterlockedIncrement(&resetRequests_);
      return 1;
    case kAsioOverload:
      return 1;
    default:
      return 0;
  }
}

// Both switch callbacks go to the live session. With none live, the call is ignored.
void AsioSession::OnBufferSwitch(long half, ASIOBool) {
  if (AsioSession* session = g_liveSession.load()) session->Switch(half);
}

ASIOTime* AsioSession::OnBufferSwitchTimeInfo(ASIOTime* time, long half, ASIOBool) {
  if (AsioSession* session = g_liveSession.load()) session->Switch(half);
  // The time info is handed back unchanged.
  return time;
}

void AsioSession::OnSampleRateDidChange(ASIOSampleRate) {}

long AsioSession::OnAsioMessage(long selector, long value, void*, double*) {
  AsioSession* session = g_liveSession.load();
  return session != nullptr ? session->Message(selector, value) : 0;
}

}  // namespace tx880::asio_host
