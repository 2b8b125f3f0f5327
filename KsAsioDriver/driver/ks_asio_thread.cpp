// The streaming thread's life: start, stop, and the thread that primes the packets, runs the
// pins and performs one buffer switch for every completed packet pair.
#include <windows.h>

#include <cstring>

#include "KsAsioDriver/driver/ks_asio_driver.h"

namespace tx880::asio {

namespace {

constexpr DWORD kThreadOk = 0;
constexpr DWORD kThreadFailed = 1;

// Joins the "Pro Audio" multimedia class for the life of the scope when avrt.dll offers it;
// without it the thread runs on its time-critical priority alone. The library stays loaded.
class MmcssScope {
 public:
  MmcssScope() {
    HMODULE avrt = LoadLibraryW(L"avrt.dll");
    if (avrt == nullptr) return;
    const auto setCharacteristics =
        Lookup<HANDLE(WINAPI*)(LPCWSTR, LPDWORD)>(avrt, "AvSetMmThreadCharacteristicsW");
    const auto setPriority = Lookup<BOOL(WINAPI*)(HANDLE, int)>(avrt, "AvSetMmThreadPriority");
    revert_ = Lookup<BOOL(WINAPI*)(HANDLE)>(avrt, "AvRevertMmThreadCharacteristics");
    if (setCharacteristics == nullptr) return;
    DWORD taskIndex = 0;
    handle_ = setCharacteristics(L"Pro Audio", &taskIndex);
    if (handle_ != nullptr && setPriority != nullptr) setPriority(handle_, kAvrtPriorityNormal);
  }
  ~MmcssScope() {
    if (handle_ != nullptr && revert_ != nullptr) revert_(handle_);
  }
  MmcssScope(const MmcssScope&) = delete;
  MmcssScope& operator=(const MmcssScope&) = delete;

 private:
  static constexpr int kAvrtPriorityNormal = 0;

  template <typename Function>
  static Function Lookup(HMODULE module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  }

  HANDLE handle_ = nullptr;
  BOOL(WINAPI* revert_)(HANDLE) = nullptr;
};

}  // namespace

bool KsAsioDriver::OnStreamThread() const {
  const DWORD id = streamThreadId_.load();
  return id != 0 && id == GetCurrentThreadId();
}

bool KsAsioDriver::StreamThreadEnded() const {
  return streamThread_ && WaitForSingleObject(streamThread_.Get(), 0) == WAIT_OBJECT_0;
}

ASIOError KsAsioDriver::start() { return StartStream(0); }

ASIOError KsAsioDriver::StartStream(unsigned long pendingFlags) {
  if (callbacks_.load() == nullptr) return ASE_NotPresent;
  if (running_.load()) {
    // One thread per driver: a second start changes nothing while the thread streams.
    if (!StreamThreadEnded()) return ASE_OK;
    // The thread ended on its own (the device failed): what it left is stopped and streaming
    // begins anew, or the host learns why it cannot.
    const ASIOError stopped = stop();
    if (stopped != ASE_OK) return stopped;
  }
  // A restart from inside a switch would have to wait for the calling thread itself.
  if (OnStreamThread()) return ASE_InvalidMode;
  // A thread stopped from inside its own switch may still be finishing.
  if (streamThread_) {
    const ASIOError stopped = stop();
    if (stopped != ASE_OK) return stopped;
  }
  if (!stopEvent_) stopEvent_.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!stopEvent_) return ASE_NoMemory;
  ResetEvent(stopEvent_.Get());

  sampleCounter_.store(0.0);
  timeInfo_.timeInfo.sampleRate = static_cast<double>(sampleRate_);
  lastSwitchNs_.store(0.0);
  currentHalf_.store(0);
  std::atomic_ref<unsigned long>(timeInfo_.timeInfo.flags)
      .store(kDefaultTimeInfoFlags | pendingFlags);
  packetIndex_ = 0;

  DWORD threadId = 0;
  HANDLE thread = CreateThread(nullptr, 0, StreamThread, this, CREATE_SUSPENDED, &threadId);
  if (thread == nullptr) return ASE_NoMemory;
  streamThread_.Reset(thread);
  streamThreadId_.store(threadId);
  SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
  running_.store(true);
  ResumeThread(thread);
  return ASE_OK;
}

void KsAsioDriver::RequestStop() {
  running_.store(false);
  if (stopEvent_) SetEvent(stopEvent_.Get());
}

// The thread is always ended before stop returns, also when the device refuses to stop: after
// that no host callback runs.
ASIOError KsAsioDriver::stop() {
  RequestStop();
  const bool pinsStopped = StopPins(false);
  // Called from the host's bufferSwitch: the thread ends once the switch returns; the join is
  // left to the next start, stop, disposeBuffers or the destructor.
  if (OnStreamThread() || !streamThread_) return pinsStopped ? ASE_OK : ASE_NotPresent;
  const ThreadEnd end = EndStreamThread();
  if (end == ThreadEnd::Alive) return ASE_InvalidMode;  // the handle stays recorded
  // The thread may have run the pins after the first request reached them, or queued packets
  // on stopped pins: a final STOP cancels whatever is left.
  const bool leftStopped = StopPins(true);
  if (end == ThreadEnd::Terminated) return ASE_InvalidMode;
  return pinsStopped && leftStopped ? ASE_OK : ASE_NotPresent;
}

// Running pins go to PAUSE, then STOP. A pin the thread left in PAUSE (stopped while priming)
// goes to STOP as well. Every pin is tried, also after one refused.
bool KsAsioDriver::StopPins(bool evenWhenStopped) {
  bool stopped = true;
  for (ks::CKsAudPin* pin : {renderPin_, capturePin_}) {
    if (!PinOpen(pin) || (!evenWhenStopped && pin->GetState() == KSSTATE_STOP)) continue;
    const bool paused = pin->GetState() != KSSTATE_RUN || SUCCEEDED(pin->SetState(KSSTATE_PAUSE));
    stopped = paused && SUCCEEDED(pin->SetState(KSSTATE_STOP)) && stopped;
  }
  return stopped;
}

KsAsioDriver::ThreadEnd KsAsioDriver::EndStreamThread() {
  ThreadEnd end = ThreadEnd::Ended;
  if (WaitForSingleObject(streamThread_.Get(), kStreamWaitMs) != WAIT_OBJECT_0) {
    // Only a host switch that does not return keeps the thread this long. It is ended by force
    // and forgotten only once it is gone: until then it may touch packets and host buffers.
    TerminateThread(streamThread_.Get(), kThreadFailed);
    if (WaitForSingleObject(streamThread_.Get(), kTerminationWaitMs) != WAIT_OBJECT_0) {
      return ThreadEnd::Alive;
    }
    end = ThreadEnd::Terminated;
  }
  streamThread_.Reset();
  streamThreadId_.store(0);
  return end;
}

bool KsAsioDriver::WaitForStreamThreadEnd(DWORD timeoutMs) const {
  if (!streamThread_) return true;
  return WaitForSingleObject(streamThread_.Get(), timeoutMs) == WAIT_OBJECT_0;
}

DWORD WINAPI KsAsioDriver::StreamThread(void* driver) {
  auto* self = static_cast<KsAsioDriver*>(driver);
  const DWORD code = self->RunStream();
  if (code != kThreadOk) self->NotifyStreamFailure();
  return code;
}

DWORD KsAsioDriver::RunStream() {
  if (FAILED(capturePin_->SetState(KSSTATE_PAUSE))) return kThreadFailed;
  if (FAILED(renderPin_->SetState(KSSTATE_PAUSE))) return kThreadFailed;
  if (!running_.load()) return kThreadOk;

  const MmcssScope mmcss;
  for (int i = 0; i < kPacketCount; ++i) {
    packetIndex_ = i;
    StreamPacket& capture = capturePackets_[i];
    StreamPacket& render = renderPackets_[i];
    std::memset(capture.header.Data, 0, capture.header.FrameExtent);
    capture.header.DataUsed = capture.header.FrameExtent;
    SwitchBuffers();
    // Stopped from inside a priming switch: the device is never run.
    if (!running_.load()) return kThreadOk;
    // Cancellations at the end of an earlier run leave the events set.
    ResetEvent(capture.overlapped.hEvent);
    ResetEvent(render.overlapped.hEvent);
    if (FAILED(capturePin_->ReadData(&capture.header, &capture.overlapped))) return kThreadFailed;
    render.header.OptionsFlags = 0;
    if (FAILED(renderPin_->WriteData(&render.header, &render.overlapped))) return kThreadFailed;
  }

  ks::CKsPin* pins[2] = {capturePin_, renderPin_};
  if (FAILED(ks::RunPinPair(pins))) return kThreadFailed;

  packetIndex_ = 0;
  while (running_.load()) {
    StreamPacket& capture = capturePackets_[packetIndex_];
    StreamPacket& render = renderPackets_[packetIndex_];
    const PairWait wait = WaitForPacketPair(capture, render);
    if (wait == PairWait::Failed) return kThreadFailed;
    if (wait == PairWait::Stopped || !running_.load()) return kThreadOk;
    SilenceUnfilledCapture(capture);
    SwitchBuffers();
    // Stopped from inside the switch: packets queued now would outlive the run.
    if (!running_.load()) return kThreadOk;
    capture.header.DataUsed = 0;
    if (FAILED(capturePin_->ReadData(&capture.header, &capture.overlapped))) return kThreadFailed;
    if (FAILED(renderPin_->WriteData(&render.header, &render.overlapped))) return kThreadFailed;
    packetIndex_ = (packetIndex_ + 1) % kPacketCount;
  }
  return kThreadOk;
}

// Both packets of the pair within the wait bound, unless stop is requested first: a device that
// neither completes nor cancels its packets must not hold stop up.
KsAsioDriver::PairWait KsAsioDriver::WaitForPacketPair(StreamPacket& capture,
                                                      StreamPacket& render) {
  const ULONGLONG deadline = GetTickCount64() + kStreamWaitMs;
  for (HANDLE packet : {capture.overlapped.hEvent, render.overlapped.hEvent}) {
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    const HANDLE events[2] = {stopEvent_.Get(), packet};
    const DWORD wait = WaitForMultipleObjects(2, events, FALSE, left);
    if (wait == WAIT_OBJECT_0) return PairWait::Stopped;
    if (wait != WAIT_OBJECT_0 + 1) return PairWait::Failed;
  }
  return PairWait::Completed;
}

// The host learns of a thread that ended on its own only through a reset request, and only
// when it says it understands one.
void KsAsioDriver::NotifyStreamFailure() {
  if (!running_.load()) return;
  ASIOCallbacks* callbacks = callbacks_.load();
  if (callbacks == nullptr || callbacks->asioMessage == nullptr) return;
  if (callbacks->asioMessage(kAsioSelectorSupported, kAsioResetRequest, nullptr, nullptr) != 0) {
    callbacks->asioMessage(kAsioResetRequest, 0, nullptr, nullptr);
  }
}

}  // namespace tx880::asio
