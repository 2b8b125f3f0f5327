#pragma once
// A list box with a check mark before each item: owner-drawn, the mark kept in the item's data.
// A click on the mark or Space toggles it and tells the parent with kCheckToggled.
#include <windows.h>

#include "setup/platform/win32/win32_form_gdi.h"
#include "setup/ui/form_plan.h"

namespace zev::win32 {

// The notification code of WM_COMMAND when the user toggled a check mark.
inline constexpr WORD kCheckToggled = 0x7F01;

inline constexpr DWORD kCheckListStyle = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;

// Makes a list box of kCheckListStyle toggle its marks; its items are as high as a line of the
// font and a little more.
void MakeCheckList(HWND list, int itemHeight);

bool ItemChecked(HWND list, int index);
void SetItemChecked(HWND list, int index, bool checked);

// Draws an item of the list (WM_DRAWITEM).
void DrawCheckListItem(const DRAWITEMSTRUCT& item, const ui::PlannedControl& list, FormGdi& gdi);

}  // namespace zev::win32
