/*
 * Fills the feature list and feature tree from the component table, writes the user's checks back
 * into the table, records which component the user last picked, and refreshes the information
 * texts. Filling goes from the table to the window through Apply; a check change reads the window,
 * sets the table, then applies the table's state back so the items show the outcome. FocusFeature
 * sets form.focusedComponent, which Tags 2 and 3 read, so it should run before
 * RefreshInformationTexts. The free-space texts throw Error when the drive is unknown, and the
 * refresh then empties that text.
 */
#include "setup/ui/feature_controls.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "setup/core/path_parts.h"
#include "setup/platform/error.h"
#include "setup/platform/text_util.h"

namespace zev::ui {
namespace {

// A name equal to this, ignoring case, is never shown in the list or the tree.
constexpr std::string_view kPredefined = "VORN-PREDEF-COMPONENT";

bool IsFeatureList(const Component& c) {
  return EqualsIgnoreCase(c.ClassName(), "TCheckListBox") && c.IntegerOr("Tag", 0) == 1;
}

template <typename Visit>
void ForEach(const Component& c, const Visit& visit) {
  visit(c);
  for (const Component& child : c.Children()) ForEach(child, visit);
}

template <typename Visit>
void ForEachControl(DialogForm& form, const Visit& visit) {
  for (const Component& c : form.model.root.Children()) ForEach(c, visit);
}

bool Shown(const ComponentTable& table, const std::string& name) {
  return !EqualsIgnoreCase(name, kPredefined) && !table.IsDeleted(name);
}

void FillList(FeatureContext& context, const Component& list) {
  // Only top-level names (no backslash) that are shown and not hidden become items; itemChecks[i]
  // belongs to items[i].
  ControlState change{.items = std::vector<std::string>{}, .itemChecks = std::vector<bool>{}};
  for (const std::string& name : context.components.Names()) {
    if (name.find('\\') != std::string::npos || !Shown(context.components, name) ||
        context.components.IsHidden(name))
      continue;
    change.items->push_back(name);
    change.itemChecks->push_back(context.components.IsSelected(name));
  }
  context.form.window->Apply(list.Name(), change);
}

// Each name split at "\": existing nodes are reused ignoring case, missing ones added after
// their parent's; the tree is shown whole with its first node selected.
void FillTree(FeatureContext& context, const Component& tree) {
  // Full paths, each parent before its children; find scans linearly, ignoring case, and gives -1
  // when the path is absent.
  std::vector<std::string> nodes;
  auto find = [&nodes](const std::string& path) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (EqualsIgnoreCase(nodes[i], path)) return static_cast<int>(i);
    return -1;
  };
  for (const std::string& name : context.components.Names()) {
    if (!Shown(context.components, name) || context.components.IsHiddenWithAncestors(name)) continue;
    std::string path;
    // The bound start <= size makes the last segment count too: "A\B" adds "A", then "A\B";
    // afterwards start is size + 1 and the loop ends.
    for (std::size_t start = 0; start <= name.size();) {
      std::size_t end = name.find('\\', start);
      if (end == std::string::npos) end = name.size();
      const std::string segment = name.substr(start, end - start);
      const std::string parent = path;
      path = parent.empty() ? segment : parent + "\\" + segment;
      if (find(path) < 0) {
        // A new child goes after the parent's last descendant.
        std::size_t at = nodes.size();
        // With nodes [A, A\X, B], adding A\Y finds A at 0, skips A\X because it begins with "A\",
        // and inserts at 2: [A, A\X, A\Y, B]. A top-level segment has an empty parent and is
        // appended at the end.
        if (int p = find(parent); !parent.empty() && p >= 0) {
          at = static_cast<std::size_t>(p) + 1;
          while (at < nodes.size() && nodes[at].size() > parent.size() &&
                 EqualsIgnoreCase(nodes[at].substr(0, parent.size() + 1), parent + "\\"))
            ++at;
        }
        nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(at), path);
      }
      start = end + 1;
    }
  }
  // The first node is selected, or -1 when nothing is shown.
  const int selected = nodes.empty() ? -1 : 0;
  context.form.window->Apply(tree.Name(), {.items = nodes,
                                           .selectedIndex = selected,
                                           .itemChecks = FeatureNodeImages(context.components, nodes)});
}

std::string Grouped(std::uint64_t number) {
  std::string digits = std::to_string(number);
  // Commas go in from the right every three digits: "1234567" takes one at 4, then one at 1,
  // giving "1,234,567".
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return digits;
}

// The bytes free to this user on the drive of TARGETDIR; an Error when the drive does not say.
std::int64_t FreeSpace(FeatureContext& context) {
  const std::string target = context.variables.ExpandPath(context.variables.GetVariable("TARGETDIR"));
  const std::string_view drive = DriveOf(target);
  if (drive.empty()) throw Error("The target folder " + target + " names no drive");
  const std::optional<platform::DiskSpace> space = context.facts.DiskSpaceOf(std::string(drive) + "\\");
  if (!space) throw Error("The free space of " + std::string(drive) + " is not known");
  // Clamped so a free space above INT64_MAX does not wrap to a negative number.
  return static_cast<std::int64_t>(std::min<std::uint64_t>(space->freeToCaller, INT64_MAX));
}

std::string InformationText(FeatureContext& context, std::int64_t tag) {
  const std::string& focused = context.form.focusedComponent;
  switch (tag) {
    case 2: return TextToNewlines(context.components.Description(focused));
    case 3: return SizeText(context.components.SizeOf(focused), context.messages);
    case 4: return SizeText(context.components.TotalSize(), context.messages);
    case 5: return SizeText(FreeSpace(context), context.messages);
    // Tag 6: the free space less the selected total, which can be negative; SizeText keeps the
    // sign.
    default: return SizeText(FreeSpace(context) - context.components.TotalSize(), context.messages);
  }
}

}  // namespace

bool IsFeatureTree(const Component& c) {
  return EqualsIgnoreCase(c.ClassName(), "TTreeView") && c.IntegerOr("Tag", 0) == 1;
}

std::vector<bool> FeatureNodeImages(const ComponentTable& table, const std::vector<std::string>& nodes) {
  std::vector<bool> selected;
  // One flag per node, in the nodes' order; an undefined node is false.
  for (const std::string& node : nodes) selected.push_back(table.IsDefined(node) && table.IsSelected(node));
  return selected;
}

std::string SizeText(std::int64_t bytes, const EngineMessages& messages) {
  constexpr std::int64_t kMegabyte = 1'048'576;
  constexpr std::int64_t kGigabyte = 1'073'741'824;
  const bool negative = bytes < 0;
  // Negated in unsigned arithmetic, so even INT64_MIN gets its magnitude without overflow.
  const std::uint64_t size = negative ? 0 - static_cast<std::uint64_t>(bytes) : static_cast<std::uint64_t>(bytes);
  std::string text;
  // 5,000,000 bytes is at least 1 MiB but under 1 GiB, so it shows 5,000,000 / 1024 = "4,882" KB.
  if (size < static_cast<std::uint64_t>(kMegabyte))
    text = Grouped(size) + " " + messages.Get(Msg::Bytes);
  else if (size < static_cast<std::uint64_t>(kGigabyte))
    text = Grouped(size / 1024) + " " + messages.Get(Msg::Kilobytes);
  else
    text = Grouped(size / static_cast<std::uint64_t>(kMegabyte)) + " " + messages.Get(Msg::Megabytes);
  return negative ? "-" + text : text;
}

void FillFeatureControls(FeatureContext& context) {
  // Every control under the form's root, depth first, children after their parent.
  ForEachControl(context.form, [&](const Component& c) {
    if (IsFeatureList(c)) FillList(context, c);
    if (IsFeatureTree(c)) FillTree(context, c);
  });
}

void ApplyFeatureChecks(FeatureContext& context, const Component& list) {
  if (!IsFeatureList(list)) return;
  const ControlState now = context.form.window->Read(list.Name());
  ComponentTable& table = context.components;
  for (std::size_t i = 0; i < now.items->size(); ++i) {
    const std::string& item = (*now.items)[i];
    for (const std::string& name : std::vector<std::string>(table.Names())) {
      // Every table name whose start equals the item's text, ignoring case, takes that item's
      // check.
      if (name.size() < item.size() || !EqualsIgnoreCase(name.substr(0, item.size()), item)) continue;
      if (!table.IsChoiceLockedWithAncestors(name)) table.SetSelection(name, (*now.itemChecks)[i]);
    }
  }
  std::vector<bool> checks;
  // The checks are read back from the table, so an item whose component is locked shows the
  // table's state, not the user's click.
  for (const std::string& item : *now.items) checks.push_back(table.IsSelected(item));
  context.form.window->Apply(list.Name(), {.itemChecks = checks});
}

void FocusFeature(FeatureContext& context, const Component& control) {
  if (!IsFeatureList(control) && !IsFeatureTree(control)) return;
  const ControlState now = context.form.window->Read(control.Name());
  // No selection (absent or -1) leaves the focused component as it was.
  const int index = now.selectedIndex.value_or(-1);
  if (index >= 0) context.form.focusedComponent = (*now.items)[static_cast<std::size_t>(index)];
}

void RefreshInformationTexts(FeatureContext& context) {
  ForEachControl(context.form, [&](const Component& c) {
    const std::int64_t tag = c.IntegerOr("Tag", 0);
    if (!EqualsIgnoreCase(c.ClassName(), "TStaticText") || tag < 2 || tag > 6) return;
    std::string text;
    // Tags 5 and 6 throw when the target's drive or its free space is unknown; the text is then
    // emptied rather than the refresh failing.
    try {
      text = InformationText(context, tag);
    } catch (const Error&) {
      text.clear();
    }
    context.form.window->Apply(c.Name(), {.text = text});
  });
}

}  // namespace zev::ui
