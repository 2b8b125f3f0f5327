/*
 * Turns the plan's colours and fonts into GDI values. FormGdi creates each distinct font and brush
 * once and keeps it in its maps. It hands out the same handle for the same key until it is
 * destroyed, so callers must not delete what they receive.
 */
#include "setup/platform/win32/win32_form_gdi.h"

#include <string>

#include "setup/platform/error.h"

namespace zev::win32 {

COLORREF ColourRef(ui::Colour colour) {
  // No colour falls back to the system's window background colour.
  if (colour == ui::kNoColour) return GetSysColor(COLOR_WINDOW);
  // A system colour carries its GetSysColor index in the low byte.
  if (ui::IsSystemColour(colour)) return GetSysColor(static_cast<int>(colour & 0xFFu));
  // Any other colour holds RGB in its low three bytes; the top byte is dropped.
  return colour & 0x00FFFFFFu;
}

HFONT FormGdi::Font(const ui::FontPlan& font) {
  FontKey key{font.name, font.points, font.pixelHeight, font.bold, font.italic, font.underline};
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second.Get();
  // The screen's DC supplies the vertical dots per inch used to turn points into pixels.
  WindowDc screen(nullptr);
  // Without a pixel height the size is in points, which the screen's resolution makes pixels.
  int height = font.pixelHeight ? *font.pixelHeight
                                : -MulDiv(font.points, GetDeviceCaps(screen.Get(), LOGPIXELSY), 72);
  // For example, 9 points at 96 dots per inch gives -MulDiv(9, 96, 72) = -12; the negative height
  // asks for the character height rather than the cell height.
  UniqueFont created(CreateFontA(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, font.italic,
                                 font.underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 font.name.c_str()));
  if (!created) throw Error("Cannot create the font " + font.name);
  return fonts_.emplace(std::move(key), std::move(created)).first->second.Get();
}

HBRUSH FormGdi::Brush(ui::Colour colour) {
  COLORREF rgb = ColourRef(colour);
  // Brushes are keyed by the resolved RGB, so a system colour and an explicit colour that resolve
  // alike share one brush.
  auto found = brushes_.find(rgb);
  if (found != brushes_.end()) return found->second.Get();
  UniqueBrush created(CreateSolidBrush(rgb));
  if (!created) throw Error("Cannot create a brush of colour " + std::to_string(rgb));
  return brushes_.emplace(rgb, std::move(created)).first->second.Get();
}

int FormGdi::LineHeight(const ui::FontPlan& font) {
  WindowDc screen(nullptr);
  // The cached font is selected into the screen DC only while the metrics are read, and it is
  // deselected when selection goes out of scope.
  ObjectSelection selection(screen.Get(), Font(font));
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen.Get(), &metrics);
  // tmHeight is the full cell height, ascent plus descent.
  return metrics.tmHeight;
}

}  // namespace zev::win32
