// What the form does with its messages: its controls' notifications (passed on by their
// containers), colours, owner drawing, the dialog manager's questions and close requests.
#include "setup/platform/win32/win32_dialog_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include "setup/platform/win32/win32_check_list.h"
#include "setup/platform/win32/win32_glyph_button.h"
#include "setup/platform/win32/win32_page_control.h"
#include "setup/platform/win32/win32_subclass.h"
#include "setup/platform/win32/win32_tree_items.h"

namespace zev::win32 {
namespace {

using ui::ControlKind;

// The last notification of a track bar's or up-down's move (TB_ENDTRACK, SB_ENDSCROLL).
constexpr WORD kEndOfMove = 8;

// Labels and images are created with SS_NOTIFY, which makes a static send STN_CLICKED.
bool IsClick(ControlKind kind, WORD code) {
  switch (kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return code == BN_CLICKED;
    case ControlKind::Label:
    case ControlKind::Image:
    case ControlKind::Shape: return code == STN_CLICKED;
    default: return false;
  }
}

bool IsChange(ControlKind kind, WORD code) {
  switch (kind) {
    case ControlKind::Edit:
    case ControlKind::Memo: return code == EN_CHANGE;
    case ControlKind::ListBox: return code == LBN_SELCHANGE;
    // A toggled check mark counts as a change, as does a new selection.
    case ControlKind::CheckListBox: return code == LBN_SELCHANGE || code == kCheckToggled;
    case ControlKind::ComboBox: return code == CBN_SELCHANGE || code == CBN_EDITCHANGE;
    default: return false;
  }
}

}  // namespace

std::optional<LRESULT> Win32DialogWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE: CloseRequested(); return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are used by the system, so the command is masked
      // before comparing.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        // The page is minimised first; the pool may then hide it in the tray.
        LRESULT result = DefWindowProcA(window_.Get(), message, wParam, lParam);
        if (!quiet_ && events_.minimised) events_.minimised();
        return result;
      }
      // Alt+F4 and the taskbar ask here; the greyed close box does not stop them.
      if ((wParam & 0xFFF0) != SC_CLOSE) return std::nullopt;
      CloseRequested();
      return 0;
    case WM_CONTEXTMENU: {
      // The context menu's wParam is the window under the click; IndexOfWindow walks up from it to
      // a planned control.
      std::optional<std::size_t> index = IndexOfWindow(reinterpret_cast<HWND>(wParam));
      if (!index || plan_.controls[*index].kind != ControlKind::TreeView) return std::nullopt;
      // -1 as the point: the context-menu key.
      std::optional<POINT> mouse;
      // GET_X_LPARAM keeps the sign, so points on monitors left of or above the primary one stay
      // negative.
      if (lParam != -1) mouse = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      OpenNodeMenu(*index, mouse, false);
      return 0;
    }
    case WM_COMMAND: OnCommand(wParam, lParam); return 0;
    case WM_NOTIFY: OnNotify(*reinterpret_cast<const NMHDR*>(lParam)); return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    // TRUE tells the system the item was drawn.
    case WM_DRAWITEM: OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_MEASUREITEM: {
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // While a list is still being created, its window is not yet in controls_, so IndexOfId
      // finds nothing and default processing answers; MakeCheckList then sets the same height.
      std::optional<std::size_t> index = IndexOfId(static_cast<int>(item.CtlID));
      if (!index) return std::nullopt;
      item.itemHeight = static_cast<UINT>(resources_.gdi.LineHeight(plan_.controls[*index].font) + 2);
      return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
      std::optional<std::size_t> index = IndexOfWindow(reinterpret_cast<HWND>(lParam));
      // The final notification of a drag or step is skipped, so a move reports its change only
      // once.
      if (index && LOWORD(wParam) != kEndOfMove) Changed(*index);
      return 0;
    }
    case kMemoScrolled: {
      if (std::optional<std::size_t> index = IndexOfWindow(reinterpret_cast<HWND>(lParam)))
        Tell(events_.scrolled, *index);
      return 0;
    }
    case kEditKeyUp: {
      if (std::optional<std::size_t> index = IndexOfWindow(reinterpret_cast<HWND>(lParam)))
        Tell(events_.keyUp, *index);
      return 0;
    }
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window_.Get(), &client);
      // The client area is filled with the form's colour, and 1 says it was erased.
      FillRect(reinterpret_cast<HDC>(wParam), &client, resources_.gdi.Brush(plan_.Form().colour));
      return 1;
    }
    case DM_GETDEFID: {
      // A push button with the focus is the one Return presses, as in dialogs; otherwise the
      // form's default button.
      std::optional<std::size_t> button = IndexOfWindow(GetFocus());
      // A focused control that is not a push button, or focus outside the form, falls back to the
      // first visible and enabled default button.
      if (!button || plan_.controls[*button].kind != ControlKind::Button) button = MarkedButton(false);
      if (!button) return 0;
      // DC_HASDEFID in the high word marks the id in the low word as valid; 0 means no default
      // button.
      return MAKELRESULT(GetDlgCtrlID(controls_[*button]), DC_HASDEFID);
    }
    case WM_NEXTDLGCTL: FocusNext(wParam, lParam); return 0;
    case WM_ACTIVATE: return OnActivate(wParam);
    default: return std::nullopt;
  }
}

void Win32DialogWindow::OpenNodeMenu(std::size_t tree, std::optional<POINT> mouse, bool onImage) {
  if (quiet_ || !events_.nodeMenu) return;
  // With a point, the node under it; without one, from the context-menu key, the selected node.
  std::optional<TreeNodeAt> node = mouse ? NodeAtScreenPoint(controls_[tree], *mouse) : SelectedNode(controls_[tree]);
  // Clicks open the menu only when they land on a node's image.
  if (!node || (onImage && !node->onImage)) return;
  // The context-menu key places the menu at the node's lower-right corner.
  const POINT at = mouse.value_or(node->lowerRight);
  events_.nodeMenu(plan_.controls[tree].name, node->index, {static_cast<int>(at.x), static_cast<int>(at.y)});
}

void Win32DialogWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  const WORD id = LOWORD(wParam), code = HIWORD(wParam);
  // The dialog manager's Escape; its Return comes as the default button's own click, or as
  // IDOK when there is none, which presses nothing.
  if (id == IDCANCEL && !IndexOfWindow(reinterpret_cast<HWND>(lParam))) {
    if (std::optional<std::size_t> cancel = MarkedButton(true))
      Click(*cancel);
    else
      CloseRequested();
    return;
  }
  // Ids outside the controls' range, IDOK among them, are ignored.
  std::optional<std::size_t> index = IndexOfId(id);
  if (!index) return;
  const ControlKind kind = plan_.controls[*index].kind;
  if (IsClick(kind, code)) {
    // The radio is checked before the click event, so the handler sees the new state.
    if (kind == ControlKind::RadioButton) CheckRadio(*index);
    Click(*index);
  }
  if (IsChange(kind, code)) Changed(*index);
}

void Win32DialogWindow::OnNotify(const NMHDR& header) {
  std::optional<std::size_t> index = IndexOfWindow(header.hwndFrom);
  if (!index) return;
  switch (plan_.controls[*index].kind) {
    case ControlKind::PageControl:
      if (header.code != static_cast<UINT>(TCN_SELCHANGE)) return;
      // The new sheet is shown before the change event, so the handler finds it on screen.
      ShowSelectedSheet(header.hwndFrom);
      Changed(*index);
      return;
    case ControlKind::TreeView:
      if (header.code == static_cast<UINT>(TVN_SELCHANGEDA) || header.code == static_cast<UINT>(TVN_SELCHANGEDW))
        Changed(*index);
      // A click's mouse-up on a node's image opens its menu.
      if (header.code == static_cast<UINT>(NM_CLICK)) {
        POINT mouse{};
        // NM_CLICK carries no point, so the cursor's screen position stands in for it.
        GetCursorPos(&mouse);
        OpenNodeMenu(*index, mouse, true);
      }
      return;
    default: return;
  }
}

LRESULT Win32DialogWindow::OnControlColour(HDC dc, HWND control) {
  std::optional<std::size_t> index = IndexOfWindow(control);
  // A window that is no planned control gets the form's colours, index 0.
  const ui::PlannedControl& planned = plan_.controls[index.value_or(0)];
  SetTextColor(dc, ColourRef(planned.font.colour));
  SetBkColor(dc, ColourRef(planned.colour));
  // The brush comes from the form's GDI cache, which outlives the call.
  return reinterpret_cast<LRESULT>(resources_.gdi.Brush(planned.colour));
}

void Win32DialogWindow::OnDrawItem(const DRAWITEMSTRUCT& item) {
  std::optional<std::size_t> index = IndexOfId(static_cast<int>(item.CtlID));
  if (!index) return;
  const ui::PlannedControl& control = plan_.controls[*index];
  if (control.kind == ControlKind::CheckListBox) DrawCheckListItem(item, control, resources_.gdi);
  if (control.kind == ControlKind::Button)
    DrawGlyphButton(item, control, GlyphOf(item.hwndItem), MarkedButton(false) == index, resources_.gdi);
}

std::optional<LRESULT> Win32DialogWindow::OnActivate(WPARAM wParam) {
  HWND form = window_.Get();
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    // The focus is remembered only if it lies inside the form.
    if (focus && IsChild(form, focus)) lastFocus_ = focus;
    return std::nullopt;
  }
  // Back to the control that had the focus, as dialogs do.
  HWND target = lastFocus_ && IsWindow(lastFocus_) && IsChild(form, lastFocus_) ? lastFocus_
                                                                                 : GetNextDlgTabItem(form, nullptr, FALSE);
  if (!target) return std::nullopt;
  SetFocus(target);
  return 0;
}

void Win32DialogWindow::FocusNext(WPARAM wParam, LPARAM lParam) {
  HWND form = window_.Get();
  // A non-zero low word of lParam makes wParam the target window; otherwise a non-zero wParam
  // means the previous control rather than the next.
  HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                               : GetNextDlgTabItem(form, GetFocus(), wParam != 0);
  if (!target) return;
  SetFocus(target);
  // Tabbing into an edit selects its text, as in dialogs.
  if (SendMessageA(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(target, EM_SETSEL, 0, -1);
}

}  // namespace zev::win32
