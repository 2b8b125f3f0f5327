#pragma once
// Position and range of progress bars, track bars and up-down controls.
#include <windows.h>

#include "setup/ui/control_state.h"

namespace zev::win32 {

void ReadRange(HWND control, ui::ControlKind kind, ui::ControlState& state);
// Puts what `change` sets, with the values of `merged`, on the control.
void WriteRange(HWND control, ui::ControlKind kind, const ui::ControlState& change, const ui::ControlState& merged);

}  // namespace zev::win32
