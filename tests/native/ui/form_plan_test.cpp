/*
 * Tests the step that turns a form tree into a flat plan of controls for the window systems to
 * build. The plan records each control's kind, state, bounds in its parent and in the form,
 * colour, font and tab order, plus the form-wide border, size, font and glass settings. In the
 * controls list, parents come before their children, and IndexOf finds a control by name. Anything
 * that cannot be built, from unknown classes to bad values, throws an error naming the component.
 */
#include "setup/ui/form_plan.h"

#include <gtest/gtest.h>

#include <functional>

#include "setup/platform/error.h"
#include "nested_forms.h"
#include "setup/ui/bitmap_file.h"
#include "setup/ui/picture_data.h"

namespace zev::ui {
namespace {

using platform::Rect;

// Builds a bitmap picture blob of the given size in one colour; width * height is computed as an
// int before the cast, so only small sizes belong here.
std::string Picture(int width, int height) {
  return BitmapPictureData(WriteBitmapFile(
      width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0x123456)));
}

// A dialog with one control of each kind the window systems build.
FormModel Dialog() {
  // The image is given a 0 x 0 size with AutoSize, so the plan must take its size from the 40 x 30
  // picture. The bar's Position of 5 lies below its Min of 10, so the plan must pull it into
  // range.
  Component form("TWelcome", "Welcome");
  form.Set("BorderStyle", Identifier{"bsDialog"})
      .Set("BorderIcons", IdentifierSet{{"biSystemMenu", "biHelp"}})
      .Set("Caption", std::string("Welcome"))
      .Set("ClientWidth", std::int64_t{300})
      .Set("ClientHeight", std::int64_t{200})
      .Set("Font.Name", std::string("Tahoma"))
      .Set("Font.Height", std::int64_t{-11});
  Component label("TLabel", "Text");
  label.SetBounds(10, 10, 200, 30).Set("Caption", std::string("&Hello")).Set("WordWrap", true)
      .Set("Alignment", Identifier{"taCenter"});
  Component image("TImage", "Logo");
  image.SetBounds(250, 10, 0, 0).Set("AutoSize", true).Set("Picture.Data", BinaryData{Picture(40, 30)})
      .Set("Transparent", true);
  Component bar("TProgressBar", "Bar");
  bar.SetBounds(10, 150, 280, 17).Set("Min", std::int64_t{10}).Set("Position", std::int64_t{5})
      .Set("Smooth", true).Set("Enabled", false);
  form.Add(std::move(label));
  form.Add(std::move(image));
  form.Add(std::move(bar));
  return {std::move(form)};
}

TEST(FormPlanTest, ReadsTheFormAndEachControlOnce) {
  FormPlan plan = PlanForm(Dialog());
  EXPECT_EQ(plan.borderStyle, BorderStyle::Dialog);
  EXPECT_TRUE(plan.borderIcons.systemMenu);
  EXPECT_TRUE(plan.borderIcons.help);
  EXPECT_FALSE(plan.borderIcons.minimize);
  EXPECT_EQ(plan.clientSize, (platform::Size{300, 200}));
  EXPECT_EQ(plan.font.name, "Tahoma");
  EXPECT_EQ(plan.font.pixelHeight, -11);
  // There are four controls: the form itself, which is also a control, and its three children.
  ASSERT_EQ(plan.controls.size(), 4u);

  const PlannedControl& form = plan.Form();
  EXPECT_EQ(form.kind, ControlKind::Form);
  EXPECT_EQ(form.state.text, "Welcome");
  EXPECT_EQ(form.state.visible, false) << "forms start hidden";

  // IndexOf ignores case, so TEXT finds the label named Text.
  const PlannedControl& label = plan.controls[plan.IndexOf("TEXT")];
  EXPECT_EQ(label.kind, ControlKind::Label);
  EXPECT_EQ(label.state, (ControlState{.text = std::string("&Hello"), .enabled = true,
                                       .visible = true, .bounds = Rect{10, 10, 200, 30}}));
  EXPECT_TRUE(label.wordWrap);
  // AutoSize was never set on the label, so true here comes from the plan's default.
  EXPECT_TRUE(label.autoSize) << "by default";
  EXPECT_TRUE(label.showAccelChar);
  EXPECT_EQ(label.alignment, Alignment::Centre);

  const PlannedControl& image = plan.controls[plan.IndexOf("Logo")];
  EXPECT_EQ(image.state.bounds, (Rect{250, 10, 40, 30})) << "sized to its picture";
  EXPECT_EQ(CompleteBitmapSize(image.picture), (platform::Size{40, 30}));
  EXPECT_TRUE(image.transparent);

  const PlannedControl& bar = plan.controls[plan.IndexOf("Bar")];
  EXPECT_EQ(bar.state.minimum, 10);
  // Max was never set, so 100 is the default maximum; Position 5 is raised to the minimum of 10.
  EXPECT_EQ(bar.state.maximum, 100);
  EXPECT_EQ(bar.state.position, 10) << "within the range";
  EXPECT_EQ(bar.state.enabled, false);
  EXPECT_TRUE(bar.smooth);
  EXPECT_THROW(plan.IndexOf("Missing"), Error);
}

// A TUpDown is vertical unless Orientation says udHorizontal, while a track bar lies flat by
// default. A combo box shows Items[ItemIndex], which is two at index 1, in place of its Text x.
TEST(FormPlanTest, UpDownsStandUnlessToldAndCombosShowTheirItem) {
  FormModel model = Dialog();
  model.root.Add(Component("TUpDown", "Upright"));
  Component lying("TUpDown", "Lying");
  lying.Set("Orientation", Identifier{"udHorizontal"});
  model.root.Add(std::move(lying));
  model.root.Add(Component("TTrackBar", "Track"));
  Component combo("TComboBox", "Choice");
  combo.Set("Items.Strings", TextList{{"one", "two"}}).Set("ItemIndex", std::int64_t{1}).Set("Text", std::string("x"));
  model.root.Add(std::move(combo));
  FormPlan plan = PlanForm(model);
  EXPECT_TRUE(plan.controls[plan.IndexOf("Upright")].vertical);
  EXPECT_FALSE(plan.controls[plan.IndexOf("Lying")].vertical);
  EXPECT_FALSE(plan.controls[plan.IndexOf("Track")].vertical);
  EXPECT_EQ(plan.controls[plan.IndexOf("Choice")].state.text, "two");
}

TEST(FormPlanTest, AnAutoSizedFormCoversItsVisibleControls) {
  FormModel model = Dialog();
  model.root.Set("AutoSize", true);
  model.root.FindComponent("Bar")->Set("Visible", false);
  FormPlan plan = PlanForm(model);
  // The client size covers the visible controls measured from the client origin. The hidden bar
  // drops out, leaving the label (right 210, bottom 40) and the image (right 250 + 40 = 290,
  // bottom 10 + 30 = 40), so the size is 290 x 40.
  EXPECT_EQ(plan.clientSize, (platform::Size{250 + 40, 10 + 30}));
}

// A page control with two sheets under a header panel, as wizard pages are drawn.
FormModel PagedDialog() {
  // Alignment overrides the bounds set here: Header's 7, 9, 50 becomes the full width at the top,
  // keeping only its height of 60, and Buttons keeps only its height of 40 at the bottom.
  // ActivePage Second makes that sheet visible and First hidden.
  Component form("TPage", "Page");
  form.Set("ClientWidth", std::int64_t{400}).Set("ClientHeight", std::int64_t{300})
      .Set("Font.Name", std::string("Tahoma")).Set("Font.Height", std::int64_t{-11})
      .Set("Color", Identifier{"clBtnFace"});
  Component header("TPanel", "Header");
  header.SetBounds(7, 9, 50, 60).Set("Align", Identifier{"alTop"}).Set("Color", Identifier{"clWhite"})
      .Set("BevelOuter", Identifier{"bvNone"});
  Component title("TLabel", "Title");
  title.SetBounds(10, 8, 200, 16).Set("Caption", std::string("$TITLE$"))
      .Set("ParentFont", false).Set("Font.Style", IdentifierSet{{"fsBold"}}).Set("AutoSize", false);
  header.Add(std::move(title));
  Component buttons("TPanel", "Buttons");
  buttons.SetBounds(0, 0, 10, 40).Set("Align", Identifier{"alBottom"});
  Component next("TButton", "Next");
  next.SetBounds(300, 8, 75, 25).Set("Caption", std::string("&Next >")).Set("Default", true)
      .Set("TabOrder", std::int64_t{1}).Set("Tag", std::int64_t{1});
  Component cancel("TButton", "Cancel");
  cancel.SetBounds(220, 8, 75, 25).Set("Caption", std::string("Cancel")).Set("Cancel", true)
      .Set("TabOrder", std::int64_t{0});
  buttons.Add(std::move(next));
  buttons.Add(std::move(cancel));
  Component pages("TPageControl", "Pages");
  pages.Set("Align", Identifier{"alClient"}).Set("ActivePage", Identifier{"Second"});
  Component first("TTabSheet", "First");
  first.Set("Caption", std::string("One"));
  Component memo("TMemo", "Notes");
  memo.Set("Align", Identifier{"alClient"}).Set("Lines.Strings", TextList{{"a", "b"}})
      .Set("ReadOnly", true).Set("ScrollBars", Identifier{"ssVertical"});
  first.Add(std::move(memo));
  Component second("TTabSheet", "Second");
  second.Set("Caption", std::string("Two"));
  Component photo("TImage", "Photo");
  // A JPEG class name followed by filler bytes: the plan must leave this picture empty and record
  // a note instead of failing.
  photo.SetBounds(1, 2, 30, 40).Set("Picture.Data", BinaryData{std::string("\x0aTJPEGImage") + "xxxx"});
  second.Add(std::move(photo));
  pages.Add(std::move(first));
  pages.Add(std::move(second));
  form.Add(std::move(header));
  form.Add(std::move(buttons));
  form.Add(std::move(pages));
  // Non-visual, so it feeds plan.glass but gets no control.
  Component glass("TVistaGlass", "Glass");
  glass.Set("GlassEnabled", true).Set("GlassTop", std::int64_t{60});
  form.Add(std::move(glass));
  return {std::move(form)};
}

// Worked layout on a 400 x 300 client: Header takes 0 to 60, Buttons takes 300 - 40 = 260 to 300,
// and Pages fills the 200 left between them. Each sheet is inset 4 at the sides and bottom and 22
// at the top, so it is 400 - 8 = 392 wide and 200 - 22 - 4 = 174 high. Form rectangles add the
// parents' offsets: Next sits at 260 + 8 = 268, and Photo at 4 + 1 = 5 and 60 + 22 + 2 = 84.
TEST(FormPlanTest, LaysOutAlignedControlsAndTabSheetsAsTheDesignerDoes) {
  FormPlan plan = PlanForm(PagedDialog());
  auto at = [&](const char* name) -> const PlannedControl& { return plan.controls[plan.IndexOf(name)]; };
  struct Case {
    const char* name;
    Rect bounds;      // in the parent
    Rect formRect;    // in the form's client area
    bool visible;
  } cases[] = {
      {"Header", {0, 0, 400, 60}, {0, 0, 400, 60}, true},
      {"Title", {10, 8, 200, 16}, {10, 8, 200, 16}, true},
      {"Buttons", {0, 260, 400, 40}, {0, 260, 400, 40}, true},
      {"Next", {300, 8, 75, 25}, {300, 268, 75, 25}, true},
      {"Pages", {0, 60, 400, 200}, {0, 60, 400, 200}, true},
      {"First", {4, 22, 392, 174}, {4, 82, 392, 174}, false},
      {"Notes", {0, 0, 392, 174}, {4, 82, 392, 174}, true},
      {"Second", {4, 22, 392, 174}, {4, 82, 392, 174}, true},
      {"Photo", {1, 2, 30, 40}, {5, 84, 30, 40}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(at(c.name).state.bounds, c.bounds);
    EXPECT_EQ(plan.FormRect(plan.IndexOf(c.name)), c.formRect);
    EXPECT_EQ(at(c.name).state.visible, c.visible);
  }
  std::vector<ControlState> states;
  for (const PlannedControl& c : plan.controls) states.push_back(c.state);
  // Notes is visible on its own, but EffectivelyVisible also looks at its ancestors in the given
  // states, and its sheet First is hidden.
  EXPECT_FALSE(plan.EffectivelyVisible(plan.IndexOf("Notes"), states)) << "its sheet is not active";
  EXPECT_TRUE(plan.EffectivelyVisible(plan.IndexOf("Photo"), states));
  EXPECT_EQ(at("Pages").state.selectedIndex, 1);

  EXPECT_EQ(at("Header").colour, 0xFFFFFFu);
  // Title has no Color of its own and shows its panel's white, while the memo gets kWindowColour
  // rather than the form's clBtnFace.
  EXPECT_EQ(at("Title").colour, 0xFFFFFFu) << "a label shows its panel's colour";
  EXPECT_EQ(at("Notes").colour, kWindowColour);
  EXPECT_TRUE(at("Title").font.bold);
  EXPECT_FALSE(at("Title").autoSize);
  // Title sets ParentFont false and only Font.Style, so its other font fields still come from its
  // parent.
  EXPECT_EQ(at("Title").font.name, "Tahoma") << "what it does not change comes from its parent";
  EXPECT_FALSE(at("Next").font.bold);
  EXPECT_TRUE(at("Header").bevelNone);
  EXPECT_TRUE(at("Next").isDefault);
  EXPECT_TRUE(at("Cancel").isCancel);
  EXPECT_EQ(at("Next").tabOrder, 1);
  EXPECT_EQ(at("Title").tabOrder, -1) << "labels take no focus";
  // The memo's lines are joined with CRLF into its text.
  EXPECT_EQ(at("Notes").state.text, "a\r\nb");
  EXPECT_TRUE(at("Notes").readOnly);
  EXPECT_EQ(at("Notes").scrollBars, ScrollBars::Vertical);
  EXPECT_TRUE(at("Photo").picture.empty());
  EXPECT_EQ(at("Photo").pictureNote, "a picture of class TJPEGImage is not shown; only bitmaps are");
  ASSERT_TRUE(plan.glass);
  EXPECT_TRUE(plan.glass->enabled);
  EXPECT_EQ(plan.glass->top, 60);
  EXPECT_THROW(plan.IndexOf("Glass"), Error) << "non-visual components have no control";
  FormModel tagged = PagedDialog();
  tagged.root.Set("Tag", std::int64_t{1});
  // Setting Tag to 1 on the form turns the glass off even though GlassEnabled is true.
  EXPECT_FALSE(PlanForm(tagged).glass->enabled) << "Tag 1 keeps the frame";
  // Each parent index is lower than its child's, so a forward walk meets every parent before its
  // children.
  for (std::size_t i = 1; i < plan.controls.size(); ++i)
    EXPECT_LT(plan.controls[i].parent, i) << "parents come before their children";
}

// Orientation defaults differ by class: up-downs stand, track bars and progress bars lie flat, and
// an Orientation value flips the class's default.
TEST(FormPlanTest, RangesLieAsTheirClassDefaultsOrTheirOrientationSay) {
  struct Case {
    const char* className;
    const char* orientation;  // nullptr: not set
    bool vertical;
  } cases[] = {
      {"TUpDown", nullptr, true},       {"TUpDown", "udHorizontal", false},
      {"TTrackBar", nullptr, false},    {"TTrackBar", "trVertical", true},
      {"TProgressBar", nullptr, false}, {"TProgressBar", "pbVertical", true},
  };
  for (const Case& c : cases) {
    Component form("TForm", "Form");
    Component range(c.className, "Range");
    if (c.orientation) range.Set("Orientation", Identifier{c.orientation});
    form.Add(std::move(range));
    const FormPlan plan = PlanForm({std::move(form)});
    // controls[1] is the range control, since index 0 is the form.
    EXPECT_EQ(plan.controls[1].vertical, c.vertical) << c.className << " " << (c.orientation ? c.orientation : "-");
  }
}

// Each field class is framed unless BorderStyle is bsNone; both no setting and bsSingle give a
// frame.
TEST(FormPlanTest, FieldsHaveTheirSunkenBorderUnlessTheyAskForNone) {
  for (const char* className : {"TEdit", "TMemo", "TListBox", "TCheckListBox", "TTreeView"}) {
    for (const char* border : {"", "bsNone", "bsSingle"}) {
      Component form("TForm", "Form");
      Component field(className, "Field");
      if (*border) field.Set("BorderStyle", Identifier{border});
      form.Add(std::move(field));
      const FormPlan plan = PlanForm({std::move(form)});
      EXPECT_EQ(plan.controls[1].framed, std::string(border) != "bsNone") << className << " " << border;
    }
  }
}

// A bare form is sizeable with minimize and maximize, has no client size, and uses the 8-point MS
// Sans Serif font.
TEST(FormPlanTest, WithoutSettingsAFormIsSizeableInTheDefaultFont) {
  FormPlan plan = PlanForm({Component("TForm", "Plain")});
  EXPECT_EQ(plan.borderStyle, BorderStyle::Sizeable);
  EXPECT_TRUE(plan.borderIcons.minimize && plan.borderIcons.maximize);
  EXPECT_EQ(plan.clientSize, std::nullopt);
  EXPECT_EQ(plan.font.name, "MS Sans Serif");
  EXPECT_EQ(plan.font.points, 8);
}

TEST(FormPlanTest, RefusesWhatNoWindowSystemCanBuildNamingTheComponent) {
  struct Case {
    const char* what;
    std::function<void(FormModel&)> damage;
    const char* message;
  } cases[] = {
      {"unknown class", [](FormModel& m) { m.root.Add(Component("TMainMenu", "Menu")); },
       "The window system has no control of class TMainMenu (Menu)"},
      {"tab sheet outside a page control",
       [](FormModel& m) { m.root.Add(Component("TTabSheet", "Sheet")); },
       "Sheet (TTabSheet) cannot lie in Welcome (TWelcome): tab sheets and page controls go together"},
      {"unknown colour", [](FormModel& m) { m.root.Set("Color", Identifier{"clWebPlum"}); },
       "Property Color of Welcome (TWelcome) has an unknown value clWebPlum"},
      {"absurd font", [](FormModel& m) { m.root.Set("Font.Height", std::int64_t{-40000}); },
       "The font of Welcome (TWelcome) is too large"},
      {"control inside a control",
       [](FormModel& m) { m.root.FindComponent("Text")->Add(Component("TLabel", "Inner")); },
       "Text (TLabel) cannot hold Inner (TLabel)"},
      {"name used twice", [](FormModel& m) { m.root.Add(Component("TLabel", "text")); },
       "Two components of the form are named text"},
      {"wrong type", [](FormModel& m) { m.root.FindComponent("Bar")->Set("Max", std::string("x")); },
       "Property Max of Bar (TProgressBar) holds a text where an integer was expected"},
      {"unknown border style", [](FormModel& m) { m.root.Set("BorderStyle", Identifier{"bsRound"}); },
       "Property BorderStyle of Welcome (TWelcome) has an unknown value bsRound"},
      {"unknown border icon",
       [](FormModel& m) { m.root.Set("BorderIcons", IdentifierSet{{"biClose"}}); },
       "Property BorderIcons of Welcome (TWelcome) has an unknown value biClose"},
      {"picture not a bitmap",
       [](FormModel& m) {
         m.root.FindComponent("Logo")->Set("Picture.Data", BinaryData{BitmapPictureData("BM??")});
       },
       "The picture of Logo (TImage) is not a complete bitmap"},
      {"beyond an int", [](FormModel& m) { m.root.FindComponent("Text")->Set("Left", std::int64_t{1} << 40); },
       "Property Left of Text (TLabel) is out of range"},
      {"negative size", [](FormModel& m) { m.root.FindComponent("Text")->Set("Width", std::int64_t{-5}); },
       "Text (TLabel) cannot be -5 x 30 pixels"},
      {"range upside down", [](FormModel& m) { m.root.FindComponent("Bar")->Set("Max", std::int64_t{5}); },
       "Bar (TProgressBar): the minimum 10 lies above the maximum 5"},
      {"font without name", [](FormModel& m) { m.root.Set("Font.Name", std::string()); },
       "The font of Welcome (TWelcome) has no name or no size"},
  };
  // Each case damages a fresh Dialog, so one change cannot mask the next. Name used twice relies
  // on names matching in any case (text against Text), and beyond an int uses 2 to the 40th, past
  // a 32-bit int.
  for (const Case& c : cases) {
    FormModel model = Dialog();
    c.damage(model);
    try {
      PlanForm(model);
      ADD_FAILURE() << "accepted: " << c.what;
    } catch (const Error& error) {
      EXPECT_STREQ(error.what(), c.message) << c.what;
    }
  }
}

// Maps the plan's tab sequence of control indices to their names so that sequences compare as
// readable lists.
std::vector<std::string> TabSequenceNames(const FormPlan& plan) {
  std::vector<std::string> names;
  for (std::size_t index : plan.TabSequence()) names.push_back(plan.controls[index].name);
  return names;
}

// Checks every layout in the shared contract table against its expected sequence, so a new layout
// needs only a table entry.
TEST(FormPlanTest, TabWalksIntoContainersAtTheirPlaceInTheirParentsOrder) {
  for (const contract::TabLayout& layout : contract::TabLayouts())
    EXPECT_EQ(TabSequenceNames(PlanForm(contract::NestedForm(layout.layout))), layout.sequence) << layout.name;
}

// A container's TabOrder places its children in its parent's sequence, but the container itself is
// skipped.
TEST(FormPlanTest, ContainersKeepTheirTabOrderButTakeNoStop) {
  FormPlan plan = PlanForm(contract::NestedForm(contract::TabLayouts().front().layout));
  const PlannedControl& box = plan.controls[plan.IndexOf("Box")];
  EXPECT_EQ(box.tabOrder, 0);
  EXPECT_FALSE(box.tabStop);
  EXPECT_TRUE(plan.controls[plan.IndexOf("Inner")].tabStop);
}

// Cancel comes before Next because its TabOrder of 0 is below Next's 1, whatever their order in
// the file; Title is a label and takes no stop.
TEST(FormPlanTest, APageControlStopsBeforeItsSheetsControls) {
  // Next and Cancel in the bottom panel (tab order 0 in the file's order), the page control 0
  // too but after the panel; only the memo's sheet holds a stop.
  EXPECT_EQ(TabSequenceNames(PlanForm(PagedDialog())), (std::vector<std::string>{"Cancel", "Next", "Pages", "Notes"}));
}

}  // namespace
}  // namespace zev::ui
