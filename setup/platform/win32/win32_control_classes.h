#pragma once
// Which native window each kind of control becomes: its class and styles.
#include <windows.h>

#include "setup/ui/form_plan.h"

namespace zev::win32 {

struct NativeClass {
  const char* name;
  DWORD style;    // besides WS_CHILD, visibility, enabled state, tab stop and group
  DWORD exStyle;
};

NativeClass NativeClassOf(const ui::PlannedControl& control);

// Containers hold their children as child windows.
bool IsContainer(ui::ControlKind kind);

// Where a control lies among its siblings, top first: windowed controls in tab order
// (containers at their place, so that Tab walks into them there), then the other windowed
// ones, then texts and pictures, then bevels and shapes, which the designer draws beneath
// everything. The dialog manager tabs through the same order.
int StackingRank(const ui::PlannedControl& control);

}  // namespace zev::win32
