/*
 * Implements the driver's ASIO interface over two kernel-streaming filters. init opens the capture
 * and render filters once and keeps them across calls, the query methods answer from constants,
 * settings and the current buffer size, and createBuffers allocates a double-half buffer per host
 * channel, stores the host callbacks and prepares streaming. disposeBuffers undoes createBuffers
 * and is also its first step, so buffers are rebuilt cleanly on every call. The stream thread, the
 * callbacks pointer, the running flag and the counters are shared with streaming, so the teardown
 * paths stop the stream before freeing what it uses.
 */
#include "KsAsioDriver/driver/ks_asio_driver.h"

#include <mmsystem.h>

#include <cmath>
#include <cstring>

#include "KsAsioDriver/driver/driver_ids.h"
#include "KsAsioDriver/ks/ks_enum_filters.h"

namespace tx880::asio {

namespace {

// Indexed by device channel 0 or 1. getChannelInfo rejects any other channel before it indexes,
// and each name fits its 32-byte slot.
constexpr char kInputNames[kInputChannels][32] = {"USB In 1", "USB In 2"};
constexpr char kOutputNames[kOutputChannels][32] = {"USB Out 1", "USB Out 2"};
constexpr char kClockName[] = "Internal";
// 2 to the 32nd power, the weight of the high half in ASIO's split 64-bit counts.
constexpr double kTwoTo32 = 4294967296.0;

// Splits a non-negative count into the two 32-bit halves ASIO uses.
void SplitCount(double value, unsigned long& hi, unsigned long& lo) {
  if (value < kTwoTo32) {
    hi = 0;
    lo = static_cast<unsigned long>(value);
    return;
  }
  // Example: 5,000,000,000 gives hi = 1 and lo = 5,000,000,000 − 4,294,967,296 = 705,032,704.
  hi = static_cast<unsigned long>(value / kTwoTo32);
  lo = static_cast<unsigned long>(value - static_cast<double>(hi) * kTwoTo32);
}

// Narrows the filter that OpenDeviceFilter opened to the expected kind. A filter of another kind
// is destroyed by its unique_ptr on return, and release happens only after the cast succeeds, so
// the object is owned exactly once.
template <typename Filter>
std::unique_ptr<Filter> OpenFilter(ULONG type) {
  std::unique_ptr<ks::CKsFilter> filter = ks::OpenDeviceFilter(type);
  auto* typed = dynamic_cast<Filter*>(filter.get());
  if (typed == nullptr) return nullptr;
  filter.release();
  return std::unique_ptr<Filter>(typed);
}

}  // namespace

// timeBeginPeriod here pairs with timeEndPeriod in the destructor. The preferred buffer size
// follows the loaded latency setting.
KsAsioDriver::KsAsioDriver(IUnknown* outer) : CUnknown(outer) {
  timeBeginPeriod(1);
  LoadSettings();
  preferredBufferSize_ = BufferSizeOfSetting(latencySetting_);
}

// Takes the given settings instead of loading saved ones; ApplySettings derives the preferred
// buffer size from them.
KsAsioDriver::KsAsioDriver(IUnknown* outer, const DriverSettings& settings) : CUnknown(outer) {
  timeBeginPeriod(1);
  ApplySettings(settings);
}

void KsAsioDriver::ApplySettings(const DriverSettings& settings) {
  sampleRate_ = settings.sampleRate;
  wordSize_ = settings.wordSize;
  latencySetting_ = settings.latencySetting;
  preferredBufferSize_ = BufferSizeOfSetting(latencySetting_);
}

// The order matters: streaming is stopped, then buffers are released, then the thread is waited
// for. Only after that are the pin pointers cleared and the filters reset.
KsAsioDriver::~KsAsioDriver() {
  if (running_.load() || streamThread_) stop();
  disposeBuffers();
  // A thread that was terminated but is not gone yet still uses this object. Termination always
  // completes; nothing may be freed before it has. (The thread cannot wait for itself.)
  if (streamThread_ && !OnStreamThread()) WaitForSingleObject(streamThread_.Get(), INFINITE);
  renderPin_ = nullptr;
  capturePin_ = nullptr;
  renderFilter_.reset();
  captureFilter_.reset();
  timeEndPeriod(1);
}

// ASIO hosts ask for the interface by the driver's class id, so that id answers IASIO; every other
// id goes to CUnknown.
HRESULT STDMETHODCALLTYPE KsAsioDriver::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (IsEqualIID(riid, kDriverClassId)) {
    return GetInterface(static_cast<IASIO*>(this), ppv);
  }
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// A handle of -1 means no owner window. When the render filter cannot be opened, the capture side
// is dropped too, so the next init opens both again.
ASIOBool KsAsioDriver::init(void* sysHandle) {
  errorText_[0] = '\0';
  ownerWindow_ = sysHandle == reinterpret_cast<void*>(-1) ? nullptr : static_cast<HWND>(sysHandle);
  if (!captureFilter_) {
    captureFilter_ = OpenFilter<ks::CKsAudCapFilter>(ks::kFilterCapture);
    if (!captureFilter_) {
      SetErrorText(kErrorOpenInput);
      return ASIOFalse;
    }
  }
  if (!renderFilter_) {
    renderFilter_ = OpenFilter<ks::CKsAudRenFilter>(ks::kFilterRender);
    if (!renderFilter_) {
      SetErrorText(kErrorOpenOutput);
      capturePin_ = nullptr;
      captureFilter_.reset();
      return ASIOFalse;
    }
  }
  return ASIOTrue;
}

void KsAsioDriver::getDriverName(char* name) {
  // Copies the whole constant, terminator included.
  if (name != nullptr) std::memcpy(name, kDriverName, sizeof kDriverName);
}

long KsAsioDriver::getDriverVersion() { return kDriverVersion; }

void KsAsioDriver::getErrorMessage(char* string) {
  // Copies the text with its terminator. It is empty after an init that succeeded, because init
  // clears it first.
  if (string != nullptr) std::memcpy(string, errorText_, std::strlen(errorText_) + 1);
}

ASIOError KsAsioDriver::getChannels(long* numInputChannels, long* numOutputChannels) {
  if (numInputChannels != nullptr) *numInputChannels = kInputChannels;
  if (numOutputChannels != nullptr) *numOutputChannels = kOutputChannels;
  return ASE_OK;
}

ASIOError KsAsioDriver::getLatencies(long* inputLatency, long* outputLatency) {
  // Once buffers exist, their size is the one in use, whatever the setting says.
  const long latency = bufferSize_ > 0 ? LatencyOfBufferSize(bufferSize_, sampleRate_)
                                       : LatencyOfSetting(latencySetting_, sampleRate_);
  if (inputLatency != nullptr) *inputLatency = latency;
  if (outputLatency != nullptr) *outputLatency = latency;
  return ASE_OK;
}

ASIOError KsAsioDriver::getBufferSize(long* minSize, long* maxSize, long* preferredSize,
                                      long* granularity) {
  if (minSize != nullptr) *minSize = kMinBufferSize;
  if (maxSize != nullptr) *maxSize = kMaxBufferSize;
  if (preferredSize != nullptr) *preferredSize = preferredBufferSize_;
  if (granularity != nullptr) *granularity = -1;  // powers of two
  return ASE_OK;
}

ASIOError KsAsioDriver::canSampleRate(ASIOSampleRate sampleRate) {
  // Only the one supported rate is accepted; any other answers ASE_NoClock.
  return sampleRate == static_cast<double>(kSupportedSampleRate) ? ASE_OK : ASE_NoClock;
}

ASIOError KsAsioDriver::getSampleRate(ASIOSampleRate* sampleRate) {
  if (sampleRate != nullptr) *sampleRate = static_cast<double>(sampleRate_);
  return ASE_OK;
}

// A failed change returns without notifying the host or saving. Settings are saved even when the
// rate was already the current one.
ASIOError KsAsioDriver::setSampleRate(ASIOSampleRate sampleRate) {
  if (canSampleRate(sampleRate) != ASE_OK) return ASE_NoClock;
  if (sampleRate != static_cast<double>(sampleRate_)) {
    const ASIOError changed = ChangeSampleRate(static_cast<long>(sampleRate));
    if (changed != ASE_OK) return changed;
    ASIOCallbacks* callbacks = callbacks_.load();
    if (callbacks != nullptr && callbacks->sampleRateDidChange != nullptr) {
      callbacks->sampleRateDidChange(sampleRate);
    }
  }
  SaveSettings();
  return ASE_OK;
}

ASIOError KsAsioDriver::getClockSources(ASIOClockSource* clocks, long* numSources) {
  if (clocks != nullptr) {
    clocks->index = 0;
    clocks->associatedChannel = -1;
    clocks->associatedGroup = -1;
    clocks->isCurrentSource = ASIOTrue;
    std::memset(clocks->name, 0, sizeof clocks->name);
    std::memcpy(clocks->name, kClockName, sizeof kClockName);
  }
  if (numSources != nullptr) *numSources = 1;
  return ASE_OK;
}

ASIOError KsAsioDriver::setClockSource(long reference) {
  if (reference != 0) return ASE_NotPresent;
  // Index 0 is the only clock. Choosing it sets the clock-source-changed bit with an atomic OR on
  // the shared flags word.
  std::atomic_ref<unsigned long>(timeInfo_.timeInfo.flags).fetch_or(kClockSourceChanged);
  return ASE_OK;
}

ASIOError KsAsioDriver::getSamplePosition(ASIOSamples* sPos, ASIOTimeStamp* tStamp) {
  // Both values are doubles split into ASIO's hi/lo halves: the time of the last buffer switch and
  // the running sample count.
  if (tStamp != nullptr) SplitCount(lastSwitchNs_.load(), tStamp->hi, tStamp->lo);
  if (sPos != nullptr) SplitCount(sampleCounter_.load(), sPos->hi, sPos->lo);
  return ASE_OK;
}

ASIOError KsAsioDriver::getChannelInfo(ASIOChannelInfo* info) {
  // Only device channels 0 and 1 exist in each direction.
  if (info == nullptr || info->channel < 0 || info->channel > 1) return ASE_InvalidParameter;
  const bool input = info->isInput != ASIOFalse;
  info->isActive = ASIOFalse;
  info->channelGroup = 0;
  // A word size of 3 means packed 24-bit samples; any other means 16-bit.
  info->type = wordSize_ == 3 ? ASIOSTInt24LSB : ASIOSTInt16LSB;
  std::memset(info->name, 0, sizeof info->name);
  std::strcpy(info->name, input ? kInputNames[info->channel] : kOutputNames[info->channel]);
  const HostChannel* channels = input ? inputs_ : outputs_;
  const long active = input ? activeInputs_ : activeOutputs_;
  // A channel is active when any host buffer of that direction maps to it.
  for (long k = 0; k < active; ++k) {
    if (channels[k].deviceChannel == info->channel) info->isActive = ASIOTrue;
  }
  return ASE_OK;
}

ASIOError KsAsioDriver::createBuffers(ASIOBufferInfo* bufferInfos, long numChannels,
                                      long bufferSize, ASIOCallbacks* callbacks) {
  // Buffers and packets of an earlier call are released first, as disposeBuffers would.
  const ASIOError released = disposeBuffers();
  if (released != ASE_OK) return released;
  // Without sizes, channels or callbacks there is nothing sound to build; sizes above the
  // largest offered would overflow the packet sizes.
  if (bufferSize <= 0 || bufferSize > kMaxBufferSize || numChannels < 0 ||
      (numChannels > 0 && bufferInfos == nullptr) || callbacks == nullptr) {
    return ASE_InvalidParameter;
  }

  // Counts restart at zero, because the loop below uses them as the next free slot.
  activeInputs_ = 0;
  activeOutputs_ = 0;
  bufferSize_ = bufferSize;
  preferredBufferSize_ = bufferSize;
  // Example: with wordSize_ 3 and bufferSize 256, each half is 768 bytes, the allocation is 1536
  // bytes, and buffers[1] starts at byte 768.
  const std::size_t halfBytes = static_cast<std::size_t>(wordSize_) * bufferSize;
  bool allocationFailed = false;
  for (long i = 0; i < numChannels; ++i) {
    ASIOBufferInfo& info = bufferInfos[i];
    const bool input = info.isInput != ASIOFalse;
    long& active = input ? activeInputs_ : activeOutputs_;
    // A channel number outside 0 to 1, or a third channel in one direction, fails the whole call
    // after undoing what was built.
    if (info.channelNum < 0 || info.channelNum > 1 || active >= 2) {
      disposeBuffers();
      return ASE_InvalidParameter;
    }
    HostChannel& channel = (input ? inputs_ : outputs_)[active++];
    channel.deviceChannel = info.channelNum;
    // Output halves start silent; input halves are overwritten before the host sees them.
    if (channel.buffer.Allocate(halfBytes * 2, !input)) {
      info.buffers[0] = channel.buffer.Data();
      info.buffers[1] = channel.buffer.Data() + halfBytes;
    } else {
      info.buffers[0] = nullptr;
      info.buffers[1] = nullptr;
      // The loop keeps going after a failed allocation, so every info gets its pointers set, null
      // ones included, before the cleanup.
      allocationFailed = true;
    }
  }
  if (allocationFailed) {
    disposeBuffers();
    return ASE_NoMemory;
  }

  // Stored before the time-info question, so the callbacks are in place before streaming is
  // prepared.
  callbacks_.store(callbacks);
  const bool timeInfo = callbacks->asioMessage != nullptr &&
                        callbacks->asioMessage(kAsioSupportsTimeInfo, 0, nullptr, nullptr) != 0;
  timeInfoMode_.store(timeInfo);
  if (timeInfo) {
    // The time info is rebuilt from scratch at the current rate with default flags, so nothing is
    // carried over from an earlier call.
    timeInfo_ = ASIOTime{};
    timeInfo_.timeInfo.speed = 1.0;
    timeInfo_.timeInfo.sampleRate = static_cast<double>(sampleRate_);
    timeInfo_.timeInfo.flags = kDefaultTimeInfoFlags;
  }

  // If streaming cannot be prepared, everything built so far is released and the host gets
  // ASE_NotPresent.
  if (!PrepareStreaming()) {
    disposeBuffers();
    return ASE_NotPresent;
  }
  return ASE_OK;
}

// Resets all four slots, not only the active ones. A bufferSize_ of 0 makes getLatencies fall back
// to the latency setting.
void KsAsioDriver::FreeHostBuffers() {
  for (HostChannel& channel : inputs_) channel.buffer.Reset();
  for (HostChannel& channel : outputs_) channel.buffer.Reset();
  activeInputs_ = 0;
  activeOutputs_ = 0;
  bufferSize_ = 0;
}

ASIOError KsAsioDriver::disposeBuffers() {
  // Buffers and packets are in use by the thread that is calling us.
  if (OnStreamThread()) return ASE_InvalidMode;
  // Forgotten first, so that a switch already in progress no longer reaches the host.
  callbacks_.store(nullptr);
  // A thread that outlived its stop (stopped from inside a switch) must be gone before its
  // packets are; one that could not be ended keeps everything it may touch.
  if (running_.load() || streamThread_) stop();
  // A stream thread that survived stop still owns the packets and buffers, so nothing is freed and
  // the call fails.
  if (streamThread_) return ASE_InvalidMode;
  if (!ReleaseStreaming()) return ASE_NotPresent;
  FreeHostBuffers();
  return ASE_OK;
}

// controlPanel is in control_panel.cpp, beside the dialog it shows.

ASIOError KsAsioDriver::future(long selector, void* /*opt*/) {
  // Time info is the only future selector answered with success.
  return selector == kAsioCanTimeInfo ? ASE_SUCCESS : ASE_NotPresent;
}

// ASE_NotPresent is returned unconditionally.
ASIOError KsAsioDriver::outputReady() { return ASE_NotPresent; }

}  // namespace tx880::asio
