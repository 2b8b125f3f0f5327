/*
 * Paints an owner-drawn push button for WM_DRAWITEM. It fills the plan's colour, adds an outer
 * frame for the default button and draws the system push frame. It then places glyph and caption
 * side by side, centred as one block and moved one pixel down and right while pushed, and draws a
 * focus rectangle. Fonts and brushes come from the form's FormGdi.
 */
#include "setup/platform/win32/win32_glyph_button.h"

#include <string>

#include "setup/platform/win32/win32_window_text.h"

namespace zev::win32 {

void DrawGlyphButton(const DRAWITEMSTRUCT& item, const ui::PlannedControl& button, HBITMAP glyph,
                     bool isDefault, FormGdi& gdi) {
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  FillRect(dc, &area, gdi.Brush(button.colour));
  if (isDefault) {
    FrameRect(dc, &area, GetSysColorBrush(COLOR_WINDOWFRAME));
    // The default frame takes the outer pixel, so the push frame is drawn one pixel inside it.
    InflateRect(&area, -1, -1);
  }
  DrawFrameControl(dc, &area, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

  const std::string caption = WindowText(item.hwndItem);
  ObjectSelection font(dc, gdi.Font(button.font));
  const UINT format = DT_SINGLELINE | DT_VCENTER | (button.showAccelChar ? 0 : DT_NOPREFIX);
  RECT measured{0, 0, 0, 0};
  // The caption is measured first so that glyph, gap and text can be centred together; a 16-pixel
  // glyph, 4-pixel gap and 60-pixel caption in a 100-pixel area start 10 pixels in.
  DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &measured, format | DT_CALCRECT);
  BITMAP size{};
  if (glyph) GetObjectA(glyph, sizeof(size), &size);
  // The gap only separates a glyph from text; a glyph alone or a caption alone gets none.
  const int gap = glyph && !caption.empty() ? 4 : 0;
  const int width = size.bmWidth + gap + (measured.right - measured.left);
  const int shift = pushed ? 1 : 0;
  int left = area.left + (area.right - area.left - width) / 2 + shift;
  const int middle = (area.top + area.bottom) / 2 + shift;
  if (glyph) {
    DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(glyph), 0, left, middle - size.bmHeight / 2,
               size.bmWidth, size.bmHeight, DST_BITMAP | (disabled ? DSS_DISABLED : DSS_NORMAL));
    left += size.bmWidth + gap;
  }
  RECT text{left, area.top + shift, area.right, area.bottom + shift};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
  if (item.itemState & ODS_FOCUS) {
    RECT focus = area;
    InflateRect(&focus, -4, -4);
    DrawFocusRect(dc, &focus);
  }
}

}  // namespace zev::win32
