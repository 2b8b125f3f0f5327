/*
 * Connects a form's controls to setup variables through a table keyed by class name.
 * PrepareControls walks the component tree and fills each live control of a known class from its
 * design text and its bound variable. WriteBack stores one control's current state in its
 * variable, and SyncFollowers pushes variables into the controls marked to follow them. A
 * control's variable is the upper-cased name taken from its Hint, and the window is read and
 * changed only through Read and Apply by component name.
 */
#include "setup/ui/control_binding.h"

#include <algorithm>

#include "setup/core/text_lines.h"
#include "setup/platform/error.h"
#include "setup/platform/text_util.h"
#include "setup/ui/folder_controls.h"

namespace zev::ui {
namespace {

using Step = void (*)(Binding&, const Component&);
using Follow = void (*)(Binding&, const Component&, const std::string& value);

struct ClassBinding {
  std::string_view className;
  Step prepare;   // nothing: Prepare leaves the control alone
  Step write;     // nothing: the control writes no variable
  Follow follow;  // nothing: Tag 100 means nothing to the control
};

// Every step goes through this, so the binding's form must already have its window.
platform::DialogWindow& Window(Binding& b) { return *b.form.window; }


std::string Text(Binding& b, const Component& c) { return Window(b).Read(c.Name()).text.value_or(""); }

// Captions: the design text, translated, expanded.
void PrepareCaption(Binding& b, const Component& c) {
  Window(b).Apply(c.Name(), {.text = b.refresh(c.Name(), Text(b, c), true)});
}

void PrepareStaticText(Binding& b, const Component& c) {
  PrepareCaption(b, c);
  // The caption is prepared first and then replaced, so with Tag 1 the PROGRESSTEXT value shows
  // even when it is empty.
  if (c.IntegerOr("Tag", 0) == 1) Window(b).Apply(c.Name(), {.text = b.variables.GetVariable("PROGRESSTEXT")});
}

void PrepareChoice(Binding& b, const Component& c) {
  PrepareCaption(b, c);
  // An absent variable leaves the check mark as designed; a present one sets it from IsTrue.
  if (std::optional<std::string> value = BoundValue(b, c)) Window(b).Apply(c.Name(), {.checked = IsTrue(*value)});
}

// An edit shows its variable, or its design text; an empty edit with a folder or name role
// takes the matching variable.
void PrepareEdit(Binding& b, const Component& c) {
  const bool masked = EqualsIgnoreCase(c.ClassName(), "TMaskEdit");
  auto collapse = [masked](std::string text) { return masked ? text : CollapseBackslashes(text); };
  std::string text = b.refresh(c.Name(), Text(b, c), false);
  if (std::optional<std::string> value = BoundValue(b, c)) text = collapse(*value);
  // The role default applies whenever the text ends up empty, including when the bound variable
  // exists but is empty. For example, Tag 2 fills in the expansion of "$TARGETDIR$", while Tag 0
  // or a Tag above 4 leaves the text empty.
  if (text.empty()) {
    constexpr std::string_view kRoleDefaults[] = {"", "$STARTMENU$", "$TARGETDIR$", "$USERNAME$", "$USERCOMPANY$"};
    const std::int64_t tag = c.IntegerOr("Tag", 0);
    if (tag >= 1 && tag <= 4) text = collapse(b.variables.Expand(kRoleDefaults[tag]));
  }
  Window(b).Apply(c.Name(), {.text = text});
}

// A memo shows its variable (bound) or its own text expanded, "$NEWLINE$" breaking lines.
void PrepareMemo(Binding& b, const Component& c) {
  std::string text = b.refresh(c.Name(), Text(b, c), false);
  // Three cases: an unbound memo shows its own text expanded, a bound one shows the variable's
  // value, and one bound to an absent variable keeps the refreshed design text unexpanded.
  if (BoundVariable(c).empty())
    text = TextToNewlines(b.variables.Expand(text));
  else if (std::optional<std::string> value = BoundValue(b, c))
    text = TextToNewlines(CollapseBackslashes(*value));
  Window(b).Apply(c.Name(), {.text = text});
}

void PrepareProgressBar(Binding& b, const Component& c) {
  if (c.IntegerOr("Tag", 0) != 1) return;
  const std::string value = b.variables.GetVariable("PROGRESS");
  // An empty PROGRESS leaves the bar where it was, whereas the gauge below moves whenever the
  // variable exists, even when it is empty.
  if (!value.empty()) Window(b).Apply(c.Name(), {.position = ProgressPosition(value)});
}

void PrepareGauge(Binding& b, const Component& c) {
  if (c.IntegerOr("Tag", 0) == 1 && b.variables.Store().Exists("PROGRESS"))
    Window(b).Apply(c.Name(), {.position = ProgressPosition(b.variables.GetVariable("PROGRESS"))});
}

void PrepareTrackBar(Binding& b, const Component& c) {
  std::optional<std::string> value = BoundValue(b, c);
  std::optional<int> position = value ? TextToInt32(*value) : std::nullopt;
  if (!position) return;
  ControlState now = Window(b).Read(c.Name());
  // Example: "50" on a 0-to-10 track bar sets 10, and a range the control does not report counts
  // as 0. A non-numeric value changes nothing.
  Window(b).Apply(c.Name(), {.position = std::clamp(*position, now.minimum.value_or(0), now.maximum.value_or(0))});
}

// The item list goes back to its design, refreshed as one text; items that came out empty go.
std::vector<std::string> RefreshItems(Binding& b, const Component& c) {
  // Each item gets a CR LF, so "A" and "B" become "A\r\nB\r\n" for the refresh; lines that come
  // back empty are left out.
  std::string present;
  for (const std::string& item : Window(b).Read(c.Name()).items.value_or(std::vector<std::string>{}))
    present += item + "\r\n";
  std::vector<std::string> items;
  for (std::string& item : SplitLines(b.refresh(c.Name(), present, true)))
    if (!item.empty()) items.push_back(std::move(item));
  return items;
}

int IndexOfIgnoringCase(const std::vector<std::string>& items, const std::string& wanted) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (EqualsIgnoreCase(items[i], wanted)) return static_cast<int>(i);
  return -1;
}

void PrepareListBox(Binding& b, const Component& c) {
  std::vector<std::string> items = RefreshItems(b, c);
  ControlState change{.items = items};
  if (std::optional<std::string> value = BoundValue(b, c)) {
    // Matching ignores case and takes the first hit; with no match the selection is left as it
    // was.
    int index = IndexOfIgnoringCase(items, *value);
    if (index >= 0) change.selectedIndex = index;
  }
  Window(b).Apply(c.Name(), change);
}

void PrepareCheckList(Binding& b, const Component& c) {
  std::vector<std::string> items = RefreshItems(b, c);
  ControlState change{.items = items};
  if (std::optional<std::string> value = BoundValue(b, c)) {
    // The checks start all false, so the variable replaces every check: items it does not name end
    // up unchecked, and an item name listed twice gets both copies checked.
    std::vector<bool> checks(items.size(), false);
    for (const std::string& line : SplitLines(TextToNewlines(*value))) {
      for (std::size_t i = 0; i < items.size(); ++i)
        if (EqualsIgnoreCase(items[i], line)) checks[i] = true;
    }
    change.itemChecks = checks;
  }
  Window(b).Apply(c.Name(), change);
}

void PrepareComboBox(Binding& b, const Component& c) {
  std::vector<std::string> items = RefreshItems(b, c);
  Window(b).Apply(c.Name(), {.items = items});
  std::optional<std::string> value = BoundValue(b, c);
  if (!value) return;
  // A drop-down list can only select one of its items, so the value is used only when it matches
  // one; other styles take any text.
  const bool dropDownList = EqualsIgnoreCase(c.IdentifierOr("Style", ""), "csDropDownList");
  if (!dropDownList) {
    Window(b).Apply(c.Name(), {.text = *value});
  } else if (int index = IndexOfIgnoringCase(items, *value); index >= 0) {
    Window(b).Apply(c.Name(), {.selectedIndex = index});
  }
}

void FollowEdit(Binding& b, const Component& c, const std::string& value) { Window(b).Apply(c.Name(), {.text = value}); }

void WriteEdit(Binding& b, const Component& c) { WriteBound(b, c, Text(b, c), "Edit1Change"); }
void WriteMaskEdit(Binding& b, const Component& c) { WriteBound(b, c, Text(b, c), "MaskEdit1Change"); }
void WriteMemo(Binding& b, const Component& c) { WriteBound(b, c, NewlinesToText(Text(b, c)), "Memo1Change"); }
void WriteRichEdit(Binding& b, const Component& c) {
  WriteBound(b, c, NewlinesToText(Text(b, c)), "RichEdit1Change");
}
void WriteComboBox(Binding& b, const Component& c) { WriteBound(b, c, Text(b, c), "ComboBox1Change"); }

void WriteCheckBox(Binding& b, const Component& c) {
  WriteBound(b, c, BoolText(Window(b).Read(c.Name()).checked.value_or(false)), "CheckBox1Click");
}

void WriteRadios(Binding& b, const Component& c) {
  // Walks the whole subtree, so radio buttons nested inside other components are reached too.
  if (EqualsIgnoreCase(c.ClassName(), "TRzRadioButton"))
    WriteBound(b, c, BoolText(Window(b).Read(c.Name()).checked.value_or(false)), "RadioButton1Click");
  for (const Component& child : c.Children()) WriteRadios(b, child);
}

// Every bound radio button of the page writes its own state.
void WriteRadioButton(Binding& b, const Component&) {
  // The control passed in is ignored; writing every radio button on the page lets the ones that
  // lost their check store false as well.
  for (const Component& c : b.form.model.root.Children()) WriteRadios(b, c);
}

void WriteListBox(Binding& b, const Component& c) {
  ControlState now = Window(b).Read(c.Name());
  std::string value;
  const int index = now.selectedIndex.value_or(-1);
  // With no selection an empty string is still written, which replaces the variable's old value.
  if (index >= 0) value = (*now.items)[static_cast<std::size_t>(index)] + std::string(kNewlineMarker);
  WriteBound(b, c, value, "ListBox1Click");
}

void WriteCheckList(Binding& b, const Component& c) {
  ControlState now = Window(b).Read(c.Name());
  std::string value;
  for (std::size_t i = 0; i < now.items->size(); ++i)
    if ((*now.itemChecks)[i]) value += (*now.items)[i] + std::string(kNewlineMarker);
  WriteBound(b, c, value, "CheckListBox1ClickCheck");
}

void WriteTrackBar(Binding& b, const Component& c) {
  WriteBound(b, c, std::to_string(Window(b).Read(c.Name()).position.value_or(0)), "TrackBar1Change");
}

// The selected node's own text, only when one is selected.
void WriteTreeView(Binding& b, const Component& c) {
  ControlState now = Window(b).Read(c.Name());
  const int index = now.selectedIndex.value_or(-1);
  if (index < 0) return;
  const std::string& path = (*now.items)[static_cast<std::size_t>(index)];
  // With no backslash, find_last_of gives npos and npos + 1 wraps to 0, so the whole text is
  // written; "Program\Tools" writes "Tools".
  WriteBound(b, c, path.substr(path.find_last_of('\\') + 1), "TreeView1Change");
}

// Looked up by class name, ignoring case. A class missing here is neither prepared, written nor
// followed, and TTreeView is written but never prepared.
constexpr ClassBinding kBindings[] = {
    {"TLabel", PrepareCaption, nullptr, nullptr},
    {"TButton", PrepareCaption, nullptr, nullptr},
    {"TRzBmpButton", PrepareCaption, nullptr, nullptr},
    {"TSpeedButton", PrepareCaption, nullptr, nullptr},
    {"TBitBtn", PrepareCaption, nullptr, nullptr},
    {"TPanel", PrepareCaption, nullptr, nullptr},
    {"TGroupBox", PrepareCaption, nullptr, nullptr},
    {"TTabSheet", PrepareCaption, nullptr, nullptr},
    {"TStaticText", PrepareStaticText, nullptr, nullptr},
    {"TRzCheckBox", PrepareChoice, WriteCheckBox, nullptr},
    {"TRzRadioButton", PrepareChoice, WriteRadioButton, nullptr},
    {"TEdit", PrepareEdit, WriteEdit, FollowEdit},
    {"TMaskEdit", PrepareEdit, WriteMaskEdit, FollowEdit},
    {"TMemo", PrepareMemo, WriteMemo, nullptr},
    {"TRichEdit", PrepareMemo, WriteRichEdit, nullptr},
    {"TProgressBar", PrepareProgressBar, nullptr, nullptr},
    {"TGauge", PrepareGauge, nullptr, nullptr},
    {"TTrackBar", PrepareTrackBar, WriteTrackBar, nullptr},
    {"TListBox", PrepareListBox, WriteListBox, nullptr},
    {"TCheckListBox", PrepareCheckList, WriteCheckList, nullptr},
    {"TComboBox", PrepareComboBox, WriteComboBox, nullptr},
    {"TTreeView", nullptr, WriteTreeView, nullptr},
    {"TFileListBox", PrepareFolderControl, WriteFolderControl, FollowFolderControl},
    {"TDirectoryListBox", PrepareFolderControl, WriteFolderControl, FollowFolderControl},
    {"TDriveComboBox", PrepareFolderControl, WriteFolderControl, FollowFolderControl},
    {"TPTShellTree", PrepareFolderControl, WriteFolderControl, FollowFolderControl},
    {"TPTShellList", PrepareFolderControl, WriteFolderControl, FollowFolderControl},
    {"TPTShellCombo", PrepareFolderControl, WriteFolderControl, FollowFolderControl},
};

const ClassBinding* BindingOf(const std::string& className) {
  for (const ClassBinding& row : kBindings)
    if (EqualsIgnoreCase(row.className, className)) return &row;
  return nullptr;
}

void PrepareTree(Binding& b, const Component& c) {
  // A parent is prepared before its children.
  if (const ClassBinding* row = BindingOf(c.ClassName()); row && row->prepare) row->prepare(b, c);
  for (const Component& child : c.Children()) PrepareTree(b, child);
}

void SyncTree(Binding& b, const Component& c) {
  const ClassBinding* row = BindingOf(c.ClassName());
  const std::string bound = BoundVariable(c);
  // Only controls with Tag 100 and a bound variable follow, and they receive the variable's text
  // expanded as a path.
  if (row && row->follow && c.IntegerOr("Tag", 0) == 100 && !bound.empty()) {
    try {
      row->follow(b, c, b.variables.ExpandPath(b.variables.GetVariable(bound)));
    } catch (const Error&) {
      // A control that cannot take the value keeps what it showed; the others still follow.
    }
  }
  for (const Component& child : c.Children()) SyncTree(b, child);
}

}  // namespace

std::optional<std::string> BoundValue(const Binding& b, const Component& c) {
  const std::string bound = BoundVariable(c);
  if (bound.empty()) return std::nullopt;
  // The marker tells an absent variable apart from one set to an empty string; the empty string is
  // returned as a value.
  std::string value = b.variables.VariableValueOrMarker(bound);
  if (value == kAbsentVariableMarker) return std::nullopt;
  return value;
}

void WriteBound(Binding& b, const Component& c, const std::string& value, std::string_view phase) {
  const std::string bound = BoundVariable(c);
  // An unbound control writes nothing; phase goes to SetVariable unchanged.
  if (!bound.empty()) b.variables.SetVariable(bound, value, phase);
}

std::string BoundVariable(const Component& control) {
  return ToUpperAscii(VariableNameOf(control.TextOr("Hint", "")));
}

int ProgressPosition(const std::string& value) {
  std::optional<std::int32_t> number = TextToInt32(value);
  // Text that is not a number counts as full: "abc" gives 100, "150" gives 100 and "-5" gives 0.
  if (!number) return 100;
  return std::clamp(*number, 0, 100);
}

void PrepareControls(Binding& binding) {
  // The loop starts at the root's children, so the form component itself is never prepared.
  for (const Component& c : binding.form.model.root.Children()) PrepareTree(binding, c);
}

bool WriteBack(Binding& binding, const Component& control) {
  const ClassBinding* row = BindingOf(control.ClassName());
  // False tells the caller that the control's class stores nothing.
  if (!row || !row->write) return false;
  row->write(binding, control);
  return true;
}

void SyncFollowers(Binding& binding) {
  for (const Component& c : binding.form.model.root.Children()) SyncTree(binding, c);
}

}  // namespace zev::ui
