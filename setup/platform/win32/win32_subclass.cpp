#include "setup/platform/win32/win32_subclass.h"

namespace zev::win32 {
namespace {

constexpr char kOriginalProcedure[] = "ZevOriginalProcedure";

WNDPROC Original(HWND window) { return reinterpret_cast<WNDPROC>(GetPropA(window, kOriginalProcedure)); }

LRESULT CALLBACK GroupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsParentNotification(message))
    return SendMessageA(GetAncestor(window, GA_ROOT), message, wParam, lParam);
  if (message == WM_ERASEBKGND) {
    // The form answers with the box's colour, as it does for the box's own caption.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(GetAncestor(window, GA_ROOT), WM_CTLCOLORSTATIC,
                                                       wParam, reinterpret_cast<LPARAM>(window)));
    RECT client{};
    GetClientRect(window, &client);
    if (brush) FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
    return 1;
  }
  return CallOriginal(window, message, wParam, lParam);
}

// The end of a move of the bar moves nothing more.
bool Scrolls(UINT message, WPARAM wParam) {
  return message == WM_MOUSEWHEEL || (message == WM_VSCROLL && LOWORD(wParam) != SB_ENDSCROLL);
}

LRESULT CALLBACK MemoProc(HWND memo, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallOriginal(memo, message, wParam, lParam);
  // After the edit's own handling, so that the form reads where the text now stands.
  if (Scrolls(message, wParam))
    SendMessageA(GetAncestor(memo, GA_ROOT), kMemoScrolled, 0, reinterpret_cast<LPARAM>(memo));
  return result;
}

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallOriginal(edit, message, wParam, lParam);
  // After the edit's own handling, so that the form reads where the caret now stands.
  if (message == WM_KEYUP) SendMessageA(GetAncestor(edit, GA_ROOT), kEditKeyUp, 0, reinterpret_cast<LPARAM>(edit));
  return result;
}

}  // namespace

void Subclass(HWND window, WNDPROC procedure) {
  auto original = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
  SetPropA(window, kOriginalProcedure, reinterpret_cast<HANDLE>(original));
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
}

LRESULT CallOriginal(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC original = Original(window);
  if (!original) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    RemovePropA(window, kOriginalProcedure);
  }
  return CallWindowProcA(original, window, message, wParam, lParam);
}

bool IsParentNotification(UINT message) {
  switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_HSCROLL:
    case WM_VSCROLL: return true;
    default: return false;
  }
}

void MakeGroupBoxContainer(HWND groupBox) { Subclass(groupBox, &GroupBoxProc); }

void MakeScrollReportingMemo(HWND memo) { Subclass(memo, &MemoProc); }

void MakeKeyReportingEdit(HWND edit) { Subclass(edit, &EditProc); }

}  // namespace zev::win32
