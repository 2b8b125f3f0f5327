#include "setup/ui/form_plan.h"

#include <gtest/gtest.h>

#include <functional>

#include "setup/platform/error.h"
#include "setup/ui/bitmap_file.h"
#include "setup/ui/picture_data.h"

namespace zev::ui {
namespace {

using platform::Rect;

std::string Picture(int width, int height) {
  return BitmapPictureData(WriteBitmapFile(
      width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0x123456)));
}

// A dialog with one control of each kind the window systems build.
FormModel Dialog() {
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
  ASSERT_EQ(plan.controls.size(), 4u);

  const PlannedControl& form = plan.Form();
  EXPECT_EQ(form.kind, ControlKind::Form);
  EXPECT_EQ(form.state.text, "Welcome");
  EXPECT_EQ(form.state.visible, false) << "forms start hidden";

  const PlannedControl& label = plan.controls[plan.IndexOf("TEXT")];
  EXPECT_EQ(label.kind, ControlKind::Label);
  EXPECT_EQ(label.state, (ControlState{.text = std::string("&Hello"), .enabled = true,
                                       .visible = true, .bounds = Rect{10, 10, 200, 30}}));
  EXPECT_TRUE(label.wordWrap);
  EXPECT_TRUE(label.showAccelChar);
  EXPECT_EQ(label.alignment, Alignment::Centre);

  const PlannedControl& image = plan.controls[plan.IndexOf("Logo")];
  EXPECT_EQ(image.state.bounds, (Rect{250, 10, 40, 30})) << "sized to its picture";
  EXPECT_EQ(CompleteBitmapSize(image.picture), (platform::Size{40, 30}));
  EXPECT_TRUE(image.transparent);

  const PlannedControl& bar = plan.controls[plan.IndexOf("Bar")];
  EXPECT_EQ(bar.state.minimum, 10);
  EXPECT_EQ(bar.state.maximum, 100);
  EXPECT_EQ(bar.state.position, 10) << "within the range";
  EXPECT_EQ(bar.state.enabled, false);
  EXPECT_TRUE(bar.smooth);
  EXPECT_THROW(plan.IndexOf("Missing"), Error);
}

TEST(FormPlanTest, AnAutoSizedFormCoversItsVisibleControls) {
  FormModel model = Dialog();
  model.root.Set("AutoSize", true);
  model.root.FindComponent("Bar")->Set("Visible", false);
  FormPlan plan = PlanForm(model);
  EXPECT_EQ(plan.clientSize, (platform::Size{250 + 40, 10 + 30}));
}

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
      {"unknown class", [](FormModel& m) { m.root.Add(Component("TButton", "Next")); },
       "The window system has no control of class TButton (Next)"},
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

}  // namespace
}  // namespace zev::ui
