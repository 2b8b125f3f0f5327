#pragma once
// A picture of a simulated window as it stands, for authors who want to see a page without
// Windows and for tests: the frame and title bar of a classic Windows window, the client area in
// the form's colour, and every control the user would see, drawn roughly but in place from its
// plan and its live state. Native builds only.
#include "setup/platform/geometry.h"
#include "setup/platform/sim/sim_window_system.h"
#include "setup/render/canvas.h"

namespace zev::sim {

// Where the client area lies in the window's picture. A form without a size of its own (one that
// takes it from an ancestor's file) gets one that holds its controls.
platform::Rect ClientAreaInPicture(const ui::FormPlan& plan);

// The whole window: shown or not, what the record's states say now. Controls that are not
// visible, or lie in one that is not, are left out; each is clipped to its rectangle and its
// parents'.
render::PixelImage RenderPage(const SimWindowRecord& record);

}  // namespace zev::sim
