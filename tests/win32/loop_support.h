#pragma once
// Helpers for tests that run the real message loop. Waits are bounded generously and never
// decide a verdict by how long something took.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "setup/platform/ui_loop.h"

namespace zev::win32::test {

// Pumps until the condition holds or a minute has passed; answers the condition.
bool PumpUntil(platform::UiLoop& loop, const std::function<bool()>& condition);
// Pumps until a handler's Error with that text comes out of the loop (or a minute has passed);
// answers whether it came.
bool PumpUntilThrown(platform::UiLoop& loop, const std::string& what);

struct MessageBoxSeen {
  bool found = false;
  std::string caption;
  std::string text;
  HWND owner = nullptr;
  HWND box = nullptr;
  DWORD thread = 0;  // the thread the answering call ran on
};

// Posts a call that, once the calling thread's message box is up, notes what it shows and
// presses the button (IDOK, IDNO ...). While no box is there yet the call posts itself again,
// so it can only end inside the box's own modal loop.
void AnswerMessageBox(platform::UiLoop& loop, DWORD uiThread, int button,
                      std::shared_ptr<MessageBoxSeen> seen);

std::string WindowText(HWND window);
std::string ClassName(HWND window);

}  // namespace zev::win32::test
