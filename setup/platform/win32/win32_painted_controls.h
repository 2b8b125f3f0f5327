#pragma once
// Controls no system class draws: panels and tab sheets (containers), bevels and shapes. They
// are windows of one class of ours that paints them from their plan.
#include <windows.h>

#include "setup/platform/win32/win32_form_gdi.h"
#include "setup/ui/form_plan.h"

namespace zev::win32 {

// The window class's name; registered on first use.
const char* PaintedControlClass();

// Panels, tab sheets, bevels and shapes.
bool IsPainted(ui::ControlKind kind);

// What a painted control draws from; it must outlive the window. The window's creation
// parameter.
struct PaintedControl {
  const ui::PlannedControl* plan = nullptr;
  FormGdi* gdi = nullptr;
};

}  // namespace zev::win32
