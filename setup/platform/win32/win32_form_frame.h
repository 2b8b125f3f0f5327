#pragma once
// A form's frame: the window styles of its border style and title-bar buttons, and its outer
// rectangle.
#include <windows.h>

#include "setup/platform/geometry.h"
#include "setup/ui/form_plan.h"

namespace zev::win32 {

struct FrameStyle {
  DWORD style = 0;
  DWORD exStyle = 0;
};

FrameStyle FrameStyleOf(const ui::FormPlan& plan);

// Where the window lies on the screen: the planned bounds, grown around the client size when
// the plan gives one.
platform::Rect OuterBounds(const ui::FormPlan& plan, const FrameStyle& frame);

}  // namespace zev::win32
