/*
 * Keeps the script's components in parallel lists: names and selection states share positions, and
 * descriptions follow the same positions, while deleted, hidden and choice-locked names are
 * separate lists and sizes form one flat list of name/size pairs. Name lookups compare ignoring
 * case and use the first match. Reset starts from the script's sizes, Define adds or refreshes
 * components, and Store, Replace and Merge move the lists to and from a saved EngineState.
 * TotalSize sums the selected, undeleted components, less the amount captured by
 * RecordInstalledSize.
 */
#include "setup/engine/component_table.h"

#include <algorithm>

#include "setup/engine/variables.h"
#include "setup/platform/error.h"
#include "setup/platform/text_util.h"

namespace zev {
namespace {

using List = std::vector<std::string>;

List::const_iterator FindEqual(const List& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(),
                      [name](const std::string& item) { return EqualsIgnoreCase(item, name); });
}

// Position of the first equal item, or the list's size.
std::size_t PositionOf(const List& list, std::string_view name) {
  return static_cast<std::size_t>(FindEqual(list, name) - list.begin());
}

bool Contains(const List& list, std::string_view name) {
  return FindEqual(list, name) != list.end();
}

void RemoveFirstEqual(List& list, std::string_view name) {
  if (auto found = FindEqual(list, name); found != list.end()) list.erase(found);
}

// Position of the first pair whose name is equal, or the list's size. Only name positions are
// searched, so a name that happens to equal another pair's size text cannot match a size.
std::size_t FindSizePair(const List& sizes, std::string_view name) {
  for (std::size_t i = 0; i < sizes.size(); i += 2)
    if (EqualsIgnoreCase(sizes[i], name)) return i;
  return sizes.size();
}

bool IsInListWithAncestors(const List& list, std::string_view name) {
  // A backslash-separated name counts as listed when it or any ancestor is, e.g.
  // "Tools\Extra\Docs" is tried, then "Tools\Extra", then "Tools".
  while (true) {
    if (Contains(list, name)) return true;
    auto cut = name.rfind('\\');
    if (cut == std::string_view::npos) return false;
    name = name.substr(0, cut);
  }
}

}  // namespace

void ComponentTable::Reset(const std::vector<std::string>& scriptSizes) {
  names_.clear();
  states_.clear();
  descriptions_.clear();
  deleted_.clear();
  hidden_.clear();
  choiceLocked_.clear();
  sizes_ = scriptSizes;
  installedSize_ = 0;
}

void ComponentTable::Define(const std::string& name, bool selected,
                            const std::string& description) {
  // Redefining an existing component undeletes it and keeps a state already set; only an empty
  // state takes the new selection.
  std::size_t index = PositionOf(names_, name);
  if (index == names_.size()) {
    names_.push_back(name);
    states_.push_back(BoolText(selected));
  } else {
    RemoveFirstEqual(deleted_, name);
    if (states_[index].empty()) states_[index] = BoolText(selected);
  }
  // Descriptions can be shorter than the names, e.g. after Replace clears them, so they are grown
  // to reach this index.
  if (descriptions_.size() <= index) descriptions_.resize(index + 1);
  descriptions_[index] = description;
  // A zero size is appended only when the name has no pair yet, so a size from the script is kept.
  if (FindSizePair(sizes_, name) == sizes_.size()) AppendSize(name, 0);
}

int ComponentTable::IndexOf(std::string_view name) const {
  std::size_t index = PositionOf(names_, name);
  return index == names_.size() ? -1 : static_cast<int>(index);
}

bool ComponentTable::IsDeleted(std::string_view name) const { return Contains(deleted_, name); }
bool ComponentTable::IsHidden(std::string_view name) const { return Contains(hidden_, name); }
bool ComponentTable::IsChoiceLocked(std::string_view name) const {
  return Contains(choiceLocked_, name);
}

bool ComponentTable::IsHiddenWithAncestors(std::string_view name) const {
  return IsInListWithAncestors(hidden_, name);
}

bool ComponentTable::IsChoiceLockedWithAncestors(std::string_view name) const {
  return IsInListWithAncestors(choiceLocked_, name);
}

bool ComponentTable::IsSelected(std::string_view name) const {
  std::size_t index = PositionOf(names_, name);
  // A deleted component reads as not selected even when its state is TRUE.
  return index != names_.size() && !IsDeleted(name) && IsTrue(states_[index]);
}

void ComponentTable::SetSelection(std::string_view name, bool selected) {
  std::size_t index = PositionOf(names_, name);
  if (index != names_.size()) states_[index] = BoolText(selected);
}

const std::string& ComponentTable::Description(std::string_view name) const {
  static const std::string empty;
  std::size_t index = PositionOf(names_, name);
  // An unknown name's position is the names' size, which is never below the descriptions' size, so
  // it gets the empty string, as does a component without a stored description.
  if (index >= descriptions_.size()) return empty;
  return descriptions_[index];
}

std::int64_t ComponentTable::SizeOf(std::string_view name) const {
  std::size_t at = FindSizePair(sizes_, name);
  if (at == sizes_.size()) return 0;
  // A trailing name with no size after it is read as empty text.
  const std::string text = at + 1 < sizes_.size() ? sizes_[at + 1] : std::string();
  if (auto value = TextToInt64(text)) return *value;
  throw Error("'" + text + "' is not a valid integer value");
}

void ComponentTable::SetSize(const std::string& name, std::int64_t size) {
  std::size_t at = FindSizePair(sizes_, name);
  if (at == sizes_.size()) {
    AppendSize(name, size);
  } else if (at + 1 == sizes_.size()) {
    sizes_.push_back(std::to_string(size));
  } else {
    sizes_[at + 1] = std::to_string(size);
  }
}

void ComponentTable::AppendSize(const std::string& name, std::int64_t size) {
  // A list ending in a name without its size would put the new name at a size position.
  if (sizes_.size() % 2 != 0) sizes_.emplace_back();
  sizes_.push_back(name);
  sizes_.push_back(std::to_string(size));
}

std::int64_t ComponentTable::TotalSize() const {
  std::int64_t total = 0;
  for (std::size_t i = 0; i < names_.size(); ++i)
    if (IsTrue(states_[i]) && !IsDeleted(names_[i]))
      total += SizeOf(names_[i]);
  // After RecordInstalledSize this is the change from the total captured then, and it can be
  // negative.
  return total - installedSize_;
}

void ComponentTable::SetChoiceAllowed(std::string_view name, bool allowed) {
  if (allowed)
    RemoveFirstEqual(choiceLocked_, name);
  else if (IsDefined(name) && !IsChoiceLocked(name))
    choiceLocked_.emplace_back(name);
}

void ComponentTable::SetVisible(std::string_view name, bool visible) {
  if (visible)
    RemoveFirstEqual(hidden_, name);
  else if (IsDefined(name) && !IsHidden(name))
    hidden_.emplace_back(name);
}

void ComponentTable::Delete(std::string_view name) {
  if (IsDefined(name) && !IsDeleted(name)) deleted_.emplace_back(name);
}

void ComponentTable::RecordInstalledSize() {
  // Zeroed first so that TotalSize returns the plain sum rather than one relative to an older
  // record.
  installedSize_ = 0;
  installedSize_ = TotalSize();
}

void ComponentTable::Replace(const EngineState& saved, bool keepSizes) {
  names_ = saved.componentNames;
  states_ = saved.componentStates;
  // The states stay parallel to the names everywhere else; a missing state is not selected.
  states_.resize(names_.size(), BoolText(false));
  // Descriptions are not part of the saved state, so they read as empty until Define sets them
  // again.
  descriptions_.clear();
  deleted_ = saved.deleted;
  hidden_ = saved.hidden;
  choiceLocked_ = saved.choiceLocked;
  // With keepSizes the current sizes, such as those from the script, replace nothing.
  if (!keepSizes) sizes_ = saved.componentSizes;
}

void ComponentTable::Merge(const EngineState& saved) {
  // Only saved names that have a state take part; saved components not defined here are ignored,
  // and every current entry with an equal name takes the state.
  const std::size_t withState =
      std::min(saved.componentNames.size(), saved.componentStates.size());
  for (std::size_t i = 0; i < withState; ++i)
    for (std::size_t j = 0; j < names_.size(); ++j)
      if (EqualsIgnoreCase(names_[j], saved.componentNames[i]))
        states_[j] = saved.componentStates[i];
  // These lists are taken whole from the saved state, not merged with the current ones.
  deleted_ = saved.deleted;
  hidden_ = saved.hidden;
  choiceLocked_ = saved.choiceLocked;
}

void ComponentTable::Store(EngineState& state) const {
  state.componentNames = names_;
  state.componentStates = states_;
  state.deleted = deleted_;
  state.hidden = hidden_;
  state.choiceLocked = choiceLocked_;
  state.componentSizes = sizes_;
}

}  // namespace zev
