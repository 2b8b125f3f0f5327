/*
 * Turns an owner-drawn list box into a check list. Each item's mark lives in its item data, where
 * 1 means checked. A subclassed window procedure toggles the mark on a click inside the left
 * square or on Space. DrawCheckListItem paints the square and the label when the parent gets
 * WM_DRAWITEM. Each toggle first flips the data and then sends the parent a WM_COMMAND with
 * kCheckToggled, so the parent sees it like any other list notification. MakeCheckList must run on
 * a list box created with kCheckListStyle before clicks and Space toggle anything.
 */
#include "setup/platform/win32/win32_check_list.h"

#include <string>

#include "setup/platform/win32/win32_subclass.h"

namespace zev::win32 {
namespace {

// The check square is as wide as an item is high, so the item height doubles as the width of the
// clickable zone; DrawCheckListItem draws its square with the same side.
int BoxWidth(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)); }

void Toggle(HWND list, int index) {
  // The parent is told only after the data changed, so an ItemChecked call from its handler
  // already sees the new mark; the lParam carries the list so the parent can find the sender.
  SetItemChecked(list, index, !ItemChecked(list, index));
  SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), kCheckToggled),
               reinterpret_cast<LPARAM>(list));
}

LRESULT CALLBACK CheckListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The list's own procedure runs first, so the click still selects the item and moves the
      // caret as usual; the toggle comes on top of that.
      LRESULT result = CallOriginal(list, message, wParam, lParam);
      // Cast through short so a point left of the client area stays negative; with items 18 high,
      // x = 5 lies in the square and x = 30 does not.
      const int x = static_cast<short>(LOWORD(lParam));
      // LB_ITEMFROMPOINT takes the client point packed as in the mouse message and returns the
      // item index in the low word.
      DWORD hit = static_cast<DWORD>(SendMessageA(list, LB_ITEMFROMPOINT, 0, lParam));
      // The high word says the point lies below the last item.
      if (x < BoxWidth(list) && HIWORD(hit) == 0) Toggle(list, LOWORD(hit));
      return result;
    }
    case WM_CHAR:
      // Space toggles the caret item, which need not be selected; a caret of -1 in an empty list
      // fails the range check and toggles nothing.
      if (wParam == VK_SPACE) {
        int caret = static_cast<int>(SendMessageA(list, LB_GETCARETINDEX, 0, 0));
        if (caret >= 0 && caret < SendMessageA(list, LB_GETCOUNT, 0, 0)) Toggle(list, caret);
        // Returning 0 keeps the space from reaching the list's own procedure.
        return 0;
      }
      break;
    default: break;
  }
  // Every other message, and every other character, goes to the list's own procedure.
  return CallOriginal(list, message, wParam, lParam);
}

}  // namespace

void MakeCheckList(HWND list, int itemHeight) {
  SendMessageA(list, LB_SETITEMHEIGHT, 0, itemHeight);
  Subclass(list, &CheckListProc);
}

// Any data other than 1 counts as unchecked; an index out of range makes the message return
// LB_ERR, so it reads as false.
bool ItemChecked(HWND list, int index) { return SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0) == 1; }

void SetItemChecked(HWND list, int index, bool checked) {
  SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), checked ? 1 : 0);
  RECT item{};
  // Only the item's own rectangle is repainted, and only when the index exists; FALSE leaves the
  // background alone because the drawing fills it itself.
  if (SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != LB_ERR)
    InvalidateRect(list, &item, FALSE);
}

void DrawCheckListItem(const DRAWITEMSTRUCT& item, const ui::PlannedControl& list, FormGdi& gdi) {
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  // The background is filled even for the item -1, so an empty focused list still gets the
  // control's colour.
  FillRect(dc, &area, gdi.Brush(list.colour));
  if (item.itemID == static_cast<UINT>(-1)) return;  // an empty list with the focus
  // The square's side is the item height; inset by one pixel, an item 18 high at left 0 gets a
  // mark from 1 to 17.
  const int box = area.bottom - area.top;
  RECT mark{area.left + 1, area.top + 1, area.left + box - 1, area.bottom - 1};
  UINT state = DFCS_BUTTONCHECK | DFCS_FLAT | (ItemChecked(item.hwndItem, static_cast<int>(item.itemID)) ? DFCS_CHECKED : 0);
  if (item.itemState & ODS_DISABLED) state |= DFCS_INACTIVE;
  DrawFrameControl(dc, &mark, DFC_BUTTON, state);

  // The label starts two pixels past the square, and the highlight and focus rectangle cover only
  // this part.
  RECT text{area.left + box + 2, area.top, area.right, area.bottom};
  // One extra character for the terminator LB_GETTEXT writes; the resize then trims the string to
  // the length the message returns.
  std::string label(static_cast<std::size_t>(SendMessageA(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0)) + 1, '\0');
  label.resize(static_cast<std::size_t>(
      SendMessageA(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(label.data()))));
  if (selected) FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
  ObjectSelection font(dc, gdi.Font(list.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                            : (item.itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT)
                                                              : ColourRef(list.font.colour));
  RECT inner = text;
  inner.left += 2;
  DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &inner,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &text);
}

}  // namespace zev::win32
