// Pages drawn from simulated windows: a wizard-like page built here, checked at known places
// (caption ink inside its label, the default button's frame, an image's pixels, what hidden
// and clipped controls leave alone, live state), and every real shared form that loads as a
// dialog drawn without error.
#include "setup/platform/sim/sim_page_render.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "setup/platform/error.h"
#include "setup/platform/sim/sim_ui_loop.h"
#include "setup/platform/sim/sim_window_system.h"
#include "setup/ui/bitmap_file.h"
#include "setup/ui/dialog_model_loader.h"
#include "setup/ui/form_file.h"
#include "setup/ui/picture_data.h"
#include "support/shared_forms.h"

namespace zev::sim {
namespace {

using platform::Rect;
using render::PixelImage;
using render::Rgb;
using ui::Component;
using ui::Identifier;

// The classic scheme's button face: the form is painted in it wherever no control covers, and the
// raised window frame starts with it.
constexpr Rgb kFace = 0xD4D0C8;
constexpr Rgb kRed = 0xFF0000;   // only hidden or clipped controls have it
// Only the Spill panel is blue, so every blue pixel on the page is part of it and counting them
// measures its clipping.
constexpr Rgb kBlue = 0x0000FF;

// A 16 x 8 picture: a diagonal pattern, its bottom-left pixel a colour of its own.
std::vector<std::uint32_t> LogoPixels() {
  // Pixels go row by row from the top, 16 to a row, which is why the image test indexes them as y
  // * 16 + x.
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) pixels.push_back((x + y) % 3 == 0 ? 0x206040 : 0x10A0E0 + static_cast<Rgb>(x));
  // Index 7 * 16 is row 7, column 0, the bottom-left pixel, whose colour the transparent image
  // must let the header show through.
  pixels[7 * 16] = 0x00FF00;
  return pixels;
}

// Builds a named component of the given class, placed by a rectangle in its parent's coordinates.
Component Make(const char* className, const char* name, Rect r) {
  Component c(className, name);
  c.SetBounds(r.left, r.top, r.width, r.height);
  return c;
}

// A wizard page: a white header with a title and a logo, a sunken line, fields, a page control
// whose second sheet is active, and the buttons along the bottom.
ui::FormModel WizardPage() {
  // The 400 x 300 client area is what the frame test expects inside the window's border and
  // caption.
  Component form("TWizardPage", "Wizard");
  form.Set("ClientWidth", std::int64_t{400}).Set("ClientHeight", std::int64_t{300})
      .Set("Caption", std::string("Setup - Sample")).Set("BorderStyle", Identifier{"bsDialog"});
  Component header = Make("TPanel", "Header", {0, 0, 400, 50});
  header.Set("Color", Identifier{"clWhite"}).Set("BevelOuter", Identifier{"bvNone"});
  // At 10, 8 inside the header, which sits at the client's top-left, so the title's ink lies
  // wholly in the part of the header the caption test scans.
  Component title = Make("TLabel", "Title", {10, 8, 200, 13});
  title.Set("Caption", std::string("Choose &Folder")).Set("Font.Style", ui::IdentifierSet{{"fsBold"}});
  // Exactly the bitmap's 16 x 8, so the image test can compare pixel for pixel without any
  // scaling.
  Component logo = Make("TImage", "Logo", {370, 10, 16, 8});
  logo.Set("Picture.Data", ui::BinaryData{ui::BitmapPictureData(ui::WriteBitmapFile(16, 8, LogoPixels()))});
  // Placed at 340, before the logo; the caption test's 330-pixel strip of the header stops short
  // of both images.
  Component seeThrough = Make("TImage", "SeeThrough", {340, 10, 16, 8});
  seeThrough.Set("Picture.Data", ui::BinaryData{ui::BitmapPictureData(ui::WriteBitmapFile(16, 8, LogoPixels()))})
      .Set("Transparent", true);
  // It spans 390..430 by 40..80 in the header's coordinates while the header is 400 x 50, so only
  // a 10 x 10 corner, 100 pixels, may be drawn.
  Component spill = Make("TPanel", "Spill", {390, 40, 40, 40});  // reaches past its parent
  spill.Set("Color", Identifier{"clBlue"}).Set("BevelOuter", Identifier{"bvNone"});
  header.Add(std::move(title));
  header.Add(std::move(logo));
  header.Add(std::move(seeThrough));
  header.Add(std::move(spill));
  Component line = Make("TBevel", "Line", {0, 50, 400, 2});
  line.Set("Shape", Identifier{"bsTopLine"});
  Component folder = Make("TEdit", "Folder", {10, 60, 250, 21});
  folder.Set("Text", std::string("C:\\Program Files\\Sample"));
  Component agree = Make("TRzCheckBox", "Agree", {10, 90, 150, 17});
  agree.Set("Caption", std::string("I agree"));
  // Red and hidden: it should appear only after the program makes it visible.
  Component hidden = Make("TPanel", "Secret", {200, 90, 50, 20});
  hidden.Set("Color", Identifier{"clRed"}).Set("Visible", false);
  Component pages = Make("TPageControl", "Pages", {10, 120, 250, 120});
  // With the second sheet active, the red panel on the first sheet must stay undrawn until the
  // user picks the first tab.
  pages.Set("ActivePage", Identifier{"Second"});
  Component first("TTabSheet", "First");
  first.Set("Caption", std::string("One"));
  Component behind = Make("TPanel", "Behind", {0, 0, 100, 50});
  behind.Set("Color", Identifier{"clRed"});
  first.Add(std::move(behind));
  Component second("TTabSheet", "Second");
  second.Set("Caption", std::string("Two"));
  Component list = Make("TListBox", "Choices", {4, 4, 120, 60});
  list.Set("Items.Strings", ui::TextList{{"Full", "Compact", "Custom"}});
  second.Add(std::move(list));
  pages.Add(std::move(first));
  pages.Add(std::move(second));
  Component space = Make("TLabel", "Space", {150, 245, 100, 20});  // sized to its caption
  space.Set("Caption", std::string("Free: 3 MB")).Set("Alignment", Identifier{"taRightJustify"});
  // Only 30 pixels wide with AutoSize off, so its caption's ink must stop at its right edge.
  Component clipped = Make("TLabel", "Clipped", {270, 90, 30, 13});
  clipped.Set("Caption", std::string("A long caption")).Set("AutoSize", false);
  Component bar = Make("TProgressBar", "Bar", {270, 60, 120, 16});
  // Half of the bar with smooth filling, so the fill is checked against the bar's middle.
  bar.Set("Position", std::int64_t{50}).Set("Smooth", true);
  Component back = Make("TButton", "Back", {150, 265, 75, 25});
  back.Set("Caption", std::string("< &Back")).Set("Enabled", false);
  Component next = Make("TButton", "Next", {230, 265, 75, 25});
  // The default button, expected to get a black frame; Cancel is an ordinary raised button to
  // compare it with.
  next.Set("Caption", std::string("&Next >")).Set("Default", true);
  Component cancel = Make("TButton", "Cancel", {315, 265, 75, 25});
  cancel.Set("Caption", std::string("Cancel")).Set("Cancel", true);
  for (Component* c : {&header, &line, &folder, &agree, &hidden, &pages, &space, &clipped, &bar, &back, &next, &cancel})
    form.Add(std::move(*c));
  return {std::move(form)};
}

class PageRenderTest : public ::testing::Test {
 protected:
  // Each test gets a fresh screen holding one window made from the wizard page.
  PageRenderTest() : window(screen.Create(WizardPage())) {}

  // Draws the window's record as it is at the moment of the call, so a picture taken after Apply
  // shows the changed state.
  PixelImage Page() const { return RenderPage(*screen.Find("Wizard")); }
  // A control's rectangle in the picture.
  Rect InPicture(const char* name) const {
    // Converts a control's parent-relative bounds into picture coordinates by adding its parent
    // chain's origin from the plan and the client area's place in the picture; for Title at 10, 8
    // inside the header at 0, 0 that gives client.left + 10, client.top + 8.
    const SimWindowRecord& record = *screen.Find("Wizard");
    const std::size_t index = record.plan.IndexOf(name);
    // Bounds are read from the record's states rather than from the form model.
    Rect r = *record.states[index].bounds;
    const platform::Point origin = record.plan.OriginOf(index);
    const Rect client = ClientAreaInPicture(record.plan);
    return {client.left + origin.left + r.left, client.top + origin.top + r.top, r.width, r.height};
  }

  // Declared in this order because members are initialised in declaration order: loop must exist
  // before screen is built on it, and screen before window is created from it.
  SimUiLoop loop;
  SimWindowSystem screen{loop};
  std::unique_ptr<platform::DialogWindow> window;
};

// Counts the pixels in r that pass the test, clamping r to the picture so a rectangle partly off
// the page counts only what lies on it.
int Count(const PixelImage& page, const Rect& r, const std::function<bool(Rgb)>& which) {
  int count = 0;
  for (int y = std::max(0, r.top); y < std::min(page.height, r.top + r.height); ++y)
    for (int x = std::max(0, r.left); x < std::min(page.width, r.left + r.width); ++x)
      if (which(page.At(x, y))) ++count;
  return count;
}

// Red, green and blue each below 0x40, so any near-black colour counts, not only 0x000000.
bool Dark(Rgb c) { return (c >> 16 & 0xFF) < 0x40 && (c >> 8 & 0xFF) < 0x40 && (c & 0xFF) < 0x40; }
auto Is(Rgb wanted) { return [wanted](Rgb c) { return c == wanted; }; }
Rect Everything(const PixelImage& page) { return {0, 0, page.width, page.height}; }
// A button's face inside its edges.
Rect Face(const Rect& r) { return {r.left + 4, r.top + 4, r.width - 8, r.height - 8}; }

TEST_F(PageRenderTest, TheWindowHasItsFrameTitleBarAndClientArea) {
  const PixelImage page = Page();
  const Rect client = ClientAreaInPicture(screen.Find("Wizard")->plan);
  // The client area starts after the left frame and below the top frame plus the caption bar, at
  // the form's own size.
  EXPECT_EQ(client, (Rect{SimWindowSystem::kFrameWidth, SimWindowSystem::kFrameWidth + SimWindowSystem::kCaptionHeight,
                          400, 300}));
  EXPECT_EQ(page.width, 400 + 2 * SimWindowSystem::kFrameWidth);
  EXPECT_EQ(page.height, 300 + 2 * SimWindowSystem::kFrameWidth + SimWindowSystem::kCaptionHeight);
  EXPECT_EQ(page.At(SimWindowSystem::kFrameWidth, 10), 0x0A246Au) << "the title bar starts dark blue";
  EXPECT_EQ(page.At(0, 0), kFace) << "a raised frame";
  EXPECT_EQ(page.At(page.width - 1, page.height - 1), 0x404040u);
  // The first 200 pixels of the title bar, one row shorter than the caption height, where the
  // window's caption is drawn.
  const Rect bar{SimWindowSystem::kFrameWidth, SimWindowSystem::kFrameWidth, 200, SimWindowSystem::kCaptionHeight - 1};
  EXPECT_GT(Count(page, bar, Is(0xFFFFFF)), 40) << "the caption in white";
  // Point 395, 250 lies right of the Space label and the page control and above the buttons, where
  // no control draws.
  EXPECT_EQ(page.At(client.left + 395, client.top + 250), kFace) << "the form's colour";
}

TEST_F(PageRenderTest, CaptionInkLiesInsideItsLabel) {
  const PixelImage page = Page();
  const Rect title = InPicture("Title");
  const Rect header = InPicture("Header");
  const int inside = Count(page, title, Dark);
  EXPECT_GT(inside, 60);
  // The first 330 columns of the header hold only the title, since the images start at 340, so an
  // equal count means no dark pixels anywhere else there.
  EXPECT_EQ(Count(page, {header.left, header.top, 330, header.height}, Dark), inside) << "none elsewhere in the header";
  // The accelerator marks F: a dark row under it, which "Choose " has none of.
  const int underline = title.top + 10;
  EXPECT_EQ(Count(page, {title.left, underline, 40, 1}, Dark), 0);
  EXPECT_GT(Count(page, {title.left, underline, title.width, 1}, Dark), 3);
}

TEST_F(PageRenderTest, LabelsSizedToTheirCaptionKeepTheirAlignedEdge) {
  const PixelImage page = Page();
  const Rect space = InPicture("Space");
  const int right = space.left + space.width;
  // Scans 50 pixels beyond each side of the label, so a caption drawn outside the label's bounds
  // would still be found.
  int leftmost = page.width, rightmost = -1;
  for (int y = space.top; y < space.top + space.height; ++y)
    for (int x = space.left - 50; x < right + 50; ++x)
      if (Dark(page.At(x, y))) leftmost = std::min(leftmost, x), rightmost = std::max(rightmost, x);
  EXPECT_GE(rightmost, right - 3) << "right aligned: its caption ends at its right edge";
  EXPECT_LT(rightmost, right);
  EXPECT_GT(leftmost, space.left) << "and starts where the caption needs";
  const Rect clipped = InPicture("Clipped");
  EXPECT_GT(Count(page, clipped, Dark), 20);
  // Nothing else is placed in the 60 columns right of the clipped label, so any dark pixel there
  // would be its caption overflowing.
  EXPECT_EQ(Count(page, {clipped.left + clipped.width, clipped.top, 60, clipped.height}, Dark), 0)
      << "a label of fixed size cuts its caption";
}

TEST_F(PageRenderTest, TheDefaultButtonHasABlackFrame) {
  const PixelImage page = Page();
  const Rect next = InPicture("Next");
  const Rect cancel = InPicture("Cancel");
  // Three corners and the middle of the top edge must all be black, which a raised edge's white
  // highlight would not give.
  for (const auto& [x, y] : {std::pair{0, 0}, {next.width - 1, 0}, {0, next.height - 1}, {next.width / 2, 0}})
    EXPECT_EQ(page.At(next.left + x, next.top + y), 0x000000u) << x << "," << y;
  EXPECT_EQ(page.At(cancel.left, cancel.top), 0xFFFFFFu) << "another button is raised, not framed";
  EXPECT_GT(Count(page, Face(next), Dark), 20) << "its caption";
  const Rect back = InPicture("Back");
  // Face keeps the 4-pixel edges out, so the count sees only the caption: none of it dark, more
  // than 20 pixels of 0x808080.
  EXPECT_EQ(Count(page, Face(back), Dark), 0) << "a disabled caption is grey";
  EXPECT_GT(Count(page, Face(back), Is(0x808080)), 20);
}

TEST_F(PageRenderTest, AnImageShowsItsBitmapsPixels) {
  const PixelImage page = Page();
  const Rect logo = InPicture("Logo");
  const std::vector<std::uint32_t> pixels = LogoPixels();
  // ASSERT stops at the first wrong pixel, so a shifted image reports once rather than for each of
  // the 128 pixels.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(page.At(logo.left + x, logo.top + y), pixels[y * 16 + x]) << x << "," << y;
  // A transparent one lets the header through where it has its bottom-left colour.
  const Rect seeThrough = InPicture("SeeThrough");
  // Top + 7 is the image's bottom-left pixel, its transparent colour, so the white header shows
  // there; a pixel of another colour, column 1 of the top row, is drawn as is.
  EXPECT_EQ(page.At(seeThrough.left, seeThrough.top + 7), 0xFFFFFFu);
  EXPECT_EQ(page.At(seeThrough.left + 1, seeThrough.top), pixels[1]);
}

TEST_F(PageRenderTest, HiddenAndClippedControlsLeaveTheirPlacesAlone) {
  const PixelImage page = Page();
  // Neither the hidden panel nor the panel on the inactive sheet may leave a single red pixel
  // anywhere.
  EXPECT_EQ(Count(page, Everything(page), Is(kRed)), 0) << "a hidden panel, a panel on the sheet not shown";
  const Rect header = InPicture("Header");
  const Rect spill = InPicture("Spill");
  // In picture coordinates this is (400 - 390) * (50 - 40), the 100 pixels of Spill inside its
  // header.
  EXPECT_EQ(Count(page, Everything(page), Is(kBlue)),
            (header.left + header.width - spill.left) * (header.top + header.height - spill.top))
      << "only the part inside its parent";
  EXPECT_GT(Count(page, InPicture("Choices"), Is(0xFFFFFF)), 0) << "the active sheet's list";
}

TEST_F(PageRenderTest, WhatTheProgramChangesShowsOnTheNextPicture) {
  const Rect bar = InPicture("Bar");
  const Rect agree = InPicture("Agree");
  // A 7 x 7 square: no dark pixels mean unchecked, a few mean a check mark.
  const Rect box{agree.left + 3, agree.top + 5, 7, 7};  // inside the check box's white
  // Fill pixels are those in 0x0A246A, the same dark blue the title bar starts with.
  auto filled = [&](const PixelImage& page) { return Count(page, bar, Is(0x0A246A)); };
  const PixelImage before = Page();
  EXPECT_GT(filled(before), 0);
  // At position 50 the right half of the bar, less a 2-pixel margin for rounding, must hold no
  // fill.
  EXPECT_EQ(Count(before, {bar.left + bar.width / 2 + 2, bar.top, bar.width / 2 - 2, bar.height}, Is(0x0A246A)), 0)
      << "half way";
  EXPECT_EQ(Count(before, box, Dark), 0) << "not checked";

  // Each Apply changes a live control's state; it shows up only in the next picture Page draws.
  window->Apply("Bar", {.position = 100});
  window->Apply("Agree", {.checked = true});
  window->Apply("Choices", {.selectedIndex = 1});
  window->Apply("Secret", {.visible = true});
  const PixelImage after = Page();
  // Going from 50 to 100 must grow the fill by more than half of what it was.
  EXPECT_GT(filled(after), filled(before) * 3 / 2);
  EXPECT_GT(Count(after, box, Dark), 5) << "the check mark";
  EXPECT_GT(Count(after, InPicture("Choices"), Is(0x0A246A)), 20) << "the selected item";
  // A 50 x 20 panel less a one-pixel bevel on every side: 48 * 18 = 1000 - 140 + 4 = 864 red
  // pixels.
  EXPECT_EQ(Count(after, InPicture("Secret"), Is(kRed)), 50 * 20 - 2 * (50 + 20) + 4) << "inside its bevel";

  // Shown, then the simulated user picks tab 0, which makes the first sheet active and brings its
  // red panel inside the page control.
  screen.Live("Wizard")->Show();
  screen.Live("Wizard")->UserSelect("Pages", 0);
  EXPECT_GT(Count(Page(), InPicture("Pages"), Is(kRed)), 0) << "the other sheet now";
}

// The real forms of the shared folder: each one that loads as a dialog draws, at its size.
TEST(PageRenderRealTest, EveryRealDialogDraws) {
  // Without the shared forms the test is skipped rather than failed.
  if (!zev::testing::HaveSharedForms()) GTEST_SKIP() << "no shared forms at " << zev::testing::kSharedForms;
  int drawn = 0;
  for (const char* folder : {"text", "binary", "binary-real", "utf8"}) {
    for (const std::filesystem::path& path : zev::testing::SharedFormsIn(folder)) {
      const std::string name = path.filename().string();
      SCOPED_TRACE(name);
      // Every file is parsed; only LoadDialogModel decides whether it becomes a dialog.
      const ui::FormFile file = ui::ReadFormFile(zev::testing::ReadWholeFile(path), name);
      std::optional<ui::FormModel> model;
      try {
        model = ui::LoadDialogModel(file, name);
      } catch (const Error&) {
        continue;  // a class a dialog cannot hold: refused, as the loader's own tests check
      }
      // A fresh loop and screen for each form, so each picture holds that form's window alone.
      SimUiLoop loop;
      SimWindowSystem screen(loop);
      const auto window = screen.Create(*model);
      // The window just created is the last record on the screen.
      const SimWindowRecord& record = screen.windows.back();
      const PixelImage page = RenderPage(record);
      const Rect client = ClientAreaInPicture(record.plan);
      EXPECT_GT(client.width, 0);
      EXPECT_GT(client.height, 0);
      // The left and right frames are equal, so the width is the client plus twice its left
      // offset; the height adds the top offset and a bottom frame as wide as the left one.
      EXPECT_EQ(page.width, client.width + 2 * client.left);
      EXPECT_EQ(page.height, client.top + client.height + client.left);
      ++drawn;
    }
  }
  // At least one dialog must draw, so a set of folders whose forms are all refused fails.
  EXPECT_GT(drawn, 0) << "the shared folder holds dialogs";
}

}  // namespace
}  // namespace zev::sim
