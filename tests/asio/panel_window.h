#pragma once
// Finding the driver's control panel on the test display: the visible dialog of this process.
#include <windows.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "driver_test_host.h"

namespace tx880::asio::test {

struct FindDialog {
  HWND found = nullptr;
  static BOOL CALLBACK Visit(HWND window, LPARAM context) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char className[32] = {};
    GetClassNameA(window, className, sizeof className);
    if (process == GetCurrentProcessId() && std::strcmp(className, "#32770") == 0 &&
        IsWindowVisible(window)) {
      reinterpret_cast<FindDialog*>(context)->found = window;
      return FALSE;
    }
    return TRUE;
  }
};

// The visible panel of this process; null when none appears within the safety bound.
inline HWND WaitForPanel() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSafetyMs);
  while (std::chrono::steady_clock::now() < deadline) {
    FindDialog find;
    EnumWindows(&FindDialog::Visit, reinterpret_cast<LPARAM>(&find));
    if (find.found != nullptr) return find.found;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return nullptr;
}

}  // namespace tx880::asio::test
