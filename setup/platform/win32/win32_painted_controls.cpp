/*
 * Draws panels, tab sheets, bevels and shapes as windows of one registered class whose procedure
 * finds each window's PaintedControl in its user data. The pointer arrives as the creation
 * parameter and is stored at WM_NCCREATE; until then, or when it is null, messages go to the
 * default procedure. WM_PAINT fills the client area with the plan's colour and then draws by kind,
 * so a tab sheet shows only that fill. Messages IsParentNotification accepts go to the top-level
 * window, shapes report clicks the way static controls do, and bevels let clicks through to what
 * lies under them.
 */
#include "setup/platform/win32/win32_painted_controls.h"

#include <algorithm>
#include <string>

#include "setup/platform/win32/win32_subclass.h"
#include "setup/platform/win32/win32_window_class.h"
#include "setup/platform/win32/win32_window_text.h"

namespace zev::win32 {
namespace {

using ui::BevelShape;
using ui::ControlKind;

// The class name registered by PaintedControlClass and used to create every painted control.
constexpr char kClassName[] = "ZevPaintedControl";

// A panel's outer bevel (one pixel, as the designer draws it), its frame and its caption.
void PaintPanel(HDC dc, RECT area, HWND window, const PaintedControl& painted) {
  const ui::PlannedControl& panel = *painted.plan;
  // The frame takes the outermost pixel and the bevel goes inside it; e.g. a 100 by 40 area leaves
  // 98 by 38.
  if (panel.framed) {
    FrameRect(dc, &area, painted.gdi->Brush(ui::kSystemColour | COLOR_WINDOWFRAME));
    InflateRect(&area, -1, -1);
  }
  if (!panel.bevelNone) {
    // BF_ADJUST shrinks the area to inside the edge, so the caption is laid out within the bevel.
    DrawEdge(dc, &area, panel.raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  }
  std::string caption = WindowText(window);
  // Without a caption no font is selected and nothing more is drawn.
  if (caption.empty()) return;
  // Without showAccelChar an ampersand is drawn as itself instead of underlining the next
  // character.
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | (panel.showAccelChar ? 0 : DT_NOPREFIX);
  switch (panel.alignment) {
    case ui::Alignment::Left: format |= DT_LEFT; break;
    case ui::Alignment::Centre: format |= DT_CENTER; break;
    case ui::Alignment::Right: format |= DT_RIGHT; break;
  }
  ObjectSelection font(dc, painted.gdi->Font(panel.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColourRef(panel.font.colour));
  // Two pixels of margin left and right, so text does not touch the bevel.
  InflateRect(&area, -2, 0);
  DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &area, format);
}

// Lowered lines are etched (a shadow with a highlight below or right of it), raised ones bumped.
void PaintBevel(HDC dc, RECT area, const ui::PlannedControl& bevel) {
  // Lines and Frame use this two-line edge; Box uses a single border instead.
  const UINT edge = bevel.raised ? EDGE_BUMP : EDGE_ETCHED;
  RECT line = area;
  switch (bevel.bevelShape) {
    case BevelShape::Box:
      DrawEdge(dc, &area, bevel.raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
      return;
    case BevelShape::Frame: DrawEdge(dc, &area, edge, BF_RECT); return;
    // A two-pixel strip along the chosen side; e.g. a top line at 0 ends at 2, room for the edge's
    // two lines.
    case BevelShape::TopLine: line.bottom = line.top + 2; break;
    case BevelShape::BottomLine: line.top = line.bottom - 2; break;
    case BevelShape::LeftLine: line.right = line.left + 2; break;
    case BevelShape::RightLine: line.left = line.right - 2; break;
    // A spacer shows only the background fill.
    case BevelShape::Spacer: return;
  }
  const bool across = bevel.bevelShape == BevelShape::TopLine || bevel.bevelShape == BevelShape::BottomLine;
  // Horizontal strips get their edge on the top, vertical ones on the left.
  DrawEdge(dc, &line, edge, across ? BF_TOP : BF_LEFT);
}

void PaintShape(HDC dc, RECT area, const PaintedControl& painted) {
  const ui::PlannedControl& shape = *painted.plan;
  int width = area.right - area.left, height = area.bottom - area.top;
  const bool square = shape.shape == ui::ShapeKind::Square || shape.shape == ui::ShapeKind::RoundSquare ||
                      shape.shape == ui::ShapeKind::Circle;
  // The square kinds use the largest centred square; e.g. 100 by 60 gives side 60, moved 20 right
  // and not down.
  if (square) {
    int side = std::min(width, height);
    area.left += (width - side) / 2;
    area.top += (height - side) / 2;
    area.right = area.left + side;
    area.bottom = area.top + side;
    width = height = side;
  }
  // PS_INSIDEFRAME keeps the pen within the bounds, so the outline is not clipped at the window's
  // edge.
  UniquePen pen(CreatePen(PS_INSIDEFRAME, 1, ColourRef(shape.penColour)));
  ObjectSelection penSelection(dc, pen.Get());
  // Without a brush colour a hollow brush leaves the interior showing the background fill.
  ObjectSelection brushSelection(dc, shape.brushColour == ui::kNoColour
                                         ? GetStockObject(NULL_BRUSH)
                                         : painted.gdi->Brush(shape.brushColour));
  switch (shape.shape) {
    case ui::ShapeKind::Rectangle:
    case ui::ShapeKind::Square: Rectangle(dc, area.left, area.top, area.right, area.bottom); break;
    case ui::ShapeKind::RoundRectangle:
    case ui::ShapeKind::RoundSquare: {
      // Corners round over a quarter of the shorter side; e.g. side 60 gives 15.
      int corner = std::min(width, height) / 4;
      RoundRect(dc, area.left, area.top, area.right, area.bottom, corner, corner);
      break;
    }
    case ui::ShapeKind::Ellipse:
    case ui::ShapeKind::Circle: Ellipse(dc, area.left, area.top, area.right, area.bottom); break;
  }
}

void Paint(HWND window, const PaintedControl& painted) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  RECT area{};
  GetClientRect(window, &area);
  // The background is filled first and the kind's drawing goes over it; WM_ERASEBKGND is skipped
  // for this reason.
  FillRect(dc, &area, painted.gdi->Brush(painted.plan->colour));
  switch (painted.plan->kind) {
    case ControlKind::Panel: PaintPanel(dc, area, window, painted); break;
    case ControlKind::Bevel: PaintBevel(dc, area, *painted.plan); break;
    case ControlKind::Shape: PaintShape(dc, area, painted); break;
    // Tab sheets and any other kind get the fill alone.
    default: break;
  }
  EndPaint(window, &paint);
}

LRESULT CALLBACK PaintedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The first message that carries the creation parameters; storing the pointer here makes it
  // available to every later message.
  if (message == WM_NCCREATE) {
    auto* creation = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  const auto* painted = reinterpret_cast<const PaintedControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!painted) return DefWindowProcA(window, message, wParam, lParam);
  if (IsParentNotification(message))
    return SendMessageA(GetAncestor(window, GA_ROOT), message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_PAINT: Paint(window, *painted); return 0;
    case WM_SETTEXT: {
      LRESULT result = DefWindowProcA(window, message, wParam, lParam);
      // The caption is drawn in WM_PAINT, so new text needs a redraw.
      InvalidateRect(window, nullptr, TRUE);
      return result;
    }
    // Frames, lines and centred shapes depend on the size, so the whole window is redrawn.
    case WM_SIZE: InvalidateRect(window, nullptr, TRUE); return 0;
    case WM_LBUTTONUP:
      // A shape tells its click the way a static control does.
      if (painted->plan->kind == ControlKind::Shape)
        SendMessageA(GetParent(window), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(window), STN_CLICKED), reinterpret_cast<LPARAM>(window));
      return 0;
    case WM_NCHITTEST:
      // Bevels are drawn on their parent in the designer: clicks go through them.
      if (painted->plan->kind == ControlKind::Bevel) return HTTRANSPARENT;
      break;
    default: break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// Tab sheets share the class but draw nothing beyond their fill.
bool IsPainted(ui::ControlKind kind) {
  return kind == ControlKind::Panel || kind == ControlKind::TabSheet || kind == ControlKind::Bevel ||
         kind == ControlKind::Shape;
}

const char* PaintedControlClass() {
  // Called on every use; EnsureWindowClass registers the class the first time.
  EnsureWindowClass(kClassName, &PaintedProc);
  return kClassName;
}

}  // namespace zev::win32
