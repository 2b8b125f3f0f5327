/*
 * Tests a simulated window system that builds windows from form models, logs what happens to them
 * as strings in events, and plays a scripted user. The user ends modal windows through
 * modalActions, answers message boxes through messageBoxAnswers, and clicks, selects or closes
 * through the window returned by Live. Windows are looked up by name without regard to case: Find
 * returns a record that outlives the window, and Live returns the interactive window. The tests
 * check reading and applying component state, page selection, modal endings and refusals,
 * destruction, and the recording of message boxes.
 */
#include "setup/platform/sim/sim_window_system.h"

#include <gtest/gtest.h>

#include "setup/platform/error.h"
#include "setup/platform/sim/sim_ui_loop.h"

namespace zev::sim {
namespace {

using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;
using platform::Rect;
using ui::Component;

// A framed form of 200 x 100 client pixels with a label, a picture-less image and a bar.
ui::FormModel Page() {
  Component form("TPage", "Page");
  form.Set("Left", std::int64_t{40}).Set("Top", std::int64_t{30})
      .Set("ClientWidth", std::int64_t{200}).Set("ClientHeight", std::int64_t{100})
      .Set("Caption", std::string("Page"));
  Component label("TLabel", "Title");
  label.SetBounds(8, 8, 100, 13).Set("Caption", std::string("Hello"));
  Component hidden("TLabel", "Hidden");
  // The hidden label and the disabled bar are used later to check that the simulated user cannot
  // click them.
  hidden.Set("Visible", false);
  Component bar("TProgressBar", "Bar");
  bar.Set("Max", std::int64_t{10}).Set("Enabled", false);
  form.Add(std::move(label));
  form.Add(std::move(hidden));
  form.Add(std::move(bar));
  // The form becomes the model's root, which is later read as model.root when components are
  // added.
  return {std::move(form)};
}

class SimWindowSystemTest : public ::testing::Test {
 protected:
  SimUiLoop loop;
  // The loop is declared first so that it is already built when the window system is constructed
  // with it.
  SimWindowSystem screen{loop};
};

TEST_F(SimWindowSystemTest, AWindowStartsHiddenWithTheStateOfItsModel) {
  auto window = screen.Create(Page());
  // The lookup by "page" finds the window named "Page", so names match without regard to case.
  const SimWindowRecord& record = *screen.Find("page");
  EXPECT_EQ(record.handle, window->Handle());
  EXPECT_FALSE(record.Visible());
  // Outer size: the client area with a border on each side and the caption on top.
  EXPECT_EQ(window->Read("Page").bounds, (Rect{40, 30, 206, 128}));
  EXPECT_EQ(window->Read("Page").text, "Page");
  EXPECT_EQ(window->Read("Title").text, "Hello");
  EXPECT_EQ(window->Read("Bar").maximum, 10);
  EXPECT_EQ(window->Read("Bar").enabled, false);
  EXPECT_EQ(window->Read("Hidden").visible, false);
  EXPECT_EQ(window->Read("Title").position, std::nullopt) << "a label has no position";
  EXPECT_EQ(screen.events, std::vector<std::string>{"create Page"});
}

TEST_F(SimWindowSystemTest, AppliedStateIsReadBackAndRefusedStateChangesNothing) {
  auto window = screen.Create(Page());
  // Only the fields set in the designated initializer are applied; the others leave the component
  // unchanged.
  window->Apply("Bar", {.position = 4, .minimum = 2});
  window->Apply("title", {.text = std::string("Changed"), .bounds = Rect{1, 2, 3, 4}});
  EXPECT_EQ(window->Read("Bar").position, 4);
  EXPECT_EQ(window->Read("Bar").minimum, 2);
  EXPECT_EQ(window->Read("Title").text, "Changed");
  EXPECT_EQ(window->Read("Title").bounds, (Rect{1, 2, 3, 4}));
  window->Apply("Bar", {.position = 11});
  // A position of 11 is clamped to the bar's Max of 10.
  EXPECT_EQ(window->Read("Bar").position, 10) << "kept within the range";

  EXPECT_THROW(window->Apply("Nothing", {.text = std::string("x")}), Error);
  EXPECT_THROW(window->Apply("Title", {.checked = true}), Error);
  // A minimum of 11 would exceed the maximum of 10, so it is refused, and the earlier minimum of 2
  // stays.
  EXPECT_THROW(window->Apply("Bar", {.minimum = 11}), Error);
  EXPECT_EQ(window->Read("Bar").minimum, 2);
}

TEST_F(SimWindowSystemTest, SelectingAPageShowsItsSheetAloneWhoeverSelects) {
  ui::FormModel model = Page();
  Component pages("TPageControl", "Pages");
  pages.SetBounds(0, 30, 200, 70);
  pages.Add(Component("TTabSheet", "First"));
  pages.Add(Component("TTabSheet", "Second"));
  model.root.Add(std::move(pages));
  auto window = screen.Create(model);
  auto visible = [&] {
    return std::pair{*window->Read("First").visible, *window->Read("Second").visible};
  };
  // When the window is created, the first sheet is the one shown.
  EXPECT_EQ(visible(), std::pair(true, false));
  window->Apply("Pages", {.selectedIndex = 1});
  EXPECT_EQ(visible(), std::pair(false, true));
  // Index 2 is refused because the control has only the pages 0 and 1.
  EXPECT_THROW(window->Apply("Pages", {.selectedIndex = 2}), Error);
  EXPECT_EQ(window->Read("Pages").selectedIndex, 1) << "a refused page changes nothing";
  window->Show();
  // The simulated user can act only on a shown window, so Show comes first. The user's selection
  // then has the same effect as an applied one.
  screen.Live("Page")->UserSelect("Pages", 0);
  EXPECT_EQ(visible(), std::pair(true, false));
}

TEST_F(SimWindowSystemTest, TheSimulatedUserEndsModalWindows) {
  auto window = screen.Create(Page());
  std::vector<std::string> clicked;
  // This second window also has the name "Page". Its closeQuery refuses every close, and its click
  // handler receives the component name in the model's spelling.
  auto withEvents = screen.Create(Page(), {.closeQuery = [] { return false; },
                                           .click = [&](const std::string& c) { clicked.push_back(c); }});

  // Without a script the user closes the window.
  EXPECT_EQ(window->ShowModal(), platform::kModalCancel);

  // Each modal show takes the next scripted action. This one clicks with a name in another case
  // and ends the window with the code 6.
  screen.user.modalActions.push_back([](SimDialogWindow& w) {
    w.UserClick("TITLE");
    w.EndModal(6);
  });
  EXPECT_EQ(withEvents->ShowModal(), 6);
  EXPECT_EQ(clicked, std::vector<std::string>{"Title"});

  // A close the window refuses leaves it open, which the simulation reports.
  EXPECT_THROW(withEvents->ShowModal(), Error);
  EXPECT_FALSE(screen.Find("Page")->Visible());

  // Each modal show logs show, modal and hide, followed by "end" with its code; the cancel by the
  // user logs code 2. The failed third show logs no end.
  EXPECT_EQ(screen.events, (std::vector<std::string>{
                               "create Page", "create Page", "show Page", "modal Page",
                               "hide Page", "end Page 2", "show Page", "modal Page", "hide Page",
                               "end Page 6", "show Page", "modal Page", "hide Page"}));
}

TEST_F(SimWindowSystemTest, WhatARealWindowRefusesTheSimulatedOneRefusesToo) {
  auto window = screen.Create(Page());
  SimDialogWindow& user = *screen.Live("Page");
  EXPECT_THROW(window->EndModal(1), Error) << "not shown modally";
  EXPECT_THROW(user.UserClick("Title"), Error) << "the window is hidden";
  window->Show();
  EXPECT_THROW(window->ShowModal(), Error) << "already shown";
  EXPECT_THROW(user.UserClick("Bar"), Error) << "disabled";
  EXPECT_THROW(user.UserClick("Hidden"), Error) << "hidden";
  // This script ends the modal show with 0, which the next ShowModal reports as an error.
  screen.user.modalActions.push_back([](SimDialogWindow& w) { w.EndModal(0); });
  window->Hide();
  EXPECT_THROW(window->ShowModal(), Error) << "0 ends nothing";
  EXPECT_FALSE(screen.Find("Page")->modal) << "a modal show that failed is over";
  EXPECT_NO_THROW(window->Show());
}

TEST_F(SimWindowSystemTest, AClosedModelessWindowHidesAndAGoneWindowKeepsItsRecord) {
  auto window = screen.Create(Page());
  window->Show();
  // Closing a modeless window hides it but keeps it alive for the Repaint that follows.
  screen.Live("Page")->UserClose();
  EXPECT_FALSE(screen.Find("Page")->Visible());
  window->Repaint();
  // Releasing the owning pointer destroys the window: Live then finds nothing, while Find still
  // returns the record.
  window.reset();
  EXPECT_EQ(screen.Live("Page"), nullptr);
  const SimWindowRecord& record = *screen.Find("Page");
  EXPECT_TRUE(record.destroyed);
  EXPECT_EQ(record.repaints, 1);
  EXPECT_EQ(screen.events.back(), "destroy Page");
}

TEST_F(SimWindowSystemTest, MessageBoxesAreAnsweredAsScriptedAndRecorded) {
  auto owner = screen.Create(Page());
  // Scripted answers are used one per message box, in order.
  screen.user.messageBoxAnswers = {Answer::No, Answer::Retry};
  EXPECT_EQ(screen.ShowMessageBox(owner->Handle(), "Setup", "Continue?", MessageIcon::Question,
                                  MessageButtons::YesNo),
            Answer::No);
  // Retry is used up on this box and refused, so the next box has no scripted answer left.
  EXPECT_THROW(screen.ShowMessageBox(0, "Setup", "Sure?", MessageIcon::Question,
                                     MessageButtons::YesNoCancel),
               Error)
      << "Retry is no button of this box";
  // Without a scripted answer the user presses the first button.
  EXPECT_EQ(screen.ShowMessageBox(0, "Setup", "Abort?", MessageIcon::Warning,
                                  MessageButtons::AbortRetryIgnore),
            Answer::Abort);
  platform::WindowHandle gone = owner->Handle();
  owner.reset();
  EXPECT_EQ(screen.ShowMessageBox(gone, "Setup", "Alone", MessageIcon::Error, MessageButtons::Ok),
            Answer::Ok);

  // Four boxes were shown but only three were recorded, because the refused box leaves no record.
  ASSERT_EQ(screen.messageBoxes.size(), 3u);
  const MessageBoxRecord& first = screen.messageBoxes[0];
  EXPECT_EQ(first.owner, gone);
  EXPECT_EQ(first.icon, MessageIcon::Question);
  EXPECT_EQ(first.buttons, MessageButtons::YesNo);
  EXPECT_EQ(first.answer, Answer::No);
  // The last box was shown after its owner was destroyed, so its recorded owner is 0.
  EXPECT_EQ(screen.messageBoxes[2].owner, 0u) << "an owner that is gone is left out";
}

}  // namespace
}  // namespace zev::sim
