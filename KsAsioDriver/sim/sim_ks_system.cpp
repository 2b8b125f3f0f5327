// Lifetime, configuration and observations of the simulated device, and its worker thread.
#include "KsAsioDriver/sim/sim_state.h"

#include "KsAsioDriver/ks/ks_kernel.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace tx880::sim {

namespace {
std::atomic<SimKsSystem::State*> g_live{nullptr};
}  // namespace

// Null while no simulated system lives; the kernel table entries reach the device's state through
// this.
SimKsSystem::State* LiveState() { return g_live.load(); }

std::int32_t RampSample(std::uint64_t frame, unsigned channel) {
  // Frame 3 on channel 1 gives top 7 and middle 0xA5, so 0x0007A500; the top part wraps every
  // 65536 values of frame * 2 + channel.
  const auto top = static_cast<std::uint32_t>((frame * 2 + channel) & 0xFFFF);
  const std::uint32_t middle = channel == 0 ? 0x5A : 0xA5;
  return static_cast<std::int32_t>(top << 16 | middle << 8);
}

// A manual-reset event that is never signalled serves only as a unique handle value.
IdentityHandle::IdentityHandle() : handle_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (handle_ == nullptr) throw std::runtime_error("the simulated device cannot create a handle");
}

IdentityHandle::~IdentityHandle() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

IdentityHandle::IdentityHandle(IdentityHandle&& other) noexcept : handle_(other.handle_) {
  // The source gives up the handle, so only one destructor closes it.
  other.handle_ = nullptr;
}

SimKsSystem::SimKsSystem() : state_(std::make_unique<State>()) {
  State* expected = nullptr;
  // Claims the single live slot before anything else; a second system throws here without touching
  // the kernel table.
  if (!g_live.compare_exchange_strong(expected, state_.get())) {
    throw std::logic_error("only one simulated kernel-streaming system may live at a time");
  }
  try {
    state_->worker = std::thread([state = state_.get()] { state->WorkerLoop(); });
  } catch (...) {
    // Frees the slot again when the worker thread cannot start.
    g_live.store(nullptr);
    throw;
  }
  // The real table is saved before the sim's entries replace it and restored in the destructor.
  state_->savedTable = ks::Kernel();
  InstallKernelEntries(ks::Kernel());
}

SimKsSystem::~SimKsSystem() {
  {
    std::lock_guard lock(state_->mutex);
    // Set under the lock so the worker sees it after its wait.
    state_->stopping = true;
  }
  state_->wake.notify_all();
  // Joining before restoring the table ensures no completion is delivered afterwards.
  state_->worker.join();
  ks::Kernel() = state_->savedTable;
  g_live.store(nullptr);
  // Pending packets end as cancelled, so nothing waits on a device that is gone.
  std::lock_guard lock(state_->mutex);
  for (auto& pin : state_->pins) state_->CancelPackets(pin);
}

void SimKsSystem::AddFilter(SimFilterDescription filter) {
  for (auto& pin : filter.pins) pin = WithDefaults(std::move(pin));
  std::lock_guard lock(state_->mutex);
  state_->filters.push_back(std::move(filter));
}

void SimKsSystem::SetCompletion(Completion completion) {
  std::lock_guard lock(state_->mutex);
  state_->completion = completion;
}

void SimKsSystem::FailRequest(RequestKind kind, int occurrence, DWORD error, FailureTiming timing) {
  std::lock_guard lock(state_->mutex);
  if (error == 0) {
    // Error 0 removes every rule of the kind, whatever its occurrence.
    std::erase_if(state_->failures, [kind](const FailureRule& rule) { return rule.kind == kind; });
    return;
  }
  state_->failures.push_back({kind, occurrence, error, timing});
}

void SimKsSystem::StallStreams(bool stalled) {
  std::lock_guard lock(state_->mutex);
  state_->stalled = stalled;
}

void SimKsSystem::SetClock(Clock clock) {
  {
    std::lock_guard lock(state_->mutex);
    state_->clock = clock;
    const auto now = std::chrono::steady_clock::now();
    for (auto& pin : state_->pins) {
      // Every pin counts time from now, so frames due on the old clock are not granted on the new
      // one.
      pin.runSince = now;
      pin.framesGranted = 0;
    }
  }
  state_->wake.notify_all();
}

void SimKsSystem::AdvanceFrames(std::uint64_t frames) {
  std::lock_guard lock(state_->mutex);
  // Ignored on the real-time clock.
  if (state_->clock != Clock::Manual) return;
  for (auto& pin : state_->pins) state_->GrantFrames(pin, frames);
}

void SimKsSystem::SetCaptureSignal(CaptureSignal signal) {
  std::lock_guard lock(state_->mutex);
  // An empty function puts the ramp back.
  state_->signal = signal ? std::move(signal) : CaptureSignal(RampSample);
}

void SimKsSystem::ShortenCaptures(std::uint64_t frames) {
  std::lock_guard lock(state_->mutex);
  state_->shortCaptureFrames = frames;
}

std::vector<SimPinInstance> SimKsSystem::PinInstances() const {
  std::lock_guard lock(state_->mutex);
  std::vector<SimPinInstance> result;
  for (const auto& pin : state_->pins) result.push_back(pin.instance);
  return result;
}

std::vector<std::uint8_t> SimKsSystem::RenderedBytes() const {
  std::lock_guard lock(state_->mutex);
  return state_->rendered;
}

int SimKsSystem::OpenHandles() const {
  std::lock_guard lock(state_->mutex);
  return static_cast<int>(state_->handles.size());
}

int SimKsSystem::RequestCount(RequestKind kind) const {
  std::lock_guard lock(state_->mutex);
  return state_->requestCounts[static_cast<std::size_t>(kind)];
}

DWORD SimKsSystem::State::CountRequest(RequestKind kind, DWORD* later) {
  // The first rule that matches the kind and this count wins; occurrence 0 matches every count.
  const int count = ++requestCounts[static_cast<std::size_t>(kind)];
  for (const auto& rule : failures) {
    if (rule.kind != kind || (rule.occurrence != 0 && rule.occurrence != count)) continue;
    // A deferred failure needs a caller that passes later; without one the rule fails at once.
    if (rule.timing == FailureTiming::AfterPending && later != nullptr) {
      *later = rule.error;
      return 0;
    }
    return rule.error;
  }
  return 0;
}

namespace {

// A Win32 code as the kernel reports it in an I/O status (FACILITY_NTWIN32).
ULONG_PTR NtStatusOf(DWORD error) { return 0xC0070000u | (error & 0xFFFFu); }

}  // namespace

BOOL SimKsSystem::State::FailLater(DWORD error, LPOVERLAPPED overlapped) {
  // Without an OVERLAPPED the request cannot pend, so it fails at once.
  if (overlapped == nullptr) {
    SetLastError(error);
    return FALSE;
  }
  overlapped->Internal = STATUS_PENDING;
  overlapped->InternalHigh = 0;
  // The worker later writes the status into the OVERLAPPED and sets its event.
  deferred.push_back({EventOf(overlapped), overlapped, 0, NtStatusOf(error)});
  wake.notify_all();
  SetLastError(ERROR_IO_PENDING);
  return FALSE;
}

HANDLE SimKsSystem::State::AddHandle(HandleKind kind, std::size_t index) {
  IdentityHandle identity;
  const HANDLE value = identity.get();
  // The event's handle value is the map key; the entry owns the handle and closes it when removed.
  handles.emplace(value, HandleEntry{kind, index, std::move(identity)});
  return value;
}

HandleEntry* SimKsSystem::State::FindHandle(HANDLE handle) {
  const auto found = handles.find(handle);
  return found == handles.end() ? nullptr : &found->second;
}

BOOL SimKsSystem::State::CompleteProperty(DWORD bytes, LPDWORD bytesReturned, LPOVERLAPPED overlapped) {
  // A request without an OVERLAPPED always completes synchronously, even when Pending is
  // configured.
  if (completion == Completion::Synchronous || overlapped == nullptr) {
    if (bytesReturned != nullptr) *bytesReturned = bytes;
    if (overlapped != nullptr) {
      overlapped->Internal = 0;
      overlapped->InternalHigh = bytes;
    }
    return TRUE;
  }
  overlapped->Internal = STATUS_PENDING;
  overlapped->InternalHigh = 0;
  // Status 0 marks success; the bytes reach InternalHigh when the worker delivers it.
  deferred.push_back({EventOf(overlapped), overlapped, bytes, 0});
  wake.notify_all();
  SetLastError(ERROR_IO_PENDING);
  return FALSE;
}

void SimKsSystem::State::WorkerLoop() {
  std::unique_lock lock(mutex);
  for (;;) {
    // Completions are delivered before the stopping check, so queued ones still reach their
    // callers on shutdown.
    while (!deferred.empty()) {
      const DeferredCompletion done = deferred.front();
      deferred.pop_front();
      done.overlapped->Internal = done.status;
      done.overlapped->InternalHigh = done.bytes;
      if (done.event != nullptr) SetEvent(done.event);
    }
    if (stopping) return;
    const bool ticking = clock == Clock::RealTime && std::ranges::any_of(pins, [](const PinRecord& pin) {
      return pin.instance.open && pin.instance.state == KSSTATE_RUN;
    });
    if (ticking) {
      // A running pin on the real-time clock wakes the loop every millisecond to complete its due
      // packets.
      RealTimeTick();
      wake.wait_for(lock, std::chrono::milliseconds(1));
    } else {
      // Nothing runs on the clock: sleep until a request, a state change or the end.
      wake.wait(lock);
    }
  }
}

}  // namespace tx880::sim
