/*
 * Turns a FormModel into a FormPlan: a flat list of controls with the form at index 0, every other
 * control placed after its parent, and fonts, colours, tab orders and aligned bounds resolved.
 * PlanForm reads the form's own properties first. A Planner then appends the children depth-first,
 * numbers each parent's tab order, and lays out page sheets and aligned children, parents first.
 * The Planner keeps side vectors indexed by control index minus one, plus the ActivePage names of
 * page controls. FormPlan's queries walk parent indices or scan forward from a parent, which
 * relies on parents coming before their children.
 */
#include "setup/ui/form_plan.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "setup/ui/control_plans.h"
#include "setup/ui/dialog_classes.h"
#include "setup/ui/plan_properties.h"

namespace zev::ui {
namespace {

constexpr Spelling<BorderStyle> kBorderStyles[] = {
    {"bsNone", BorderStyle::None},         {"bsSingle", BorderStyle::Single},
    {"bsSizeable", BorderStyle::Sizeable}, {"bsDialog", BorderStyle::Dialog},
    {"bsToolWindow", BorderStyle::ToolWindow}, {"bsSizeToolWin", BorderStyle::SizeToolWindow},
};

enum class AlignTo { None, Top, Bottom, Left, Right, Client };
// alCustom counts as no alignment, so such controls keep their own bounds.
constexpr Spelling<AlignTo> kAligns[] = {
    {"alNone", AlignTo::None}, {"alTop", AlignTo::Top},     {"alBottom", AlignTo::Bottom},
    {"alLeft", AlignTo::Left}, {"alRight", AlignTo::Right}, {"alClient", AlignTo::Client},
    {"alCustom", AlignTo::None},
};

// A form without a client size loses this much to its frame and caption.
constexpr platform::Size kFrameAllowance{8, 34};
// Deeper trees are damage: a dialog is a few levels deep.
constexpr int kDeepestNesting = 32;

// When BorderIcons is absent, the BorderIcons defaults stay. When it is present, its list replaces
// them entirely, so [] turns every icon off. An unknown name throws.
BorderIcons ReadBorderIcons(const Component& form) {
  BorderIcons icons;
  const IdentifierSet* set = form.Get<IdentifierSet>("BorderIcons");
  if (!set) return icons;
  icons = {false, false, false, false};
  for (const std::string& name : set->names) {
    if (EqualsIgnoreCase(name, "biSystemMenu")) icons.systemMenu = true;
    else if (EqualsIgnoreCase(name, "biMinimize")) icons.minimize = true;
    else if (EqualsIgnoreCase(name, "biMaximize")) icons.maximize = true;
    else if (EqualsIgnoreCase(name, "biHelp")) icons.help = true;
    else ThrowUnknownValue(form, "BorderIcons", name);
  }
  return icons;
}

bool HoldsControls(ControlKind kind) {
  switch (kind) {
    case ControlKind::Form:
    case ControlKind::Panel:
    case ControlKind::GroupBox:
    case ControlKind::TabSheet:
    case ControlKind::PageControl: return true;
    default: return false;
  }
}

// Decides both whether a control is a Tab stop and whether it joins a tab order.
bool TakesFocus(const PlannedControl& c) {
  switch (c.kind) {
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::ListBox:
    case ControlKind::CheckListBox:
    case ControlKind::ComboBox:
    case ControlKind::TrackBar:
    case ControlKind::TreeView:
    case ControlKind::PageControl: return true;
    // Speed buttons are drawn on their parent and never hold the focus.
    case ControlKind::Button: return !EqualsIgnoreCase(c.className, "TSpeedButton");
    default: return false;
  }
}

// Kinds that show their parent's colour unless they set their own.
bool TakesParentColour(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label:
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox:
    case ControlKind::Panel:
    case ControlKind::TabSheet:
    case ControlKind::Bevel:
    case ControlKind::Image:
    case ControlKind::TrackBar: return true;
    default: return false;
  }
}

// Any property that is missing reads as 0 or false.
GlassPlan ReadGlass(const Component& c) {
  GlassPlan glass;
  glass.enabled = c.BooleanOr("GlassEnabled", false);
  glass.left = ReadInt(c, "GlassLeft", 0);
  glass.top = ReadInt(c, "GlassTop", 0);
  glass.right = ReadInt(c, "GlassRight", 0);
  glass.bottom = ReadInt(c, "GlassBottom", 0);
  glass.sheetOfGlass = c.BooleanOr("SheetofGlass", false);
  return glass;
}

class Planner {
 public:
  explicit Planner(FormPlan& plan) : plan_(plan) {}

  void AddChildren(const Component& parent, std::size_t parentIndex, int depth) {
    if (depth > kDeepestNesting) throw Error(parent.Describe() + " lies too deep in the form");
    std::vector<std::size_t> placed;
    for (const Component& child : parent.Children()) {
      const DialogClass* row = FindDialogClass(child.ClassName());
      if (!row)
        throw Error("The window system has no control of class " + child.ClassName() + " (" +
                    child.Name() + ")");
      // Non-visual components never enter the control list. Only the first one supplies the glass
      // settings, and any later ones are skipped.
      if (row->kind == ControlKind::NonVisual) {
        if (!plan_.glass) plan_.glass = ReadGlass(child);
        continue;
      }
      const PlannedControl& holder = plan_.controls[parentIndex];
      if (!HoldsControls(holder.kind))
        throw Error(holder.Describe() + " cannot hold " + child.Describe());
      // Works in both directions: a tab sheet must lie in a page control, and a page control may
      // hold only tab sheets.
      if ((row->kind == ControlKind::TabSheet) != (holder.kind == ControlKind::PageControl))
        throw Error(child.Describe() + " cannot lie in " + holder.Describe() +
                    ": tab sheets and page controls go together");
      // Adding the control before recursing into it keeps pre-order, so every child's index is
      // greater than its parent's. Layout and TabSequence depend on that.
      std::size_t index = Add(child, row->kind, parentIndex);
      AddChildren(child, index, depth + 1);
    }
  }

  // Parents first, so that each one's place is final before its children take their edges.
  // Each parent's tab order: its controls sorted by TabOrder, a control that states none
  // counting as its place among them in creation order (the order a new control gets); ties
  // keep creation order.
  void SettleTabOrders() {
    // Only controls whose tabOrder Add set to 0 take part, grouped by parent. For example,
    // siblings A (TabOrder 2), B (none, place 1) and C (TabOrder 0) get the keys 2, 1 and 0, so
    // the order is C, B, A, numbered 0, 1 and 2.
    std::map<std::size_t, std::vector<std::size_t>> lists;
    for (std::size_t i = 1; i < plan_.controls.size(); ++i)
      if (plan_.controls[i].tabOrder >= 0) lists[plan_.controls[i].parent].push_back(i);
    for (auto& [parent, list] : lists) {
      std::map<std::size_t, int> key;
      for (std::size_t place = 0; place < list.size(); ++place)
        key[list[place]] = statedTabOrders_[list[place] - 1].value_or(static_cast<int>(place));
      std::stable_sort(list.begin(), list.end(), [&key](std::size_t a, std::size_t b) { return key[a] < key[b]; });
      for (std::size_t place = 0; place < list.size(); ++place)
        plan_.controls[list[place]].tabOrder = static_cast<int>(place);
    }
  }

  // Runs in index order, so each parent's bounds are final before its children are aligned.
  // PlaceSheets runs before AlignChildren, so each sheet already has its bounds when its own turn
  // comes.
  void Layout() {
    for (std::size_t i = 0; i < plan_.controls.size(); ++i) {
      std::vector<std::size_t> children;
      for (std::size_t j = i + 1; j < plan_.controls.size(); ++j)
        if (plan_.controls[j].parent == i) children.push_back(j);
      if (plan_.controls[i].kind == ControlKind::PageControl) PlaceSheets(i, children);
      AlignChildren(i, children);
    }
  }

 private:
  std::size_t Add(const Component& c, ControlKind kind, std::size_t parentIndex) {
    const PlannedControl& parent = plan_.controls[parentIndex];
    PlannedControl control;
    control.name = c.Name();
    control.className = c.ClassName();
    control.kind = kind;
    control.parent = parentIndex;
    control.state.bounds = ReadBounds(c);
    control.state.enabled = c.BooleanOr("Enabled", true);
    control.state.visible = c.BooleanOr("Visible", true);
    // A control gets its own font when ParentFont is False or it sets any Font property; otherwise
    // it shares its parent's font.
    bool ownFont = !c.BooleanOr("ParentFont", true) || c.Find("Font.Name") || c.Find("Font.Height") ||
                   c.Find("Font.Size") || c.Find("Font.Style") || c.Find("Font.Color");
    control.font = ownFont ? ReadFont(c, parent.font) : parent.font;
    control.colour = parent.colour;
    PlanKind(c, control);
    // These kinds take Color, defaulting to the parent's colour. Other kinds keep whatever colour
    // PlanKind leaves.
    if (TakesParentColour(kind)) control.colour = ReadColour(c, "Color", parent.colour);
    // A container takes part in its parent's tab order whether or not it stops Tab itself.
    const bool inTabOrder = TakesFocus(control) || HoldsControls(kind);
    if (inTabOrder) control.tabOrder = 0;  // settled once every sibling is known
    statedTabOrders_.push_back(inTabOrder && c.Find("TabOrder") ? std::optional<int>(ReadInt(c, "TabOrder", 0))
                                                               : std::nullopt);
    // Containers other than page controls take part in the tab order but are never a stop
    // themselves.
    control.tabStop = TakesFocus(control) && c.BooleanOr("TabStop", true);
    aligns_.push_back(ReadEnum(c, "Align", kAligns, AlignTo::None));
    if (kind == ControlKind::PageControl) {
      // The key is the index the control is about to get.
      activePages_[plan_.controls.size()] = ReadReference(c, "ActivePage");
    }
    plan_.controls.push_back(std::move(control));
    return plan_.controls.size() - 1;
  }

  // Sheets fill the page control below its tab row; the active one shows.
  void PlaceSheets(std::size_t index, const std::vector<std::size_t>& sheets) {
    PlannedControl& pages = plan_.controls[index];
    const platform::Rect outer = *pages.state.bounds;
    const int tabs = TabRowHeight(pages.font);
    const std::string& active = activePages_[index];
    // With no sheets the result is -1. Otherwise the first sheet is active unless a sheet's name
    // matches ActivePage.
    int activeIndex = sheets.empty() ? -1 : 0;
    for (std::size_t i = 0; i < sheets.size(); ++i)
      if (EqualsIgnoreCase(plan_.controls[sheets[i]].name, active)) activeIndex = static_cast<int>(i);
    pages.state.selectedIndex = activeIndex;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
      PlannedControl& sheet = plan_.controls[sheets[i]];
      sheet.state.bounds = platform::Rect{4, tabs + 2, std::max(0, outer.width - 8),
                                          std::max(0, outer.height - tabs - 6)};
      sheet.state.visible = static_cast<int>(i) == activeIndex;
    }
  }

  platform::Size ClientSizeOf(std::size_t index) const {
    // The form uses its client size; any other control uses the size of its bounds.
    if (index == 0) return plan_.ClientSize();
    return plan_.controls[index].state.bounds->Extent();
  }

  // Aligned children take the parent's edges in the designer's order: top, bottom, left and
  // right strips, then the client rest.
  void AlignChildren(std::size_t parentIndex, const std::vector<std::size_t>& children) {
    platform::Size client = ClientSizeOf(parentIndex);
    int top = 0, bottom = client.height, left = 0, right = client.width;
    // A group box keeps its caption line free: an 8-point font gives -10 pixels, so aligned
    // children start at 10.
    if (plan_.controls[parentIndex].kind == ControlKind::GroupBox) top = std::abs(FontPixels(plan_.controls[parentIndex].font));
    auto of = [&](AlignTo align) {
      std::vector<std::size_t> picked;
      for (std::size_t i : children)
        if (aligns_[i - 1] == align && *plan_.controls[i].state.visible) picked.push_back(i);
      auto rect = [&](std::size_t i) { return *plan_.controls[i].state.bounds; };
      std::stable_sort(picked.begin(), picked.end(), [&](std::size_t a, std::size_t b) {
        switch (align) {
          case AlignTo::Top: return rect(a).top < rect(b).top;
          case AlignTo::Bottom: return rect(a).top + rect(a).height > rect(b).top + rect(b).height;
          case AlignTo::Left: return rect(a).left < rect(b).left;
          case AlignTo::Right: return rect(a).left + rect(a).width > rect(b).left + rect(b).width;
          default: return false;
        }
      });
      return picked;
    };
    auto set = [&](std::size_t i, int l, int t, int w, int h) {
      // Sizes are clamped at zero, but the running edges are not, so once the strips overfill the
      // parent, later strips get zero width or height.
      plan_.controls[i].state.bounds = platform::Rect{l, t, std::max(0, w), std::max(0, h)};
    };
    // For example, in a 400×300 client, top strips of height 30 and 20 land at y 0 and 30, and a
    // bottom strip of 40 lands at y 260. A left strip of 100 then gets {0, 50, 100, 210}, and a
    // client control gets {100, 50, 300, 210}.
    for (std::size_t i : of(AlignTo::Top)) {
      int h = plan_.controls[i].state.bounds->height;
      set(i, left, top, right - left, h);
      top += h;
    }
    for (std::size_t i : of(AlignTo::Bottom)) {
      int h = plan_.controls[i].state.bounds->height;
      bottom -= h;
      set(i, left, bottom, right - left, h);
    }
    for (std::size_t i : of(AlignTo::Left)) {
      int w = plan_.controls[i].state.bounds->width;
      set(i, left, top, w, bottom - top);
      left += w;
    }
    for (std::size_t i : of(AlignTo::Right)) {
      int w = plan_.controls[i].state.bounds->width;
      right -= w;
      set(i, right, top, w, bottom - top);
    }
    for (std::size_t i : of(AlignTo::Client)) set(i, left, top, right - left, bottom - top);
  }

  static int FontPixels(const FontPlan& font) {
    // A size in points gives a negative pixel height at 96 pixels per inch (9 pt gives -12),
    // matching how a stated pixel height is written; callers take the absolute value.
    return font.pixelHeight ? *font.pixelHeight : -font.points * 96 / 72;
  }

  FormPlan& plan_;
  std::vector<AlignTo> aligns_;  // one per control after the form
  std::vector<std::optional<int>> statedTabOrders_;  // likewise: the TabOrder the file states
  std::map<std::size_t, std::string> activePages_;  // page control index -> its ActivePage
};

// Uses only visible direct children of the form, taking the largest right and bottom edges among
// them.
platform::Size ExtentOfVisibleControls(const FormPlan& plan) {
  platform::Size extent;
  for (std::size_t i = 1; i < plan.controls.size(); ++i) {
    const PlannedControl& c = plan.controls[i];
    if (c.parent != 0 || !*c.state.visible) continue;
    extent.width = std::max(extent.width, c.state.bounds->left + c.state.bounds->width);
    extent.height = std::max(extent.height, c.state.bounds->top + c.state.bounds->height);
  }
  return extent;
}

// Compares names upper-cased, so "Label1" and "LABEL1" clash. Unnamed controls are skipped, and
// the form's own name is included.
void CheckNamesAreUnique(const FormPlan& plan) {
  std::set<std::string> seen;
  for (const PlannedControl& c : plan.controls)
    if (!c.name.empty() && !seen.insert(ToUpperAscii(c.name)).second)
      throw Error("Two components of the form are named " + c.name);
}

}  // namespace

// For example, 8 pt gives 10 pixels, and 10·4/3 + 6 = 19; the height is never below 18.
int TabRowHeight(const FontPlan& font) {
  int pixels = font.pixelHeight ? std::abs(*font.pixelHeight) : font.points * 96 / 72;
  return std::max(18, pixels * 4 / 3 + 6);
}

// Without a stated client size, a 400×300 form gives 392×266.
platform::Size FormPlan::ClientSize() const {
  if (clientSize) return *clientSize;
  const platform::Rect outer = *Form().state.bounds;
  return {std::max(0, outer.width - kFrameAllowance.width), std::max(0, outer.height - kFrameAllowance.height)};
}

// Returns the first case-insensitive match, which can be the form at index 0, and throws when
// there is none.
std::size_t FormPlan::IndexOf(std::string_view component) const {
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (EqualsIgnoreCase(controls[i].name, component)) return i;
  throw Error("The form " + Form().name + " has no component " + std::string(component));
}

// Adds up the offsets of the ancestors below the form, so the result is relative to the form's
// client area.
platform::Point FormPlan::OriginOf(std::size_t index) const {
  platform::Point origin;
  for (std::size_t i = controls.at(index).parent; i != 0; i = controls[i].parent) {
    origin.left += controls[i].state.bounds->left;
    origin.top += controls[i].state.bounds->top;
  }
  return origin;
}

// For the form itself, only its size counts: its own position is dropped.
platform::Rect FormPlan::FormRect(std::size_t index) const {
  platform::Rect rect = *controls.at(index).state.bounds;
  if (index == 0) return {0, 0, rect.width, rect.height};
  platform::Point origin = OriginOf(index);
  rect.left += origin.left;
  rect.top += origin.top;
  return rect;
}

// Walks from the control up to, but not including, the form. It uses the given states, and a
// missing visible value counts as hidden.
bool FormPlan::EffectivelyVisible(std::size_t index, const std::vector<ControlState>& states) const {
  for (std::size_t i = index; i != 0; i = controls[i].parent)
    if (!states.at(i).visible.value_or(false)) return false;
  return true;
}

// Walks the tree depth-first, visiting siblings by tabOrder, so a container's contents follow it
// directly. Containers that are not tab stops are left out, but their contents are still visited.
std::vector<std::size_t> FormPlan::TabSequence() const {
  std::vector<std::size_t> sequence;
  auto walk = [&](auto& self, std::size_t parent) -> void {
    std::vector<std::size_t> children;
    for (std::size_t i = parent + 1; i < controls.size(); ++i)
      if (controls[i].parent == parent && controls[i].tabOrder >= 0) children.push_back(i);
    std::stable_sort(children.begin(), children.end(),
                     [&](std::size_t a, std::size_t b) { return controls[a].tabOrder < controls[b].tabOrder; });
    for (std::size_t child : children) {
      if (controls[child].tabStop) sequence.push_back(child);
      self(self, child);
    }
  };
  walk(walk, 0);
  return sequence;
}

FormPlan PlanForm(const FormModel& model) {
  const Component& form = model.root;
  FormPlan plan;
  PlannedControl window;
  window.name = form.Name();
  window.className = form.ClassName();
  window.kind = ControlKind::Form;
  window.state.bounds = ReadBounds(form);
  window.state.enabled = form.BooleanOr("Enabled", true);
  // Unlike other controls, the form is hidden unless Visible says otherwise.
  window.state.visible = form.BooleanOr("Visible", false);
  window.state.text = form.TextOr("Caption", "");
  plan.font = ReadFont(form, FontPlan{});
  window.font = plan.font;
  window.colour = ReadColour(form, "Color", kButtonFaceColour);
  plan.controls.push_back(std::move(window));
  plan.borderStyle = ReadEnum(form, "BorderStyle", kBorderStyles, BorderStyle::Sizeable);
  plan.borderIcons = ReadBorderIcons(form);
  // If either ClientWidth or ClientHeight is given, a client size is stated; the one that is
  // missing reads as 0.
  if (form.Find("ClientWidth") || form.Find("ClientHeight"))
    plan.clientSize = platform::Size{ReadInt(form, "ClientWidth", 0), ReadInt(form, "ClientHeight", 0)};
  Planner planner(plan);
  // Every control must exist before the tab orders are settled, because each parent's siblings are
  // sorted together.
  planner.AddChildren(form, 0, 0);
  planner.SettleTabOrders();
  planner.Layout();
  CheckNamesAreUnique(plan);

  // A form marked with Tag 1 keeps its frame whatever its glass component says.
  if (plan.glass && form.IntegerOr("Tag", 0) == 1) plan.glass->enabled = false;
  // Runs after Layout, so the size uses the aligned bounds.
  if (form.BooleanOr("AutoSize", false)) plan.clientSize = ExtentOfVisibleControls(plan);
  for (const PlannedControl& c : plan.controls)
    Merged(c.kind, c.state, {}, c.Describe());  // refuses negative sizes
  if (plan.clientSize && (plan.clientSize->width < 0 || plan.clientSize->height < 0))
    throw Error("The client area of " + form.Describe() + " cannot have a negative size");
  return plan;
}

}  // namespace zev::ui
