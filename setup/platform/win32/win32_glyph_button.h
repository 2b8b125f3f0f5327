#pragma once
// Push buttons with a glyph: owner-drawn, the glyph left of the caption as bitmap buttons show
// it, since a system button with a bitmap shows no text.
#include <windows.h>

#include "setup/platform/win32/win32_form_gdi.h"
#include "setup/ui/form_plan.h"

namespace zev::win32 {

// Draws the button (WM_DRAWITEM). isDefault: the button Return presses, framed darker.
void DrawGlyphButton(const DRAWITEMSTRUCT& item, const ui::PlannedControl& button, HBITMAP glyph,
                     bool isDefault, FormGdi& gdi);

}  // namespace zev::win32
