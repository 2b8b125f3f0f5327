#pragma once
// What a window system builds for a form model: each control's kind, parent, first state and
// drawing options, with every property read and checked once and the VCL layout (alignment,
// tab sheets inside their page control, fonts and colours passed down to children) already
// done. The real and the simulated window systems both build from this, so they accept and
// refuse the same forms and place controls alike.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/platform/geometry.h"
#include "setup/ui/control_state.h"
#include "setup/ui/form_model.h"

namespace zev::ui {

enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWindow };
enum class Alignment { Left, Centre, Right };
enum class ScrollBars { None, Horizontal, Vertical, Both };
enum class ShapeKind { Rectangle, Square, RoundRectangle, RoundSquare, Ellipse, Circle };
// A bevel's or form shape's lines; a panel's outer bevel uses Box, Lowered or Raised.
enum class BevelShape { Box, Frame, TopLine, BottomLine, LeftLine, RightLine, Spacer };

struct BorderIcons {
  bool systemMenu = true;
  bool minimize = true;
  bool maximize = true;
  bool help = false;
};

// A colour as the form files give it: 0x00BBGGRR, or a system colour (kSystemColour plus the
// system's colour index), or kNoColour.
using Colour = std::uint32_t;
inline constexpr Colour kSystemColour = 0xFF000000u;
inline constexpr Colour kNoColour = 0x1FFFFFFFu;
inline constexpr Colour kWindowColour = kSystemColour | 5;    // clWindow
inline constexpr Colour kWindowTextColour = kSystemColour | 8;
inline constexpr Colour kButtonFaceColour = kSystemColour | 15;
inline constexpr bool IsSystemColour(Colour c) { return (c & 0xFF000000u) == kSystemColour; }

struct FontPlan {
  std::string name = "MS Sans Serif";
  int points = 8;
  // The form file's Font.Height in pixels when it gives no Font.Size (negative: the height of
  // the characters without their leading).
  std::optional<int> pixelHeight;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Colour colour = kWindowTextColour;
  bool operator==(const FontPlan&) const = default;
};

struct PlannedControl {
  std::string name;
  std::string className;
  ControlKind kind = ControlKind::Label;
  // The control it lies in (an index into FormPlan::controls; 0, the form, for the form itself).
  std::size_t parent = 0;
  // The first state: every field the kind has. Bounds lie in the parent's client area (a tab
  // sheet's in its page control's); a form's hold its Left and Top and, when no client size is
  // given, its outer Width and Height. A tab sheet is visible while it is the active page.
  ControlState state;
  FontPlan font;                // the control's own or the one it takes from its parent
  Colour colour = kButtonFaceColour;  // background
  // The place among its parent's windowed controls that Tab walks through: focusable controls
  // and containers have one; -1 for the others.
  int tabOrder = -1;
  bool tabStop = false;         // Tab stops at it (a container's children take their own stops)
  bool wordWrap = false;        // labels, memos
  bool autoSize = false;        // labels: sized to their caption in the font they are drawn in
  bool showAccelChar = true;    // labels, buttons: & marks the next letter
  Alignment alignment = Alignment::Left;
  bool isDefault = false;       // buttons: Return presses it
  bool isCancel = false;        // buttons: Escape presses it
  bool readOnly = false;        // edits, memos
  int maxLength = 0;            // edits: 0 for no limit
  char passwordChar = 0;        // edits
  bool dropDownList = false;    // combos: the text is one of the items
  bool multiSelect = false;     // lists
  ScrollBars scrollBars = ScrollBars::None;
  bool vertical = false;        // track bars, up-downs, progress bars
  bool smooth = false;          // progress bars
  std::string associate;        // up-downs: the control whose number they step
  std::string picture;          // images and bitmap buttons: the bitmap file, empty for none
  std::string pictureNote;      // why a picture in the file is not shown, empty when it is
  bool transparent = false;     // images: the bottom-left pixel's colour shows the background
  bool stretch = false;         // images
  bool centre = false;          // images
  ShapeKind shape = ShapeKind::Rectangle;
  Colour penColour = 0;         // shapes
  Colour brushColour = 0xFFFFFF;  // shapes; kNoColour for a clear brush
  BevelShape bevelShape = BevelShape::Box;
  bool raised = false;          // bevels and panels (a panel without a bevel has bevelNone)
  bool bevelNone = false;       // panels
  bool framed = false;          // panels and static texts with a border; edits, memos, lists and
                                // trees with their sunken one (all but BorderStyle = bsNone)

  std::string Describe() const { return name + " (" + className + ")"; }
};

// The settings of a glass frame component: margins into the client area.
struct GlassPlan {
  bool enabled = false;
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool sheetOfGlass = false;
};

struct FormPlan {
  BorderStyle borderStyle = BorderStyle::Sizeable;
  BorderIcons borderIcons;
  // The client area's size when the form gives it (ClientWidth/ClientHeight, or AutoSize: the
  // extent of its visible controls); otherwise the form's bounds give its outer size.
  std::optional<platform::Size> clientSize;
  FontPlan font;
  std::optional<GlassPlan> glass;
  // The form first, then its controls, parents before their children, in the model's order.
  // Non-visual components are not listed.
  std::vector<PlannedControl> controls;

  const PlannedControl& Form() const { return controls.front(); }
  // The size of the form's client area its controls are laid out in: the client size when the
  // form gives it, else its outer size less a frame and a caption.
  platform::Size ClientSize() const;
  // Index of the named control; Error when the form has none of that name.
  std::size_t IndexOf(std::string_view component) const;
  // Where the control's bounds start, in the form's client area: the sum of its ancestors'
  // places.
  platform::Point OriginOf(std::size_t index) const;
  // The control's rectangle in the form's client area, from its planned bounds.
  platform::Rect FormRect(std::size_t index) const;
  // Shown when the form is: visible itself and all its parents.
  bool EffectivelyVisible(std::size_t index, const std::vector<ControlState>& states) const;
  // The controls Tab stops at, in the order it walks them: each parent's children by tab order,
  // a container at its own place, its stop (a page control's) before its children's.
  std::vector<std::size_t> TabSequence() const;
};

// Reads the model. Error naming the component for a class no window system builds, a control
// inside a control that cannot hold one, a name used twice, a property of the wrong type or out
// of range, and a picture that is not a complete bitmap. A picture of another format (icon,
// JPEG, PNG, metafile) is left out with a note, the control stays.
FormPlan PlanForm(const FormModel& model);

// The tab row's height of a page control drawn with the font, which is where its sheets start.
int TabRowHeight(const FontPlan& font);

}  // namespace zev::ui
