/*
 * Keeps a tab control's tabs paired with their sheet windows: each tab's item data holds its
 * sheet's HWND, stored by AddSheetTab. SetSheetCaption and ShowSelectedSheet read that data back
 * through SheetOfTab to find sheets. SelectPage checks the index, moves the selection and then
 * shows the matching sheet, so only the selected tab's sheet is visible.
 */
#include "setup/platform/win32/win32_page_control.h"

#include <commctrl.h>

#include "setup/platform/error.h"

namespace zev::win32 {
namespace {

int TabCount(HWND pageControl) { return static_cast<int>(SendMessageA(pageControl, TCM_GETITEMCOUNT, 0, 0)); }

// Asks for the item data only; a tab that cannot be read gives null, which matches no sheet.
HWND SheetOfTab(HWND pageControl, int index) {
  TCITEMA item{};
  item.mask = TCIF_PARAM;
  if (!SendMessageA(pageControl, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)))
    return nullptr;
  return reinterpret_cast<HWND>(item.lParam);
}

}  // namespace

void AddSheetTab(HWND pageControl, HWND sheet, const std::string& caption) {
  TCITEMA item{};
  item.mask = TCIF_TEXT | TCIF_PARAM;
  item.pszText = const_cast<char*>(caption.c_str());
  item.lParam = reinterpret_cast<LPARAM>(sheet);
  // Inserting at the count puts the tab last; e.g. with two tabs the new one goes in at index 2.
  SendMessageA(pageControl, TCM_INSERTITEMA, static_cast<WPARAM>(TabCount(pageControl)), reinterpret_cast<LPARAM>(&item));
}

void SetSheetCaption(HWND sheet, const std::string& caption) {
  // The sheet's parent is taken to be its page control.
  HWND pageControl = GetParent(sheet);
  // Every tab holding this sheet is renamed, not only the first.
  for (int i = 0, count = TabCount(pageControl); i < count; ++i) {
    if (SheetOfTab(pageControl, i) != sheet) continue;
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(caption.c_str());
    SendMessageA(pageControl, TCM_SETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
}

void SelectPage(HWND pageControl, int index, const std::string& owner) {
  // E.g. with three tabs, index 3 or -1 throws before anything changes.
  if (index < 0 || index >= TabCount(pageControl)) throw Error(owner + " has no page " + std::to_string(index));
  SendMessageA(pageControl, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  ShowSelectedSheet(pageControl);
}

void ShowSelectedSheet(HWND pageControl) {
  // With no selection this is -1, and every sheet is hidden.
  const int selected = static_cast<int>(SendMessageA(pageControl, TCM_GETCURSEL, 0, 0));
  // The new sheet shows before the old one hides, so nothing behind them flashes.
  for (int i = 0, count = TabCount(pageControl); i < count; ++i)
    if (i == selected) ShowWindow(SheetOfTab(pageControl, i), SW_SHOWNA);
  for (int i = 0, count = TabCount(pageControl); i < count; ++i)
    if (i != selected) ShowWindow(SheetOfTab(pageControl, i), SW_HIDE);
}

}  // namespace zev::win32
