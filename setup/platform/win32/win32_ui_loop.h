#pragma once
#include <windows.h>

#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "setup/platform/ui_loop.h"
#include "setup/platform/win32/unique_handles.h"

namespace zev::win32 {

// The thread's message queue. Posted calls and null messages go to a hidden message-only window
// of the loop as window messages, so that they also run while a modal loop of the system (a
// message box, a menu) pumps instead of ours; timers are that window's WM_TIMER.
// Build and destroy it on the UI thread.
class Win32UiLoop final : public platform::UiLoop {
 public:
  Win32UiLoop();
  ~Win32UiLoop() override;
  Win32UiLoop(const Win32UiLoop&) = delete;
  Win32UiLoop& operator=(const Win32UiLoop&) = delete;

  bool PumpOne(Milliseconds timeout) override;
  int PumpPending() override;
  Milliseconds Now() const override;
  void Post(Call call) override;
  void Wake() override;

  // Keeps an exception thrown inside a window procedure until the pump that dispatched the
  // message returns, since exceptions must not unwind through the system's frames.
  void Defer(std::exception_ptr error) noexcept;

  // A form whose keyboard input goes through the dialog manager (Tab, Return, Escape, arrows in
  // radio groups) while the loop pumps; removed before the window is destroyed. UI thread.
  void AddDialog(HWND form);
  void RemoveDialog(HWND form) noexcept;

 protected:
  platform::TimerId StartTimer(Milliseconds interval, Call onTick) override;
  void KillTimer(platform::TimerId id) noexcept override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void CheckUiThread(const char* what) const;
  void RethrowDeferred();
  void Dispatch(MSG& message);
  void RunNextCall();
  void Tick(platform::TimerId id);

  const DWORD uiThread_;
  UniqueWindow window_;
  std::mutex mutex_;
  std::deque<Call> calls_;
  // Run-call messages posted and not yet received; a call without one gets it from the next
  // message that arrives (a post can fail when the queue is full).
  std::size_t signalled_ = 0;
  // UI thread only.
  std::map<platform::TimerId, std::shared_ptr<Call>> timers_;
  platform::TimerId nextTimerId_ = 1;
  std::exception_ptr deferred_;
  std::set<HWND> dialogs_;
};

}  // namespace zev::win32
