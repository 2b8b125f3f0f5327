#include "setup/platform/win32/win32_glass.h"

#include "setup/platform/win32/dynamic_function.h"
#include "setup/platform/win32/process_setup.h"

namespace zev::win32 {
namespace {

// The margins structure of dwmapi, declared here since the library is bound at run time.
struct GlassMargins {
  int left;
  int right;
  int top;
  int bottom;
};

using IsCompositionEnabled = HRESULT(WINAPI*)(BOOL*);
using ExtendFrame = HRESULT(WINAPI*)(HWND, const GlassMargins*);

}  // namespace

void ExtendGlass(HWND form, const ui::GlassPlan& glass) {
  if (!glass.enabled) return;
  // dwmapi exists from Windows Vista (6.0) on; older systems have no glass.
  UniqueModule dwm = LoadSystemLibrary("dwmapi.dll");
  auto composing = FindFunction<IsCompositionEnabled>(dwm.Get(), "DwmIsCompositionEnabled");
  auto extend = FindFunction<ExtendFrame>(dwm.Get(), "DwmExtendFrameIntoClientArea");
  BOOL enabled = FALSE;
  if (!composing || !extend || FAILED(composing(&enabled)) || !enabled) return;
  const GlassMargins margins = glass.sheetOfGlass ? GlassMargins{-1, -1, -1, -1}
                                                  : GlassMargins{glass.left, glass.right, glass.top, glass.bottom};
  extend(form, &margins);
}

}  // namespace zev::win32
