#include "user_input.h"

#include <array>

#include "loop_support.h"

namespace zev::win32::test {
namespace {

constexpr LPARAM kRepeatOnce = 1;
// The key-up bits of a key message's lParam: previous state down, transition.
constexpr LPARAM kReleased = static_cast<LPARAM>(0xC0000000u);
constexpr LPARAM kAltDown = 1 << 29;

HWND KeyboardTarget() {
  HWND focus = GetFocus();
  return focus ? focus : GetActiveWindow();
}

LPARAM KeyParam(UINT key) { return kRepeatOnce | static_cast<LPARAM>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC)) << 16; }

// Holds Shift in the thread's keyboard state, which the dialog manager asks on Tab.
class HeldShift {
 public:
  explicit HeldShift(bool hold) : hold_(hold) {
    if (!hold_) return;
    GetKeyboardState(saved_.data());
    std::array<BYTE, 256> held = saved_;
    held[VK_SHIFT] = held[VK_LSHIFT] = 0x80;
    SetKeyboardState(held.data());
  }
  ~HeldShift() {
    if (hold_) SetKeyboardState(saved_.data());
  }
  HeldShift(const HeldShift&) = delete;
  HeldShift& operator=(const HeldShift&) = delete;

 private:
  bool hold_;
  std::array<BYTE, 256> saved_{};
};

}  // namespace

void Settle(platform::UiLoop& loop) {
  bool reached = false;
  loop.Post([&reached] { reached = true; });
  PumpUntil(loop, [&] { return reached; });
}

void PressKey(platform::UiLoop& loop, UINT key, bool shift) {
  HeldShift held(shift);
  HWND target = KeyboardTarget();
  PostMessageA(target, WM_KEYDOWN, key, KeyParam(key));
  Settle(loop);
  // The key goes up where the focus is now.
  PostMessageA(KeyboardTarget(), WM_KEYUP, key, KeyParam(key) | kReleased);
  Settle(loop);
}

void PressAltF4(platform::UiLoop& loop) {
  PostMessageA(KeyboardTarget(), WM_SYSKEYDOWN, VK_F4, KeyParam(VK_F4) | kAltDown);
  PostMessageA(KeyboardTarget(), WM_SYSKEYUP, VK_F4, KeyParam(VK_F4) | kAltDown | kReleased);
  Settle(loop);
}

void ClickAt(platform::UiLoop& loop, HWND window, POINT point) {
  const LPARAM at = MAKELPARAM(point.x, point.y);
  PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(window, WM_LBUTTONUP, 0, at);
  Settle(loop);
}

void ScrollBar(platform::UiLoop& loop, HWND window, WORD code) {
  // lParam null: the window's own bar, not a scroll bar control.
  PostMessageA(window, WM_VSCROLL, MAKEWPARAM(code, 0), 0);
  Settle(loop);
}

void TurnWheel(platform::UiLoop& loop, HWND window, int notches) {
  RECT r{};
  GetWindowRect(window, &r);
  // Over the window's middle, in screen coordinates as the system gives them.
  const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(notches * WHEEL_DELTA)), at);
  Settle(loop);
}

}  // namespace zev::win32::test
