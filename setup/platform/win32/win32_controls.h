#pragma once
// The native window of each planned control: creating it with its first state, reading its
// state back and applying changes.
#include <windows.h>

#include <deque>
#include <vector>

#include "setup/platform/win32/unique_handles.h"
#include "setup/platform/win32/win32_form_gdi.h"
#include "setup/platform/win32/win32_painted_controls.h"
#include "setup/ui/form_plan.h"

namespace zev::win32 {

// What a form's controls draw with; each must outlive the windows.
struct ControlResources {
  FormGdi gdi;
  std::vector<UniqueBitmap> pictures;
  std::deque<PaintedControl> painted;  // a deque: the windows keep pointers to its elements
};

// Creates the control as a child of `parent` (the form or its container), with the planned
// state. Error naming the control when the system refuses it or its picture.
HWND CreateControl(HWND parent, int id, const ui::PlannedControl& control, ControlResources& resources);

// What the control shows now: every field its kind has. For the form itself the bounds are its
// outer rectangle on the screen; for a control, its rectangle in its parent's client area.
ui::ControlState ReadControl(HWND window, const ui::PlannedControl& control);

// Puts the fields that `change` sets, with the values of `merged` (the checked result of the
// change), on the control. The form's visibility and a page control's pages are left to the
// caller.
void WriteControl(HWND window, const ui::PlannedControl& control, const ui::ControlState& change,
                  const ui::ControlState& merged);

// The glyph a button with a picture draws; null for others.
HBITMAP GlyphOf(HWND button);

}  // namespace zev::win32
