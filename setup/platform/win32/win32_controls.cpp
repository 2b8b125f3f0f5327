/*
 * Creates, reads and changes the native window of each planned control. CreateControl builds the
 * window from NativeClassOf with the planned bounds, visibility, enabled state and caption.
 * Prepare then adds what CreateWindowEx cannot take and replays the rest of the first state
 * through WriteControl, so creation and later changes share one path. ReadControl collects the
 * window's current state. WriteControl puts on the window only the fields a change sets, with the
 * values from the merged state, and hands items, ranges and tree nodes to their helpers.
 * ControlResources keeps the GDI objects, bitmaps and painted-control records the windows refer
 * to.
 */
#include "setup/platform/win32/win32_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "setup/platform/error.h"
#include "setup/platform/win32/system_error.h"
#include "setup/platform/win32/win32_check_list.h"
#include "setup/platform/win32/win32_control_classes.h"
#include "setup/platform/win32/win32_item_controls.h"
#include "setup/platform/win32/win32_page_control.h"
#include "setup/platform/win32/win32_picture.h"
#include "setup/platform/win32/win32_range_controls.h"
#include "setup/platform/win32/win32_subclass.h"
#include "setup/platform/win32/win32_tree_items.h"
#include "setup/platform/win32/win32_window_text.h"

namespace zev::win32 {
namespace {

using ui::ControlKind;

// A combo's window reaches down over its list; its planned height is the closed box's.
constexpr int kComboListHeight = 200;
// The closed box's frame above and below the selection field.
constexpr int kComboFrame = 6;

bool HasItems(ControlKind kind) {
  return kind == ControlKind::ListBox || kind == ControlKind::CheckListBox || kind == ControlKind::ComboBox;
}

bool HasRange(ControlKind kind) {
  return kind == ControlKind::ProgressBar || kind == ControlKind::TrackBar || kind == ControlKind::UpDown;
}

// With transparent set, the control's colour is passed as the background for the picture's
// transparent parts; a picture error is rethrown with the control's description in front.
UniqueBitmap Picture(const ui::PlannedControl& control, bool transparent) {
  std::optional<COLORREF> background;
  if (transparent) background = ColourRef(control.colour);
  try {
    return CreatePicture(control.picture, background);
  } catch (const Error& error) {
    throw Error(control.Describe() + ": " + error.what());
  }
}

void PlaceCombo(HWND combo, const platform::Rect& b) {
  // Index -1 sets the height of the selection field: the planned height less the frame, never
  // below 1. A box 23 high gets a field 17 high.
  SendMessageA(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(1, b.height - kComboFrame));
  // The window is made kComboListHeight taller than planned so the dropped-down list has room; the
  // closed box still shows at its planned height.
  SetWindowPos(combo, nullptr, b.left, b.top, b.width, b.height + kComboListHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

// What the native window does not take from CreateWindowEx: fonts, pictures, limits, items,
// ranges and check marks.
void Prepare(HWND window, HWND parent, const ui::PlannedControl& control, ControlResources& resources) {
  // FALSE sets the font without redrawing now.
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(resources.gdi.Font(control.font)), FALSE);
  // Every planned control must carry bounds; the optional is dereferenced unchecked, as it is for
  // visibility and enabled state in CreateControl.
  const platform::Rect& b = *control.state.bounds;
  switch (control.kind) {
    case ControlKind::Image:
      if (!control.picture.empty()) {
        // The bitmap is kept in resources because the static only holds its handle; it must live
        // as long as the window.
        resources.pictures.push_back(Picture(control, control.transparent));
        SendMessageA(window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(resources.pictures.back().Get()));
      }
      // A picture static sizes itself to its picture; the form decides.
      SetWindowPos(window, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case ControlKind::Button:
      if (!control.picture.empty()) {
        // Glyphs show the button's face where their bottom-left colour is.
        resources.pictures.push_back(Picture(control, true));
        // The glyph's handle goes into the button's user data, where GlyphOf reads it back when
        // the owner-drawn button is painted.
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(resources.pictures.back().Get()));
      }
      break;
    case ControlKind::Edit:
      // A maxLength of 0 or less leaves the edit's default limit.
      if (control.maxLength > 0) SendMessageA(window, EM_LIMITTEXT, static_cast<WPARAM>(control.maxLength), 0);
      if (control.passwordChar)
        SendMessageA(window, EM_SETPASSWORDCHAR, static_cast<unsigned char>(control.passwordChar), 0);
      MakeKeyReportingEdit(window);
      break;
    case ControlKind::Memo: MakeScrollReportingMemo(window); break;
    // Items one line of the font plus two pixels high, the same height the form answers to
    // WM_MEASUREITEM.
    case ControlKind::CheckListBox: MakeCheckList(window, resources.gdi.LineHeight(control.font) + 2); break;
    case ControlKind::ComboBox: PlaceCombo(window, b); break;
    case ControlKind::GroupBox: MakeGroupBoxContainer(window); break;
    // A sheet adds its own tab, with its caption, to the page control that is its parent.
    case ControlKind::TabSheet: AddSheetTab(parent, window, control.state.text.value_or("")); break;
    default: break;
  }
  // The rest of the first state goes on as a change would.
  ui::ControlState first = control.state;
  // Bounds, visibility and enabled state were given to CreateWindowEx, so they are dropped rather
  // than applied twice.
  first.bounds.reset();
  first.visible.reset();
  first.enabled.reset();
  // A combo's text follows its items; the others got theirs with the window.
  if (control.kind != ControlKind::ComboBox) first.text.reset();
  // Pages are selected once all their sheets exist.
  first.selectedIndex = control.kind == ControlKind::PageControl ? std::nullopt : first.selectedIndex;
  // The trimmed state is the change and the planned state the merged values, as for a later
  // change.
  WriteControl(window, control, first, control.state);
}

}  // namespace

HWND CreateControl(HWND parent, int id, const ui::PlannedControl& control, ControlResources& resources) {
  NativeClass native = NativeClassOf(control);
  const platform::Rect& b = *control.state.bounds;
  // Visibility and enabled state must be set in the planned state; they are dereferenced
  // unchecked.
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | native.style | (*control.state.visible ? WS_VISIBLE : 0) |
                (*control.state.enabled ? 0 : WS_DISABLED) | (control.tabStop ? WS_TABSTOP : 0);
  void* creation = nullptr;
  // A painted control receives a pointer to its record as the creation parameter; the deque keeps
  // earlier records at their addresses when a new one is appended.
  if (IsPainted(control.kind)) creation = &resources.painted.emplace_back(PaintedControl{&control, &resources.gdi});
  const std::string text = ui::HasText(control.kind) && control.kind != ControlKind::ComboBox ? control.state.text.value_or("") : "";
  HWND window = CreateWindowExA(native.exStyle, native.name, text.c_str(), style, b.left, b.top, b.width,
                                b.height, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleA(nullptr), creation);
  if (!window)
    throw Error("Cannot create " + control.Describe() + ". " + SystemErrorText(GetLastError()));
  Prepare(window, parent, control, resources);
  return window;
}

HBITMAP GlyphOf(HWND button) { return reinterpret_cast<HBITMAP>(GetWindowLongPtrA(button, GWLP_USERDATA)); }

ui::ControlState ReadControl(HWND window, const ui::PlannedControl& control) {
  const ControlKind kind = control.kind;
  ui::ControlState state;
  state.enabled = IsWindowEnabled(window) != FALSE;
  state.visible = (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0;
  RECT r{};
  GetWindowRect(window, &r);
  // Two points map the rectangle from screen to the parent's client coordinates; the form keeps
  // its screen rectangle.
  if (kind != ControlKind::Form) MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  state.bounds = platform::Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
  if (ui::HasText(kind)) state.text = WindowText(window);
  if (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton)
    state.checked = SendMessageA(window, BM_GETCHECK, 0, 0) == BST_CHECKED;
  if (HasItems(kind)) ReadItems(window, kind, control.multiSelect, state);
  if (HasRange(kind)) ReadRange(window, kind, state);
  if (kind == ControlKind::TreeView) ReadTree(window, state);
  // TCM_GETCURSEL answers -1 when no page is selected.
  if (kind == ControlKind::PageControl) state.selectedIndex = static_cast<int>(SendMessageA(window, TCM_GETCURSEL, 0, 0));
  if (kind == ControlKind::Edit) {
    DWORD start = 0, end = 0;
    SendMessageA(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // EM_GETSEL gives start and end; a start of 3 and an end of 7 become {3, 4}.
    state.selection = ui::TextSelection{static_cast<int>(start), static_cast<int>(end - start)};
  }
  return state;
}

void WriteControl(HWND window, const ui::PlannedControl& control, const ui::ControlState& change,
                  const ui::ControlState& merged) {
  const ControlKind kind = control.kind;
  // Items, ranges and nodes go first, so the text below can pick one of the new items.
  if (HasItems(kind)) WriteItems(window, kind, control.multiSelect, change, merged);
  if (HasRange(kind)) WriteRange(window, kind, change, merged);
  if (kind == ControlKind::TreeView) WriteTree(window, change, merged, control.Describe());
  // A combo's text after its items and selection: the box shows the text the change gives.
  if (change.text) {
    // CB_FINDSTRINGEXACT returns CB_ERR (-1) for a text no item has, and CB_SETCURSEL with -1
    // clears the selection; so "Blue" among "Red" and "Green" leaves the box empty.
    if (kind == ControlKind::ComboBox && control.dropDownList)
      // A drop-down list shows one of its items: the text selects the item (none when no item
      // has it).
      SendMessageA(window, CB_SETCURSEL,
                   static_cast<WPARAM>(SendMessageA(window, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                    reinterpret_cast<LPARAM>(merged.text->c_str()))),
                   0);
    else
      SetWindowTextA(window, merged.text->c_str());
    // A sheet's caption also lives in its tab, which is renamed to match.
    if (kind == ControlKind::TabSheet) SetSheetCaption(window, *merged.text);
  }
  // After the text, which puts the caret at its start.
  if (change.selection) {
    const ui::TextSelection& s = *merged.selection;
    // EM_SETSEL takes start and end, so {3, 4} selects characters 3 to 7.
    SendMessageA(window, EM_SETSEL, static_cast<WPARAM>(s.start), static_cast<LPARAM>(s.start + s.length));
  }
  // The checked field only makes sense for check boxes and radio buttons, which ReadControl reads
  // it from.
  if (change.checked) SendMessageA(window, BM_SETCHECK, *merged.checked ? BST_CHECKED : BST_UNCHECKED, 0);
  if (change.enabled) EnableWindow(window, *merged.enabled);
  if (change.bounds) {
    const platform::Rect& b = *merged.bounds;
    if (kind == ControlKind::ComboBox)
      PlaceCombo(window, b);
    else
      SetWindowPos(window, nullptr, b.left, b.top, b.width, b.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // SW_SHOWNA shows without activating; the form's own visibility is left to the caller.
  if (change.visible && kind != ControlKind::Form) ShowWindow(window, *merged.visible ? SW_SHOWNA : SW_HIDE);
}

}  // namespace zev::win32
