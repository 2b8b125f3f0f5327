/*
 * PlanKind fills a PlannedControl's kind-specific fields from a Component's design properties by
 * calling one reader per control kind. Stored identifiers map to enum values or flags through the
 * Spelling tables and ReadEnum, and each read passes its own default for a property the file
 * omits. Picture properties go through TakePicture, which keeps only bitmaps and throws on a
 * truncated one. Range controls build their values in a ControlState and pass them through Merged,
 * so that the minimum, maximum and clamping rules of control_state apply. Out-of-range values such
 * as a negative MaxLength throw Error.
 */
#include "setup/ui/control_plans.h"

#include <algorithm>

#include "setup/ui/bitmap_file.h"
#include "setup/ui/edit_mask.h"
#include "setup/ui/picture_data.h"
#include "setup/ui/plan_properties.h"

namespace zev::ui {
namespace {

// Each row pairs a spelling the form file stores with the value it stands for; the readers below
// hand ReadEnum one of these tables together with their own default.
constexpr Spelling<Alignment> kAlignments[] = {
    {"taLeftJustify", Alignment::Left},
    {"taCenter", Alignment::Centre},
    {"taRightJustify", Alignment::Right},
};

constexpr Spelling<ScrollBars> kScrollBars[] = {
    {"ssNone", ScrollBars::None},
    {"ssHorizontal", ScrollBars::Horizontal},
    {"ssVertical", ScrollBars::Vertical},
    {"ssBoth", ScrollBars::Both},
};

constexpr Spelling<ShapeKind> kShapes[] = {
    {"stRectangle", ShapeKind::Rectangle},  {"stSquare", ShapeKind::Square},
    {"stRoundRect", ShapeKind::RoundRectangle}, {"stRoundSquare", ShapeKind::RoundSquare},
    {"stEllipse", ShapeKind::Ellipse},      {"stCircle", ShapeKind::Circle},
};

constexpr Spelling<BevelShape> kBevelShapes[] = {
    {"bsBox", BevelShape::Box},           {"bsFrame", BevelShape::Frame},
    {"bsTopLine", BevelShape::TopLine},   {"bsBottomLine", BevelShape::BottomLine},
    {"bsLeftLine", BevelShape::LeftLine}, {"bsRightLine", BevelShape::RightLine},
    {"bsSpacer", BevelShape::Spacer},
};

// The flag is stored in bevel.raised, so bsLowered gives false.
constexpr Spelling<bool> kBevelStyles[] = {{"bsLowered", false}, {"bsRaised", true}};

// Used only by PlanPanel, which folds it into two flags: None and Space both give bevelNone, and
// only Raised gives raised.
enum class PanelBevel { None, Lowered, Raised, Space };
constexpr Spelling<PanelBevel> kPanelBevels[] = {
    {"bvNone", PanelBevel::None}, {"bvLowered", PanelBevel::Lowered},
    {"bvRaised", PanelBevel::Raised}, {"bvSpace", PanelBevel::Space},
};

// One table serves track bars, up-downs and progress bars through their own prefixes; true means
// vertical.
constexpr Spelling<bool> kOrientations[] = {{"trHorizontal", false}, {"trVertical", true},
                                            {"udHorizontal", false}, {"udVertical", true},
                                            {"pbHorizontal", false}, {"pbVertical", true}};

// csDropDownList and both owner-draw styles set dropDownList; csDropDown and csSimple leave it
// false.
constexpr Spelling<bool> kComboStyles[] = {
    {"csDropDown", false}, {"csSimple", false}, {"csDropDownList", true},
    {"csOwnerDrawFixed", true}, {"csOwnerDrawVariable", true},
};

enum class Border { None, Single, Sunken };
// Only labels read this table; any style other than sbsNone frames the label.
constexpr Spelling<Border> kStaticBorders[] = {
    {"sbsNone", Border::None}, {"sbsSingle", Border::Single}, {"sbsSunken", Border::Sunken}};
// bsSingle gives framed; edits, memos, lists and trees default to true, panels to false.
constexpr Spelling<bool> kPanelBorders[] = {{"bsNone", false}, {"bsSingle", true}};

// Joins the list with CRLF between lines and none after the last, so {"a", "b"} gives "a\r\nb"; a
// missing property gives an empty string.
std::string Lines(const Component& c, std::string_view property) {
  const TextList* lines = c.Get<TextList>(property);
  std::string text;
  if (!lines) return text;
  for (std::size_t i = 0; i < lines->lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines->lines[i];
  }
  return text;
}

// A copy of Items.Strings, or an empty list when the property is absent.
std::vector<std::string> Items(const Component& c) {
  const TextList* items = c.Get<TextList>("Items.Strings");
  return items ? items->lines : std::vector<std::string>{};
}

// The bitmap a picture property holds; another picture format is noted and left out.
void TakePicture(const Component& c, std::string_view data, bool glyph, PlannedControl& control) {
  std::string_view file;
  // A glyph's bytes go straight to BitmapFileOfGlyph; a picture's class is read first, and any
  // class but TBitmap leaves picture empty with only pictureNote set.
  if (glyph) {
    file = BitmapFileOfGlyph(data, c.Describe());
  } else {
    std::string pictureClass = PictureClassOf(data, c.Describe());
    if (pictureClass != "TBitmap") {
      control.pictureNote = "a picture of class " + pictureClass + " is not shown; only bitmaps are";
      return;
    }
    file = BitmapFileOfPicture(data, c.Describe());
  }
  if (file.empty()) return;  // an empty glyph or picture
  // The picture is kept only when CompleteBitmapSize accepts it; otherwise planning stops with an
  // Error rather than carrying a broken bitmap.
  if (!CompleteBitmapSize(file)) throw Error("The picture of " + c.Describe() + " is not a complete bitmap");
  control.picture = std::string(file);
}

void PlanText(const Component& c, PlannedControl& control) {
  // Shared by labels, buttons, check boxes, radio buttons, group boxes, tab sheets and panels:
  // Caption becomes the state text, and ShowAccelChar defaults to true.
  control.state.text = c.TextOr("Caption", "");
  control.showAccelChar = c.BooleanOr("ShowAccelChar", true);
}

void PlanLabel(const Component& c, PlannedControl& label) {
  PlanText(c, label);
  label.wordWrap = c.BooleanOr("WordWrap", false);
  // Labels size themselves unless told otherwise, while images default AutoSize to false.
  label.autoSize = c.BooleanOr("AutoSize", true);
  label.alignment = ReadEnum(c, "Alignment", kAlignments, Alignment::Left);
  Border border = ReadEnum(c, "BorderStyle", kStaticBorders, Border::None);
  label.framed = border != Border::None;
}

void PlanButton(const Component& c, PlannedControl& button) {
  PlanText(c, button);
  button.isDefault = c.BooleanOr("Default", false);
  button.isCancel = c.BooleanOr("Cancel", false);
  button.wordWrap = c.BooleanOr("WordWrap", false);
  // Glyph.Data is tried before Bitmaps.Up.Data, and only the first one present is taken.
  for (std::string_view glyph : {"Glyph.Data", "Bitmaps.Up.Data"})
    if (const BinaryData* data = c.Get<BinaryData>(glyph)) {
      TakePicture(c, data->bytes, true, button);
      break;
    }
}

void PlanEdit(const Component& c, PlannedControl& edit) {
  edit.state.text = c.TextOr("Text", "");
  edit.readOnly = c.BooleanOr("ReadOnly", false);
  // An empty selection makes the field present, which edits may hold; Merged clamps it to the text
  // whenever both are set.
  edit.state.selection = TextSelection{};
  edit.maxLength = ReadInt(c, "MaxLength", 0);
  // A missing MaxLength gives 0; only a negative value is rejected.
  if (edit.maxLength < 0) throw Error("Property MaxLength of " + c.Describe() + " is out of range");
  // A masked edit holds no more than its mask lays out.
  if (const std::size_t positions = MaskPositions(c.TextOr("EditMask", "")))
    edit.maxLength = static_cast<int>(std::min<std::size_t>(positions, 0x7FFFFFFF));
  const std::string password = c.TextOr("PasswordChar", "");
  // An empty value or "#0" means no password character (0); otherwise the first character is used,
  // so "*" gives '*'.
  edit.passwordChar = password.empty() || password == "#0" ? 0 : password.front();
  edit.colour = ReadColour(c, "Color", kWindowColour);
  edit.framed = ReadEnum(c, "BorderStyle", kPanelBorders, true);
}

void PlanMemo(const Component& c, PlannedControl& memo) {
  memo.state.text = Lines(c, "Lines.Strings");
  memo.readOnly = c.BooleanOr("ReadOnly", false);
  // Memos wrap by default, unlike labels and buttons.
  memo.wordWrap = c.BooleanOr("WordWrap", true);
  memo.scrollBars = ReadEnum(c, "ScrollBars", kScrollBars, ScrollBars::None);
  memo.alignment = ReadEnum(c, "Alignment", kAlignments, Alignment::Left);
  memo.colour = ReadColour(c, "Color", kWindowColour);
  memo.framed = ReadEnum(c, "BorderStyle", kPanelBorders, true);
}

void PlanCheck(const Component& c, PlannedControl& check) {
  PlanText(c, check);
  // Checked when either Checked is true or State is cbChecked, compared without case; any other
  // State leaves it unchecked unless Checked says so.
  check.state.checked = c.BooleanOr("Checked", false) ||
                        EqualsIgnoreCase(c.IdentifierOr("State", ""), "cbChecked");
  check.wordWrap = c.BooleanOr("WordWrap", false);
}

void PlanList(const Component& c, PlannedControl& list) {
  list.state.items = Items(c);
  // Lists start with nothing selected; a check list box gets one unchecked mark per item, since
  // Merged throws when the counts differ.
  list.state.selectedIndex = -1;
  list.multiSelect = c.BooleanOr("MultiSelect", false);
  list.colour = ReadColour(c, "Color", kWindowColour);
  list.framed = ReadEnum(c, "BorderStyle", kPanelBorders, true);
  if (list.kind == ControlKind::CheckListBox)
    list.state.itemChecks = std::vector<bool>(list.state.items->size(), false);
}

void PlanCombo(const Component& c, PlannedControl& combo) {
  combo.state.items = Items(c);
  combo.state.text = c.TextOr("Text", "");
  int index = ReadInt(c, "ItemIndex", -1);
  // An ItemIndex outside the items becomes -1: with 3 items, ItemIndex 5 gives -1 and the stored
  // Text stays, while ItemIndex 1 shows item 1.
  combo.state.selectedIndex = index >= 0 && index < static_cast<int>(combo.state.items->size()) ? index : -1;
  // The selected item shows in the box, whatever Text the file kept.
  if (*combo.state.selectedIndex >= 0) combo.state.text = (*combo.state.items)[static_cast<std::size_t>(index)];
  combo.dropDownList = ReadEnum(c, "Style", kComboStyles, false);
  combo.colour = ReadColour(c, "Color", kWindowColour);
}

// `maximum` is the kind's default Max: 100 for progress bars and up-downs, 10 for track bars.
// Gauge classes read MinValue, MaxValue and Progress instead, replacing the first three reads.
void PlanRange(const Component& c, PlannedControl& range, int maximum) {
  ControlState values;
  values.minimum = ReadInt(c, "Min", 0);
  values.maximum = ReadInt(c, "Max", maximum);
  values.position = ReadInt(c, "Position", 0);
  if (range.className.ends_with("Gauge") || range.className.ends_with("gauge")) {
    values.minimum = ReadInt(c, "MinValue", 0);
    values.maximum = ReadInt(c, "MaxValue", 100);
    values.position = ReadInt(c, "Progress", 0);
  }
  // Progress bars hold a marquee field, and it starts off.
  if (range.kind == ControlKind::ProgressBar) values.marquee = false;
  // Merged throws when the minimum lies above the maximum and clamps the position: Min 0, Max 10,
  // Position 15 gives 10.
  range.state = Merged(range.kind, range.state, values, range.Describe());
  range.smooth = c.BooleanOr("Smooth", false);
  // Up-downs stand upright unless the file says otherwise; bars lie.
  range.vertical = ReadEnum(c, "Orientation", kOrientations, range.kind == ControlKind::UpDown);
  range.associate = ReadReference(c, "Associate");
}

void PlanImage(const Component& c, PlannedControl& image) {
  image.transparent = c.BooleanOr("Transparent", false);
  image.stretch = c.BooleanOr("Stretch", false);
  image.centre = c.BooleanOr("Center", false);
  if (const BinaryData* data = c.Get<BinaryData>("Picture.Data")) TakePicture(c, data->bytes, false, image);
  // With AutoSize the image takes its bitmap's size; the dereference is covered because
  // TakePicture throws before storing a bitmap that CompleteBitmapSize rejects.
  if (!image.picture.empty() && c.BooleanOr("AutoSize", false)) {
    platform::Size size = *CompleteBitmapSize(image.picture);
    image.state.bounds->width = size.width;
    image.state.bounds->height = size.height;
  }
}

void PlanShape(const Component& c, PlannedControl& shape) {
  shape.shape = ReadEnum(c, "Shape", kShapes, ShapeKind::Rectangle);
  shape.penColour = ReadColour(c, "Pen.Color", 0x000000);
  // A bsClear brush gives kNoColour, so the shape has no fill; otherwise Brush.Color, white by
  // default. The pen defaults to black.
  shape.brushColour = EqualsIgnoreCase(c.IdentifierOr("Brush.Style", "bsSolid"), "bsClear")
                          ? kNoColour
                          : ReadColour(c, "Brush.Color", 0xFFFFFF);
}

void PlanBevel(const Component& c, PlannedControl& bevel) {
  bevel.bevelShape = ReadEnum(c, "Shape", kBevelShapes, BevelShape::Box);
  bevel.raised = ReadEnum(c, "Style", kBevelStyles, false);
}

void PlanPanel(const Component& c, PlannedControl& panel) {
  PlanText(c, panel);
  // Panels centre their caption by default, where labels and memos start on the left.
  panel.alignment = ReadEnum(c, "Alignment", kAlignments, Alignment::Centre);
  PanelBevel outer = ReadEnum(c, "BevelOuter", kPanelBevels, PanelBevel::Raised);
  // Lowered gives a bevel with raised false; None and Space both show none.
  panel.bevelNone = outer == PanelBevel::None || outer == PanelBevel::Space;
  panel.raised = outer == PanelBevel::Raised;
  panel.framed = ReadEnum(c, "BorderStyle", kPanelBorders, false);
}

void PlanTree(const Component& c, PlannedControl& tree) {
  // Nodes stored in the file (Items.Data) are the designer's; the program fills trees itself.
  tree.state.items = std::vector<std::string>{};
  tree.state.selectedIndex = -1;
  tree.state.itemChecks = std::vector<bool>{};
  tree.readOnly = c.BooleanOr("ReadOnly", false);
  tree.colour = ReadColour(c, "Color", kWindowColour);
  tree.framed = ReadEnum(c, "BorderStyle", kPanelBorders, true);
}

}  // namespace

// Called once the common fields are set. Forms and non-visual components have nothing of their
// own, a placeholder takes only the window colour, and a page control starts with no page
// selected.
void PlanKind(const Component& c, PlannedControl& control) {
  switch (control.kind) {
    case ControlKind::Label: PlanLabel(c, control); break;
    case ControlKind::Button: PlanButton(c, control); break;
    case ControlKind::Edit: PlanEdit(c, control); break;
    case ControlKind::Memo: PlanMemo(c, control); break;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: PlanCheck(c, control); break;
    case ControlKind::ListBox:
    case ControlKind::CheckListBox: PlanList(c, control); break;
    case ControlKind::ComboBox: PlanCombo(c, control); break;
    case ControlKind::GroupBox:
    case ControlKind::TabSheet: PlanText(c, control); break;
    case ControlKind::Panel: PlanPanel(c, control); break;
    case ControlKind::Bevel: PlanBevel(c, control); break;
    case ControlKind::Shape: PlanShape(c, control); break;
    case ControlKind::Image: PlanImage(c, control); break;
    case ControlKind::ProgressBar: PlanRange(c, control, 100); break;
    case ControlKind::TrackBar: PlanRange(c, control, 10); break;
    case ControlKind::UpDown: PlanRange(c, control, 100); break;
    case ControlKind::PageControl: control.state.selectedIndex = -1; break;
    case ControlKind::TreeView: PlanTree(c, control); break;
    case ControlKind::Placeholder: control.colour = kWindowColour; break;
    case ControlKind::Form:
    case ControlKind::NonVisual: break;
  }
}

}  // namespace zev::ui
