#pragma once
// What a window system builds for a form model: the control classes it knows, each control's
// kind, first state and drawing options, with every property read and checked once. The real
// and the simulated window systems both build from this, so they accept and refuse the same
// forms.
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

struct BorderIcons {
  bool systemMenu = true;
  bool minimize = true;
  bool maximize = true;
  bool help = false;
};

struct FontPlan {
  std::string name = "MS Sans Serif";
  int points = 8;
  // The form file's Font.Height in pixels when it gives no Font.Size (negative: the height of
  // the characters without their leading).
  std::optional<int> pixelHeight;
};

struct PlannedControl {
  std::string name;
  std::string className;
  ControlKind kind = ControlKind::Label;
  // The first state: every field the kind has. A form's bounds hold its Left and Top and,
  // when no client size is given, its outer Width and Height.
  ControlState state;
  bool wordWrap = false;        // labels
  bool showAccelChar = true;    // labels: & marks the next letter
  Alignment alignment = Alignment::Left;
  std::string picture;          // images: the bitmap file, empty for none
  bool transparent = false;     // images: the bottom-left pixel's colour shows the background
  bool smooth = false;          // progress bars

  std::string Describe() const { return name + " (" + className + ")"; }
};

struct FormPlan {
  BorderStyle borderStyle = BorderStyle::Sizeable;
  BorderIcons borderIcons;
  // The client area's size when the form gives it (ClientWidth/ClientHeight, or AutoSize: the
  // extent of its visible controls); otherwise the form's bounds give its outer size.
  std::optional<platform::Size> clientSize;
  FontPlan font;
  // The form first, then its controls in the order of the model.
  std::vector<PlannedControl> controls;

  const PlannedControl& Form() const { return controls.front(); }
  // Index of the named control; Error when the form has none of that name.
  std::size_t IndexOf(std::string_view component) const;
};

// Reads the model. Error naming the component for a class no window system builds, a control
// inside a control, a name used twice, a property of the wrong type or out of range, and a
// picture that is not a complete bitmap.
FormPlan PlanForm(const FormModel& model);

}  // namespace zev::ui
