/*
 * Gives each ControlKind a bit set of the ControlState fields it may hold. Merged applies a
 * partial change, in which only fields holding a value count, to a state. CheckApplicable first
 * rejects any field the kind lacks. Merged then keeps the state consistent: new items reset
 * checks, selection and combo text, and new text resets the text selection. It then checks counts,
 * the index, the bounds and min against max, and clamps the position and the selection. Every
 * Error names the owner passed in.
 */
#include "setup/ui/control_state.h"

#include <algorithm>
#include <set>

#include "setup/platform/error.h"

namespace zev::ui {
namespace {

// One bit per optional field of ControlState; FieldsOf gives the bits a kind allows and FieldsSet
// the bits a state holds.
enum Field : unsigned {
  kText = 1u << 0,
  kChecked = 1u << 1,
  kPosition = 1u << 2,
  kMinimum = 1u << 3,
  kMaximum = 1u << 4,
  kItems = 1u << 5,
  kSelectedIndex = 1u << 6,
  kEnabled = 1u << 7,
  kVisible = 1u << 8,
  kBounds = 1u << 9,
  kItemChecks = 1u << 10,
  kMarquee = 1u << 11,
  kSelection = 1u << 12,
};

// Every kind but NonVisual holds these three; NonVisual holds none, so any change to it throws.
constexpr unsigned kEveryControl = kEnabled | kVisible | kBounds;

unsigned FieldsOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Form:
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::Edit: return kEveryControl | kText | kSelection;
    case ControlKind::Memo:
    case ControlKind::GroupBox:
    case ControlKind::Panel:
    case ControlKind::TabSheet: return kEveryControl | kText;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: return kEveryControl | kText | kChecked;
    case ControlKind::ListBox: return kEveryControl | kItems | kSelectedIndex;
    case ControlKind::TreeView:
    case ControlKind::CheckListBox: return kEveryControl | kItems | kSelectedIndex | kItemChecks;
    case ControlKind::ComboBox: return kEveryControl | kText | kItems | kSelectedIndex;
    case ControlKind::PageControl: return kEveryControl | kSelectedIndex;
    case ControlKind::ProgressBar: return kEveryControl | kPosition | kMinimum | kMaximum | kMarquee;
    case ControlKind::TrackBar:
    case ControlKind::UpDown: return kEveryControl | kPosition | kMinimum | kMaximum;
    case ControlKind::Bevel:
    case ControlKind::Shape:
    case ControlKind::Image:
    case ControlKind::Placeholder: return kEveryControl;
    case ControlKind::NonVisual: return 0;
  }
  return 0;
}

struct FieldName {
  Field field;
  const char* name;
};

// The names used in errors; the order decides which foreign field is reported when a change holds
// several.
constexpr FieldName kFieldNames[] = {
    {kText, "text"},           {kChecked, "checked state"}, {kPosition, "position"},
    {kMinimum, "minimum"},     {kMaximum, "maximum"},       {kItems, "items"},
    {kSelectedIndex, "selected index"}, {kEnabled, "enabled state"}, {kVisible, "visibility"},
    {kBounds, "bounds"},       {kItemChecks, "item checks"}, {kMarquee, "marquee style"},
    {kSelection, "text selection"},
};

unsigned FieldsSet(const ControlState& s) {
  unsigned set = 0;
  if (s.text) set |= kText;
  if (s.checked) set |= kChecked;
  if (s.position) set |= kPosition;
  if (s.minimum) set |= kMinimum;
  if (s.maximum) set |= kMaximum;
  if (s.items) set |= kItems;
  if (s.selectedIndex) set |= kSelectedIndex;
  if (s.enabled) set |= kEnabled;
  if (s.visible) set |= kVisible;
  if (s.bounds) set |= kBounds;
  if (s.itemChecks) set |= kItemChecks;
  if (s.marquee) set |= kMarquee;
  if (s.selection) set |= kSelection;
  return set;
}

// A tree's node paths each need their parent listed before them.
void CheckTreePaths(const std::vector<std::string>& paths, const std::string& owner) {
  std::set<std::string> seen;
  for (const std::string& path : paths) {
    // A path is cut at its last backslash, so A\B\C needs A\B earlier in the list; a path without
    // a backslash is top level and needs nothing.
    const std::size_t cut = path.rfind('\\');
    if (cut != std::string::npos && !seen.contains(path.substr(0, cut)))
      throw Error(owner + " has no node " + path.substr(0, cut) + " above " + path);
    seen.insert(path);
  }
}

template <typename T>
void Take(std::optional<T>& into, const std::optional<T>& from) {
  // Only a field holding a value overwrites the state, so a change can set fields but never clear
  // one.
  if (from) into = from;
}

}  // namespace

bool HasText(ControlKind kind) { return (FieldsOf(kind) & kText) != 0; }

void CheckApplicable(ControlKind kind, const ControlState& change, const std::string& owner) {
  unsigned foreign = FieldsSet(change) & ~FieldsOf(kind);
  for (const auto& [field, name] : kFieldNames)
    if (foreign & field) throw Error(owner + " has no " + name);
}

ControlState Merged(ControlKind kind, ControlState state, const ControlState& change,
                    const std::string& owner) {
  CheckApplicable(kind, change, owner);
  if (kind == ControlKind::TreeView && change.items) CheckTreePaths(*change.items, owner);
  Take(state.text, change.text);
  Take(state.checked, change.checked);
  Take(state.position, change.position);
  Take(state.minimum, change.minimum);
  Take(state.maximum, change.maximum);
  Take(state.items, change.items);
  Take(state.selectedIndex, change.selectedIndex);
  Take(state.enabled, change.enabled);
  Take(state.visible, change.visible);
  Take(state.bounds, change.bounds);
  Take(state.itemChecks, change.itemChecks);
  Take(state.marquee, change.marquee);
  Take(state.selection, change.selection);
  // New text without a selection of its own resets an existing selection to the default
  // TextSelection.
  if (change.text && !change.selection && state.selection) state.selection = TextSelection{};
  // New items start unchecked and unselected unless the change says otherwise.
  if (change.items && FieldsOf(kind) & kItemChecks && !change.itemChecks)
    state.itemChecks = std::vector<bool>(change.items->size(), false);
  // New items drop the old selection to -1 unless the change names an index.
  if (change.items && !change.selectedIndex && state.selectedIndex) state.selectedIndex = -1;
  // A combo box shows its selected item; new items or no selection clear the box.
  if (kind == ControlKind::ComboBox && (change.items || change.selectedIndex) && !change.text && state.items &&
      state.selectedIndex) {
    const int selected = *state.selectedIndex;
    state.text = selected >= 0 && selected < static_cast<int>(state.items->size())
                     ? (*state.items)[static_cast<std::size_t>(selected)]
                     : std::string();
  }
  if (state.items && state.itemChecks && state.itemChecks->size() != state.items->size())
    throw Error(owner + " has " + std::to_string(state.items->size()) + " items but " +
                std::to_string(state.itemChecks->size()) + " check marks");
  // -1 means nothing selected; any lower index throws.
  if (state.selectedIndex && *state.selectedIndex < -1)
    throw Error(owner + " cannot select item " + std::to_string(*state.selectedIndex));
  if (state.selectedIndex && state.items &&
      *state.selectedIndex >= static_cast<int>(state.items->size()))
    throw Error(owner + " has no item " + std::to_string(*state.selectedIndex));
  if (state.bounds && (state.bounds->width < 0 || state.bounds->height < 0))
    throw Error(owner + " cannot be " + std::to_string(state.bounds->width) + " x " +
                std::to_string(state.bounds->height) + " pixels");
  if (state.minimum && state.maximum) {
    if (*state.minimum > *state.maximum)
      throw Error(owner + ": the minimum " + std::to_string(*state.minimum) +
                  " lies above the maximum " + std::to_string(*state.maximum));
    // Only when both limits are present: min 0, max 100 and position 150 give 100.
    if (state.position) state.position = std::clamp(*state.position, *state.minimum, *state.maximum);
  }
  if (state.selection && state.text) {
    // As an edit does: the selection stays within the text.
    const int size = static_cast<int>(state.text->size());
    TextSelection& s = *state.selection;
    // Start is clamped into the text and length into what remains: for text "abc", start 5 and
    // length 2 become start 3 and length 0.
    s.start = std::clamp(s.start, 0, size);
    s.length = std::clamp(s.length, 0, size - s.start);
  }
  return state;
}

}  // namespace zev::ui
