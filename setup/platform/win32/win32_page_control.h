#pragma once
// A page control's tabs, one per tab sheet; each tab keeps its sheet's window, and the sheet of
// the selected tab is the one shown.
#include <windows.h>

#include <string>

namespace zev::win32 {

// Adds a tab for the sheet (a child of the page control) after the others.
void AddSheetTab(HWND pageControl, HWND sheet, const std::string& caption);
// The sheet's tab shows the caption.
void SetSheetCaption(HWND sheet, const std::string& caption);
// Selects the tab and shows its sheet, hiding the others. Error naming the owner when there is
// no such page.
void SelectPage(HWND pageControl, int index, const std::string& owner);
// Shows the sheet of the selected tab and hides the others (after the user picked a tab).
void ShowSelectedSheet(HWND pageControl);

}  // namespace zev::win32
