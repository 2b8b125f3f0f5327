/*
 * Runs the UI loop through a hidden message-only window. Post queues calls under a mutex and posts
 * kRunCall; timers are WM_TIMER on the same window; WindowProc runs either kind and defers any
 * exception. PumpOne and PumpPending take messages from the thread's queue and pass each through
 * Dispatch, which lets registered dialogs handle keyboard input and then rethrows a deferred
 * exception on the pumping thread. signalled_ counts kRunCall messages in flight, so a call whose
 * post failed is picked up by a later message.
 */
#include "setup/platform/win32/win32_ui_loop.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>

#include "setup/platform/error.h"
#include "setup/platform/win32/system_error.h"
#include "setup/platform/win32/win32_window_class.h"

namespace zev::win32 {
namespace {

constexpr char kLoopWindowClass[] = "ZevUiLoop";
// A value in the WM_APP range keeps it apart from system and control messages.
constexpr UINT kRunCall = WM_APP + 0x31;
// Messages handled per PumpPending; a bound so a flood of input cannot keep it busy.
constexpr int kMaxPendingMessages = 500;

}  // namespace

Win32UiLoop::Win32UiLoop() : uiThread_(GetCurrentThreadId()) {
  EnsureWindowClass(kLoopWindowClass, &Win32UiLoop::WindowProc);
  window_.Reset(CreateWindowExA(0, kLoopWindowClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleA(nullptr), nullptr));
  if (!window_)
    throw Error("Cannot create the message loop's window. " + SystemErrorText(GetLastError()));
  // The pointer is stored after creation, so messages sent during CreateWindowExA find null and go
  // to DefWindowProcA.
  SetWindowLongPtrA(window_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32UiLoop::~Win32UiLoop() {
  // Clearing the pointer sends any later message to DefWindowProcA instead of to a destroyed loop.
  SetWindowLongPtrA(window_.Get(), GWLP_USERDATA, 0);
}

LRESULT CALLBACK Win32UiLoop::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<Win32UiLoop*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!self || (message != kRunCall && message != WM_TIMER))
    return DefWindowProcA(window, message, wParam, lParam);
  try {
    if (message == kRunCall)
      self->RunNextCall();
    else
      self->Tick(static_cast<platform::TimerId>(wParam));
  } catch (...) {
    self->Defer(std::current_exception());
  }
  return 0;
}

void Win32UiLoop::CheckUiThread(const char* what) const {
  if (GetCurrentThreadId() != uiThread_)
    throw Error(std::string(what) + " was called outside the thread that owns the message loop");
}

void Win32UiLoop::Defer(std::exception_ptr error) noexcept {
  // Only the first exception is kept; later ones are dropped until it has been rethrown.
  if (!deferred_) deferred_ = std::move(error);
}

void Win32UiLoop::RethrowDeferred() {
  // The exchange clears the slot before the throw, so the next pump does not rethrow the same
  // exception.
  if (deferred_) std::rethrow_exception(std::exchange(deferred_, nullptr));
}

void Win32UiLoop::AddDialog(HWND form) {
  CheckUiThread("AddDialog");
  dialogs_.insert(form);
}

void Win32UiLoop::RemoveDialog(HWND form) noexcept { dialogs_.erase(form); }

void Win32UiLoop::Dispatch(MSG& message) {
  // The dialog manager translates and dispatches what it takes itself.
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  // A message whose root window is not a registered dialog, or that the dialog manager declines,
  // is translated and dispatched normally.
  if (!root || !dialogs_.contains(root) || !IsDialogMessageA(root, &message)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  RethrowDeferred();
}

bool Win32UiLoop::PumpOne(Milliseconds timeout) {
  CheckUiThread("PumpOne");
  RethrowDeferred();
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    MSG message{};
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      Dispatch(message);
      return true;
    }
    DWORD wait = INFINITE;
    if (timeout != kForever) {
      auto elapsed = std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - start);
      if (elapsed >= timeout) return false;
      // The remaining time is capped at INFINITE - 1 so a finite timeout never turns into an
      // endless wait. For example, a 100 ms timeout with 30 ms elapsed waits 70 ms.
      wait = static_cast<DWORD>(std::min<Milliseconds::rep>((timeout - elapsed).count(), INFINITE - 1));
    }
    // Returns for input already in the queue too, not only for new input.
    MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

int Win32UiLoop::PumpPending() {
  CheckUiThread("PumpPending");
  RethrowDeferred();
  int handled = 0;
  MSG message{};
  // The cap of kMaxPendingMessages stops the drain even while more messages are waiting.
  while (handled < kMaxPendingMessages && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    ++handled;
    Dispatch(message);
  }
  return handled;
}

platform::UiLoop::Milliseconds Win32UiLoop::Now() const {
  // Steady-clock time since its epoch; only differences between two readings have meaning.
  return std::chrono::duration_cast<Milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void Win32UiLoop::Post(Call call) {
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
    // The count rises before the post and drops back if PostMessageA fails, so it never lags
    // behind the messages actually in the queue.
    ++signalled_;
  }
  if (!PostMessageA(window_.Get(), kRunCall, 0, 0)) {
    std::lock_guard lock(mutex_);
    --signalled_;
  }
}

void Win32UiLoop::Wake() { PostMessageA(window_.Get(), WM_NULL, 0, 0); }

void Win32UiLoop::RunNextCall() {
  Call call;
  bool another = false;
  {
    std::lock_guard lock(mutex_);
    if (signalled_) --signalled_;
    if (calls_.empty()) return;
    call = std::move(calls_.front());
    calls_.pop_front();
    // When more calls remain than messages in flight, one more message is posted. For example,
    // three posts with the second failing leave signalled_ at 2; the first run pops a call and
    // brings it to 1, sees 2 calls left and posts again.
    another = calls_.size() > signalled_;
    if (another) ++signalled_;
  }
  if (another && !PostMessageA(window_.Get(), kRunCall, 0, 0)) {
    std::lock_guard lock(mutex_);
    --signalled_;
  }
  // The call runs outside the lock, so it may Post again without deadlocking.
  if (call) call();
}

platform::TimerId Win32UiLoop::StartTimer(Milliseconds interval, Call onTick) {
  CheckUiThread("SetTimer");
  platform::TimerId id = nextTimerId_++;
  // Intervals longer than USER_TIMER_MAXIMUM are clamped to it.
  auto milliseconds = static_cast<UINT>(std::min<Milliseconds::rep>(interval.count(), USER_TIMER_MAXIMUM));
  if (!::SetTimer(window_.Get(), id, milliseconds, nullptr))
    throw Error("Cannot start a timer. " + SystemErrorText(GetLastError()));
  // The callback is held by shared_ptr so that Tick can keep it alive even if the callback kills
  // its own timer.
  timers_.emplace(id, std::make_shared<Call>(std::move(onTick)));
  return id;
}

void Win32UiLoop::KillTimer(platform::TimerId id) noexcept {
  ::KillTimer(window_.Get(), id);
  timers_.erase(id);
}

void Win32UiLoop::Tick(platform::TimerId id) {
  auto timer = timers_.find(id);
  if (timer == timers_.end()) return;  // a tick queued before the timer was killed
  std::shared_ptr<Call> onTick = timer->second;  // the tick may kill its own timer
  if (*onTick) (*onTick)();
}

}  // namespace zev::win32
