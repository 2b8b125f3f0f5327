#pragma once
// What the program sets on a control and reads back from it, independent of how a window
// system draws the control.
#include <optional>
#include <string>
#include <vector>

#include "setup/platform/geometry.h"

namespace zev::ui {

// The kinds of control window systems build. A form is the window itself; NonVisual
// components (a glass frame's settings) hold values but no window.
enum class ControlKind {
  Form,
  Label,         // labels and static texts
  Button,        // push, bitmap and speed buttons
  Edit,          // one line: edits and masked edits
  Memo,          // several lines: memos and rich edits
  CheckBox,
  RadioButton,
  ListBox,       // list boxes and the file, folder and shell lists
  CheckListBox,
  ComboBox,      // combo boxes and the drive, filter and shell combos
  GroupBox,
  Panel,
  Bevel,         // bevels and form shapes: lines and frames
  Shape,
  Image,
  ProgressBar,   // progress bars and gauges
  TrackBar,
  UpDown,
  PageControl,
  TabSheet,
  TreeView,      // tree views and shell trees
  Placeholder,   // HTML, Flash and animation frames: a framed area until their content arrives
  NonVisual,
};

// Where an edit's caret stands: the selection's first character and its length (0: nothing is
// selected, the caret stands at start), both in characters.
struct TextSelection {
  int start = 0;
  int length = 0;
  bool operator==(const TextSelection&) const = default;
};

// A control's state. In a change, the fields that are set are applied; in what a control reports,
// the fields it has are set.
struct ControlState {
  std::optional<std::string> text;  // a caption, an edit's text; lines end in CR LF in a memo
  std::optional<bool> checked;
  std::optional<int> position;
  std::optional<int> minimum;
  std::optional<int> maximum;
  // List and combo items; a tree's nodes as paths, the levels joined by "\\", parents first.
  std::optional<std::vector<std::string>> items;
  std::optional<int> selectedIndex;  // -1: none; a page control's active page
  // Check lists: one mark per item; trees: per node, whether its image is the marked one.
  std::optional<std::vector<bool>> itemChecks;
  std::optional<bool> enabled;
  std::optional<bool> visible;
  std::optional<platform::Rect> bounds;
  std::optional<bool> marquee;  // progress bars: indeterminate, moving on their own
  // Edits: kept within the text; new text puts the caret before its first character.
  std::optional<TextSelection> selection;
  bool operator==(const ControlState&) const = default;
};

// Where a memo's text stands in its vertical scroll bar, in lines: the first line shown, the
// last line and how many lines show at once. A memo without a vertical bar has none.
struct VerticalScroll {
  bool hasBar = false;
  int position = 0;
  int maximum = 0;
  int page = 0;
  bool operator==(const VerticalScroll&) const = default;
};

// Whether the kind has a text: a caption, an edit's or a combo box's text.
bool HasText(ControlKind kind);

// Error naming the control when the change sets a field its kind does not have.
void CheckApplicable(ControlKind kind, const ControlState& change, const std::string& owner);

// The state after the change. A combo box's text becomes its selected item's when the change
// sets items or the selection and no text (empty for none), as in a real combo box. Like a
// real progress bar, the position stays within the range;
// a range whose minimum lies above its maximum, negative bounds, or a tree node whose parent is
// not listed before it, are refused with an Error.
ControlState Merged(ControlKind kind, ControlState state, const ControlState& change,
                    const std::string& owner);

}  // namespace zev::ui
