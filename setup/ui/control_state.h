#pragma once
// What the program sets on a control and reads back from it, independent of how a window
// system draws the control.
#include <optional>
#include <string>
#include <vector>

#include "setup/platform/geometry.h"

namespace zev::ui {

// The kinds of control window systems can build so far. A form is the window itself.
enum class ControlKind { Form, Label, Image, ProgressBar };

// A control's state. In a change, the fields that are set are applied; in what a control reports,
// the fields it has are set.
struct ControlState {
  std::optional<std::string> text;  // a form's caption, a label's text
  std::optional<bool> checked;
  std::optional<int> position;
  std::optional<int> minimum;
  std::optional<int> maximum;
  std::optional<std::vector<std::string>> items;
  std::optional<int> selectedIndex;
  std::optional<bool> enabled;
  std::optional<bool> visible;
  std::optional<platform::Rect> bounds;
  bool operator==(const ControlState&) const = default;
};

// Error naming the control when the change sets a field its kind does not have.
void CheckApplicable(ControlKind kind, const ControlState& change, const std::string& owner);

// The state after the change. Like a real progress bar, the position stays within the range;
// a range whose minimum lies above its maximum, or negative bounds, are refused with an Error.
ControlState Merged(ControlKind kind, ControlState state, const ControlState& change,
                    const std::string& owner);

}  // namespace zev::ui
