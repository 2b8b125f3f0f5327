#pragma once
// Items and selection of list boxes, check lists and combo boxes.
#include <windows.h>

#include <string>
#include <vector>

#include "setup/ui/control_state.h"

namespace zev::win32 {

// Reads the items, the selected index and, for check lists, the check marks into `state`.
void ReadItems(HWND control, ui::ControlKind kind, bool multiSelect, ui::ControlState& state);

// Puts what `change` sets, with the values of `merged`, on the control: items first (which
// clears the selection), then the check marks and the selection.
void WriteItems(HWND control, ui::ControlKind kind, bool multiSelect, const ui::ControlState& change,
                const ui::ControlState& merged);

}  // namespace zev::win32
