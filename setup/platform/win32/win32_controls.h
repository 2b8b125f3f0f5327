#pragma once
// The native controls of the planned control kinds: STATIC text and pictures and the comctl32
// progress bar.
#include <windows.h>

#include <vector>

#include "setup/ui/form_plan.h"
#include "setup/platform/win32/unique_handles.h"

namespace zev::win32 {

// Creates the control as a child of the form; its pictures go into `pictures`, which must
// outlive the control. Error naming the control when the system refuses it.
HWND CreateControl(HWND form, int id, const ui::PlannedControl& control, HFONT font,
                   std::vector<UniqueBitmap>& pictures);

// What the control shows now. For the form itself the bounds are its outer rectangle on the
// screen; for a control, its rectangle in the form's client area.
ui::ControlState ReadControl(HWND window, ui::ControlKind kind);

// Puts the fields that `change` sets, with the values of `merged` (the checked result of the
// change), on the control. The form's visibility is left to the caller.
void WriteControl(HWND window, ui::ControlKind kind, const ui::ControlState& change,
                  const ui::ControlState& merged);

}  // namespace zev::win32
