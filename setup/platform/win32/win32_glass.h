#pragma once
// The glass frame of Windows Vista and later: the window's frame reaching into its client area.
#include <windows.h>

#include "setup/ui/form_plan.h"

namespace zev::win32 {

// Extends the frame by the glass margins (the whole window for a sheet of glass) when the
// glass is enabled and the system composes its desktop; nothing otherwise, and nothing on
// systems without the desktop window manager.
void ExtendGlass(HWND form, const ui::GlassPlan& glass);

}  // namespace zev::win32
