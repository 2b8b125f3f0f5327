/*
 * Maps each planned control kind to the native window class, style and extended style it is
 * created with. A helper per family (labels, buttons, edits, lists) turns the plan's options into
 * style bits. IsContainer tells the form which controls hold child windows, and StackingRank tells
 * it how siblings are ordered in the z-order. NativeClassOf throws for the Form and NonVisual
 * kinds, which do not become child windows.
 */
#include "setup/platform/win32/win32_control_classes.h"

#include <commctrl.h>

#include "setup/platform/error.h"
#include "setup/platform/win32/win32_check_list.h"
#include "setup/platform/win32/win32_painted_controls.h"

namespace zev::win32 {
namespace {

using ui::Alignment;
using ui::ControlKind;

DWORD LabelStyle(const ui::PlannedControl& label) {
  // Without showAccelChar, SS_NOPREFIX shows an ampersand literally instead of underlining the
  // next letter.
  DWORD style = SS_NOTIFY | (label.showAccelChar ? 0 : SS_NOPREFIX) | (label.framed ? SS_SUNKEN : 0);
  switch (label.alignment) {
    // Centred and right-aligned texts that do not wrap end in an ellipsis when too long;
    // left-aligned ones fall through to the last line.
    case Alignment::Centre: return style | SS_CENTER | (label.wordWrap ? 0 : SS_ENDELLIPSIS);
    case Alignment::Right: return style | SS_RIGHT | (label.wordWrap ? 0 : SS_ENDELLIPSIS);
    case Alignment::Left: break;
  }
  // SS_LEFT wraps its lines, while SS_LEFTNOWORDWRAP clips them.
  return style | (label.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
}

DWORD ButtonStyle(const ui::PlannedControl& button) {
  // Multiline captions apply to push buttons, check boxes and radio buttons; a group box never
  // gets BS_MULTILINE.
  const DWORD lines = button.wordWrap ? BS_MULTILINE : 0;
  switch (button.kind) {
    case ControlKind::CheckBox: return BS_AUTOCHECKBOX | lines;
    case ControlKind::RadioButton: return BS_AUTORADIOBUTTON | lines;
    case ControlKind::GroupBox: return BS_GROUPBOX;
    default: break;
  }
  // A system button with a bitmap shows no caption: glyph buttons are drawn by the form.
  if (!button.picture.empty()) return BS_OWNERDRAW;
  return (button.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | lines;
}

DWORD EditStyle(const ui::PlannedControl& edit) {
  DWORD style = ES_AUTOHSCROLL | (edit.readOnly ? ES_READONLY : 0) | (edit.passwordChar ? ES_PASSWORD : 0);
  // A single-line edit keeps ES_PASSWORD; a memo's style is rebuilt from scratch, so a password
  // character has no effect on it.
  if (edit.kind == ControlKind::Edit) return style;
  // Example: a read-only memo with word wrap and vertical bars gets ES_MULTILINE, ES_WANTRETURN,
  // ES_AUTOVSCROLL, ES_READONLY and WS_VSCROLL, but no ES_AUTOHSCROLL.
  style = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | (edit.readOnly ? ES_READONLY : 0);
  // Without its own horizontal scrolling a memo wraps its lines.
  if (!edit.wordWrap) style |= ES_AUTOHSCROLL;
  if (edit.scrollBars == ui::ScrollBars::Vertical || edit.scrollBars == ui::ScrollBars::Both) style |= WS_VSCROLL;
  if (edit.scrollBars == ui::ScrollBars::Horizontal || edit.scrollBars == ui::ScrollBars::Both) style |= WS_HSCROLL;
  if (edit.alignment == Alignment::Centre) style |= ES_CENTER;
  if (edit.alignment == Alignment::Right) style |= ES_RIGHT;
  return style;
}

DWORD ListStyle(const ui::PlannedControl& list) {
  // LBS_NOINTEGRALHEIGHT keeps the planned height instead of shrinking the list to a whole number
  // of items.
  DWORD style = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | (list.multiSelect ? LBS_EXTENDEDSEL : 0);
  // A check list adds owner-drawn fixed items with strings, which win32_check_list draws and
  // toggles.
  return list.kind == ControlKind::CheckListBox ? style | kCheckListStyle : style;
}

DWORD Vertical(const ui::PlannedControl& c, DWORD yes, DWORD no) { return c.vertical ? yes : no; }

}  // namespace

NativeClass NativeClassOf(const ui::PlannedControl& c) {
  // WS_EX_CONTROLPARENT lets the dialog manager's Tab and arrow keys walk into a container's
  // children.
  constexpr DWORD kContainer = WS_EX_CONTROLPARENT;
  switch (c.kind) {
    case ControlKind::Label: return {"STATIC", LabelStyle(c), 0};
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return {"BUTTON", ButtonStyle(c), 0};
    // A group box clips its children so its own painting does not cover them.
    case ControlKind::GroupBox: return {"BUTTON", ButtonStyle(c) | WS_CLIPCHILDREN, kContainer};
    case ControlKind::Edit:
    case ControlKind::Memo: return {"EDIT", EditStyle(c), WS_EX_CLIENTEDGE};
    case ControlKind::ListBox:
    case ControlKind::CheckListBox: return {"LISTBOX", ListStyle(c), WS_EX_CLIENTEDGE};
    case ControlKind::ComboBox:
      return {"COMBOBOX",
              static_cast<DWORD>(WS_VSCROLL | CBS_AUTOHSCROLL | (c.dropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN)), 0};
    case ControlKind::Panel:
    case ControlKind::TabSheet: return {PaintedControlClass(), WS_CLIPCHILDREN, kContainer};
    case ControlKind::Bevel:
    case ControlKind::Shape: return {PaintedControlClass(), 0, 0};
    case ControlKind::Image:
      return {"STATIC",
              static_cast<DWORD>(SS_BITMAP | SS_NOTIFY | (c.centre ? SS_CENTERIMAGE : 0) |
                                 (c.stretch ? SS_REALSIZECONTROL : 0)),
              0};
    case ControlKind::ProgressBar:
      return {PROGRESS_CLASSA, static_cast<DWORD>((c.smooth ? PBS_SMOOTH : 0) | Vertical(c, PBS_VERTICAL, 0)), 0};
    case ControlKind::TrackBar:
      // A track bar is horizontal unless planned vertical; an up-down is vertical unless it is
      // not.
      return {TRACKBAR_CLASSA, static_cast<DWORD>(TBS_AUTOTICKS | Vertical(c, TBS_VERT, TBS_HORZ)), 0};
    case ControlKind::UpDown:
      return {UPDOWN_CLASSA,
              static_cast<DWORD>(UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS | Vertical(c, 0, UDS_HORZ)), 0};
    case ControlKind::PageControl: return {WC_TABCONTROLA, WS_CLIPCHILDREN, kContainer};
    case ControlKind::TreeView:
      return {WC_TREEVIEWA,
              static_cast<DWORD>(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS),
              WS_EX_CLIENTEDGE};
    // A placeholder is an empty static with a sunken edge.
    case ControlKind::Placeholder: return {"STATIC", 0, WS_EX_CLIENTEDGE};
    case ControlKind::Form:
    case ControlKind::NonVisual: break;
  }
  // Form and NonVisual leave the switch, and so would any kind not listed; all of them end here.
  throw Error(c.Describe() + " is not a control inside a form");
}

bool IsContainer(ui::ControlKind kind) {
  switch (kind) {
    case ControlKind::Panel:
    case ControlKind::GroupBox:
    case ControlKind::TabSheet:
    case ControlKind::PageControl: return true;
    default: return false;
  }
}

// Lower ranks sort earlier and so lie higher: 0 for windowed controls with a tab order of 0 or
// more, 1 for those with a negative one, 2 for labels and images, 3 for bevels and shapes; a
// button with tabOrder -1 thus ranks 1.
int StackingRank(const ui::PlannedControl& c) {
  switch (c.kind) {
    case ControlKind::Bevel:
    case ControlKind::Shape: return 3;
    case ControlKind::Label:
    case ControlKind::Image: return 2;
    default: return c.tabOrder >= 0 ? 0 : 1;
  }
}

}  // namespace zev::win32
