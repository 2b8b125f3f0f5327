/*
 * Drives a platform::UiLoop from tests. PumpUntil pumps in 100 ms slices until a condition holds
 * or a minute passes. PumpUntilThrown uses it to wait for a handler's Error with a given text.
 * AnswerMessageBox posts an Answer that re-posts itself on the loop until the UI thread has a
 * message box, then records what the box shows and presses a button.
 */
#include "loop_support.h"

#include <chrono>

#include "setup/platform/error.h"

namespace zev::win32::test {
namespace {

// Re-posts per box; thousands of turns of the box's loop, far more than it needs to come up.
constexpr int kMaxRepost = 100000;

// Returning FALSE stops EnumThreadWindows at the first window whose class matches and leaves its
// handle in found; TRUE lets the enumeration continue.
BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
  if (ClassName(window) != "#32770") return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

struct Answer {
  platform::UiLoop* loop;
  DWORD uiThread;
  int button;
  std::shared_ptr<MessageBoxSeen> seen;
  int turns = 0;

  // After kMaxRepost turns without a box it gives up quietly, leaving seen->found false.
  void operator()() {
    HWND box = nullptr;
    EnumThreadWindows(uiThread, &FindMessageBox, reinterpret_cast<LPARAM>(&box));
    if (!box) {
      if (++turns < kMaxRepost) loop->Post(*this);
      return;
    }
    seen->found = true;
    seen->box = box;
    seen->caption = WindowText(box);
    seen->text = WindowText(GetDlgItem(box, 0xFFFF));  // the message text
    seen->owner = GetWindow(box, GW_OWNER);
    seen->thread = GetCurrentThreadId();
    // The command is posted, so the box handles it after this call has returned.
    PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
  }
};

}  // namespace

bool PumpUntil(platform::UiLoop& loop, const std::function<bool()>& condition) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    loop.PumpOne(std::chrono::milliseconds(100));
  }
  return true;
}

bool PumpUntilThrown(platform::UiLoop& loop, const std::string& what) {
  bool thrown = false;
  PumpUntil(loop, [&] {
    try {
      loop.PumpPending();
    } catch (const Error& error) {
      // Only an Error with exactly this text counts; any other Error is swallowed and pumping goes
      // on.
      thrown = error.what() == what;
    }
    return thrown;
  });
  return thrown;
}

void AnswerMessageBox(platform::UiLoop& loop, DWORD uiThread, int button,
                      std::shared_ptr<MessageBoxSeen> seen) {
  loop.Post(Answer{&loop, uiThread, button, std::move(seen)});
}

std::string WindowText(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof(text));
  return text;
}

std::string ClassName(HWND window) {
  char name[128] = {};
  GetClassNameA(window, name, sizeof(name));
  return name;
}

}  // namespace zev::win32::test
