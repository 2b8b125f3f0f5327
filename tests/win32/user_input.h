#pragma once
// The user at the keyboard and mouse of a real window, as the messages the system would queue:
// posted to the window they go to and handled through the loop (and so through the dialog
// manager), waiting until the loop has handled them, never for a time.
#include <windows.h>

#include "setup/platform/ui_loop.h"

namespace zev::win32::test {

// Handles what is queued now, input posted before the call included.
void Settle(platform::UiLoop& loop);
// A key pressed and released in the window with the keyboard focus (the active window when no
// control has it); with shift, Shift is held meanwhile.
void PressKey(platform::UiLoop& loop, UINT key, bool shift = false);
// Alt+F4 in the window with the focus.
void PressAltF4(platform::UiLoop& loop);
// The left button pressed and released at a point of the window's client area.
void ClickAt(platform::UiLoop& loop, HWND window, POINT point);
// A window's own vertical scroll bar used once (SB_PAGEDOWN, SB_BOTTOM ...), as the bar tells it.
void ScrollBar(platform::UiLoop& loop, HWND window, WORD code);
// The mouse wheel turned over the window by whole notches, towards the user when negative.
void TurnWheel(platform::UiLoop& loop, HWND window, int notches);

}  // namespace zev::win32::test
