#pragma once
// Native controls that need more than their class gives: a procedure of ours in front of the
// class's own, which it calls for everything it leaves alone.
#include <windows.h>

namespace zev::win32 {

// Puts the procedure in front of the window's; it is taken out again when the window is
// destroyed.
void Subclass(HWND window, WNDPROC procedure);
// The class's own procedure for the message.
LRESULT CallOriginal(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Messages a control sends its parent about itself (commands, notifications, colours, owner
// drawing, scrolling); a container passes them on to the form so that each is handled once.
bool IsParentNotification(UINT message);

// A group box as a container: its children's notifications go to the form, and it paints its
// inside, which the class leaves to its parent, in its own colour.
void MakeGroupBoxContainer(HWND groupBox);

// Sent to the form once a memo has handled a move of its vertical bar or a turn of the wheel;
// lParam is the memo. The edit's own EN_VSCROLL comes before it has moved.
constexpr UINT kMemoScrolled = WM_APP + 0x32;

// A memo (a multi-line edit) that tells its form when it has scrolled.
void MakeScrollReportingMemo(HWND memo);

// Sent to the form once a one-line edit has handled a key's release; lParam is the edit.
constexpr UINT kEditKeyUp = WM_APP + 0x33;

// A one-line edit that tells its form when a key was released in it.
void MakeKeyReportingEdit(HWND edit);

}  // namespace zev::win32
