#include "setup/ui/form_plan.h"

#include <algorithm>
#include <limits>

#include "setup/platform/error.h"
#include "setup/platform/text_util.h"
#include "setup/ui/bitmap_file.h"
#include "setup/ui/picture_data.h"

namespace zev::ui {
namespace {

struct ControlClass {
  std::string_view className;
  ControlKind kind;
};

// The control classes window systems build so far.
constexpr ControlClass kControlClasses[] = {
    {"TLabel", ControlKind::Label},
    {"TImage", ControlKind::Image},
    {"TProgressBar", ControlKind::ProgressBar},
};

template <typename Enum>
struct Spelling {
  std::string_view identifier;
  Enum value;
};

constexpr Spelling<BorderStyle> kBorderStyles[] = {
    {"bsNone", BorderStyle::None},         {"bsSingle", BorderStyle::Single},
    {"bsSizeable", BorderStyle::Sizeable}, {"bsDialog", BorderStyle::Dialog},
    {"bsToolWindow", BorderStyle::ToolWindow}, {"bsSizeToolWin", BorderStyle::SizeToolWindow},
};

constexpr Spelling<Alignment> kAlignments[] = {
    {"taLeftJustify", Alignment::Left},
    {"taCenter", Alignment::Centre},
    {"taRightJustify", Alignment::Right},
};

template <typename Enum, std::size_t N>
Enum ReadEnum(const Component& c, std::string_view property, const Spelling<Enum> (&spellings)[N],
              Enum fallback) {
  const Identifier* value = c.Get<Identifier>(property);
  if (!value) return fallback;
  for (const auto& s : spellings)
    if (EqualsIgnoreCase(s.identifier, value->name)) return s.value;
  throw Error("Property " + std::string(property) + " of " + c.Describe() +
              " has an unknown value " + value->name);
}

int ReadInt(const Component& c, std::string_view property, int fallback) {
  std::int64_t value = c.IntegerOr(property, fallback);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    throw Error("Property " + std::string(property) + " of " + c.Describe() + " is out of range");
  return static_cast<int>(value);
}

platform::Rect ReadBounds(const Component& c) {
  return {ReadInt(c, "Left", 0), ReadInt(c, "Top", 0), ReadInt(c, "Width", 0),
          ReadInt(c, "Height", 0)};
}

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
    else throw Error("Property BorderIcons of " + form.Describe() + " has an unknown value " + name);
  }
  return icons;
}

FontPlan ReadFont(const Component& form) {
  FontPlan font;
  font.name = form.TextOr("Font.Name", font.name);
  if (form.Find("Font.Size"))
    font.points = ReadInt(form, "Font.Size", font.points);
  else if (form.Find("Font.Height"))
    font.pixelHeight = ReadInt(form, "Font.Height", 0);
  if (font.name.empty() || (!font.pixelHeight && font.points <= 0))
    throw Error("The font of " + form.Describe() + " has no name or no size");
  return font;
}

PlannedControl PlanCommon(const Component& c, ControlKind kind) {
  PlannedControl control;
  control.name = c.Name();
  control.className = c.ClassName();
  control.kind = kind;
  control.state.bounds = ReadBounds(c);
  control.state.enabled = c.BooleanOr("Enabled", true);
  control.state.visible = c.BooleanOr("Visible", kind != ControlKind::Form);
  return control;
}

void PlanLabel(const Component& c, PlannedControl& label) {
  label.state.text = c.TextOr("Caption", "");
  label.wordWrap = c.BooleanOr("WordWrap", false);
  label.showAccelChar = c.BooleanOr("ShowAccelChar", true);
  label.alignment = ReadEnum(c, "Alignment", kAlignments, Alignment::Left);
}

void PlanImage(const Component& c, PlannedControl& image) {
  image.transparent = c.BooleanOr("Transparent", false);
  const BinaryData* data = c.Get<BinaryData>("Picture.Data");
  if (!data) return;
  image.picture = std::string(BitmapFileOfPicture(data->bytes, c.Describe()));
  std::optional<platform::Size> size = CompleteBitmapSize(image.picture);
  if (!size) throw Error("The picture of " + c.Describe() + " is not a complete bitmap");
  if (c.BooleanOr("AutoSize", false)) {
    image.state.bounds->width = size->width;
    image.state.bounds->height = size->height;
  }
}

void PlanProgressBar(const Component& c, PlannedControl& bar) {
  ControlState range;
  range.minimum = ReadInt(c, "Min", 0);
  range.maximum = ReadInt(c, "Max", 100);
  range.position = ReadInt(c, "Position", 0);
  bar.state = Merged(ControlKind::ProgressBar, bar.state, range, bar.Describe());
  bar.smooth = c.BooleanOr("Smooth", false);
}

ControlKind KindOfClass(const Component& c) {
  for (const auto& known : kControlClasses)
    if (EqualsIgnoreCase(known.className, c.ClassName())) return known.kind;
  throw Error("The window system has no control of class " + c.ClassName() + " (" + c.Name() +
              ")");
}

PlannedControl PlanControl(const Component& c) {
  PlannedControl control = PlanCommon(c, KindOfClass(c));
  switch (control.kind) {
    case ControlKind::Label: PlanLabel(c, control); break;
    case ControlKind::Image: PlanImage(c, control); break;
    case ControlKind::ProgressBar: PlanProgressBar(c, control); break;
    case ControlKind::Form: break;
  }
  if (!c.Children().empty())
    throw Error(c.Describe() + " cannot hold " + c.Children().front().Describe());
  return control;
}

platform::Size ExtentOfVisibleControls(const FormPlan& plan) {
  platform::Size extent;
  for (std::size_t i = 1; i < plan.controls.size(); ++i) {
    const PlannedControl& c = plan.controls[i];
    if (!*c.state.visible) continue;
    extent.width = std::max(extent.width, c.state.bounds->left + c.state.bounds->width);
    extent.height = std::max(extent.height, c.state.bounds->top + c.state.bounds->height);
  }
  return extent;
}

void CheckNamesAreUnique(const FormPlan& plan) {
  for (std::size_t i = 0; i < plan.controls.size(); ++i)
    for (std::size_t j = i + 1; j < plan.controls.size(); ++j)
      if (!plan.controls[i].name.empty() &&
          EqualsIgnoreCase(plan.controls[i].name, plan.controls[j].name))
        throw Error("Two components of the form are named " + plan.controls[j].name);
}

}  // namespace

std::size_t FormPlan::IndexOf(std::string_view component) const {
  for (std::size_t i = 0; i < controls.size(); ++i)
    if (EqualsIgnoreCase(controls[i].name, component)) return i;
  throw Error("The form " + Form().name + " has no component " + std::string(component));
}

FormPlan PlanForm(const FormModel& model) {
  const Component& form = model.root;
  FormPlan plan;
  PlannedControl window = PlanCommon(form, ControlKind::Form);
  window.state.text = form.TextOr("Caption", "");
  plan.controls.push_back(std::move(window));
  plan.borderStyle = ReadEnum(form, "BorderStyle", kBorderStyles, BorderStyle::Sizeable);
  plan.borderIcons = ReadBorderIcons(form);
  plan.font = ReadFont(form);
  for (const Component& child : form.Children()) plan.controls.push_back(PlanControl(child));
  CheckNamesAreUnique(plan);

  if (form.BooleanOr("AutoSize", false))
    plan.clientSize = ExtentOfVisibleControls(plan);
  else if (form.Find("ClientWidth") || form.Find("ClientHeight"))
    plan.clientSize = platform::Size{ReadInt(form, "ClientWidth", 0), ReadInt(form, "ClientHeight", 0)};
  for (const PlannedControl& c : plan.controls)
    Merged(c.kind, c.state, {}, c.Describe());  // refuses negative sizes
  if (plan.clientSize && (plan.clientSize->width < 0 || plan.clientSize->height < 0))
    throw Error("The client area of " + form.Describe() + " cannot have a negative size");
  return plan;
}

}  // namespace zev::ui
