// Scripts with wizard pages run on the simulated machine: the pages loaded as start-up loads
// them, shown by "Display Dialog", answered by the simulated user.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "setup/engine/progress_report.h"
#include "setup/platform/error.h"
#include "setup/platform/sim/sim_gate.h"
#include "setup/workers/worker.h"
#include "wizard_run.h"

namespace zev::ui {
namespace {

using platform::Answer;
using platform::Rect;
using sim::SimDialogWindow;
using zev::testing::SetVar;
using namespace ui::testing;

// Each TEST_F gets its own harness, dialog pool and the three default pages ("welcome", "license",
// "ready") in the support folder. Tests that loop over cases build a separate WizardRun per case,
// because windows, variables and queued user steps would otherwise carry over from one case to the
// next.
class WizardTest : public ::testing::Test, public WizardRun {};

// ThreePageWizard sets TITLE, runs the three pages inside "Wizard Loop" … "End", then stores
// "$WIZARD$ $ABORT$" in AFTER. Each case therefore checks both the pages the user passed through
// and the exit the script saw.
TEST_F(WizardTest, TheUserWalksTheWizardAndTheScriptSeesThePath) {
  struct Case {
    const char* what;
    std::vector<std::function<void(SimDialogWindow&)>> steps;
    std::vector<Answer> answers;
    std::vector<std::string> pages;
    // For example, "BACK FALSE" means the loop ended on Back from the first page without aborting,
    // and "CANCEL TRUE" means a confirmed cancel.
    std::string after;  // WIZARD and ABORT after the loop
  } cases[] = {
      {"next through all", {Click("Next"), Click("Next"), Click("Next")}, {},
       {"welcome", "license", "ready"}, "NEXT FALSE"},
      {"back on the first page", {Click("Back")}, {}, {"welcome"}, "BACK FALSE"},
      {"back and forth", {Click("Next"), Click("Back"), Click("Next"), Click("Next"), Click("Next")}, {},
       {"welcome", "license", "welcome", "license", "ready"}, "NEXT FALSE"},
      {"cancel answered yes", {Click("Next"), Click("Cancel")}, {Answer::Yes},
       {"welcome", "license"}, "CANCEL TRUE"},
      {"cancel answered no", {Click("Cancel"), Click("Next"), Click("Next"), Click("Next")}, {Answer::No},
       {"welcome", "license", "ready"}, "NEXT FALSE"},
      {"return and escape",
       {[](SimDialogWindow& w) { w.UserPressReturn(); }, [](SimDialogWindow& w) { w.UserPressEscape(); }},
       {Answer::Yes}, {"welcome", "license"}, "CANCEL TRUE"},
      {"alt+f4 refused, then next",
       {[](SimDialogWindow& w) { w.UserPressAltF4(); }, Click("Next"), Click("Next"), Click("Next")}, {},
       {"welcome", "license", "ready"}, "NEXT FALSE"},
      {"a click on the title keeps the page", {Click("Title"), Click("Next"), Click("Next"), Click("Next")},
       {}, {"welcome", "license", "ready"}, "NEXT FALSE"},
  };
  // A fresh run per case keeps the window event list that PagesShown reads from mixing the shows
  // of earlier cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WizardRun fresh;
    // The simulated user takes one queued step each time a page waits for input. Message-box
    // answers are consumed separately, by the cancel question. "cancel answered no" queues No, so
    // the page stays and the three Next clicks that follow still walk the wizard.
    auto& user = fresh.h.machine.windows.user;
    user.steps.assign(c.steps.begin(), c.steps.end());
    user.messageBoxAnswers.assign(c.answers.begin(), c.answers.end());
    fresh.RunScript(ThreePageWizard());
    // This is checked only for cases with no queued answer. In the other cases a message box is
    // expected, because it is the cancel question.
    EXPECT_FALSE(fresh.h.RuntimeErrorShown() && c.answers.empty());
    // PagesShown drops adjacent repeats only. The "back and forth" case still lists welcome twice,
    // because license lies between the two shows.
    EXPECT_EQ(fresh.PagesShown(), c.pages);
    EXPECT_EQ(fresh.h.Value("AFTER"), c.after);
    // A step left in the queue means the wizard ended before the user was done. It also fails when
    // a step that should change nothing closed a page, such as Alt+F4 or a click on the title
    // label.
    EXPECT_TRUE(user.steps.empty()) << "every step was taken";
  }
}

// A single page is enough here: one Cancel click answered Yes ends the page, so no wizard loop is
// needed.
TEST_F(WizardTest, TheCancelQuestionStandsOverThePageAndCancellingDisablesTheButton) {
  h.machine.windows.user.steps = {Click("Cancel")};
  h.machine.windows.user.messageBoxAnswers = {Answer::Yes};
  RunScript({SetVar("TITLE", "TX880"), Page("welcome")});
  // The cancel question is the only message box. A second box would be an error report.
  ASSERT_EQ(h.machine.windows.messageBoxes.size(), 1u);
  const sim::MessageBoxRecord& box = h.machine.windows.messageBoxes.front();
  EXPECT_EQ(box.text, "Are you sure you want to cancel?");
  // The caption takes the TITLE variable set by the script, followed by the wizard's suffix.
  EXPECT_EQ(box.caption, "TX880 - Kestrix Wizard");
  // The page's own window owns the question, so the box stands over the page rather than floating
  // free.
  EXPECT_EQ(box.owner, h.machine.windows.Find("welcome")->handle);
  EXPECT_EQ(box.icon, platform::MessageIcon::Question);
  EXPECT_EQ(box.buttons, platform::MessageButtons::YesNo);
  // With YesNo buttons, button 2 is No, so pressing Return on the question does not cancel.
  EXPECT_EQ(box.defaultButton, 2) << "No is the default";
  // Once the cancel is confirmed, the page's Cancel button is disabled so it cannot be pressed
  // again.
  EXPECT_EQ(h.machine.windows.Find("welcome")->State("Cancel").enabled, false);
  EXPECT_EQ(h.Value("WIZARD"), "CANCEL");
}

// "Comment" acts as a probe point between the two modal pages. At that point welcome has returned
// NEXT but has not yet been replaced.
TEST_F(WizardTest, APageStaysOnScreenAfterItsModalDisplayUntilTheNextReplacesIt) {
  h.machine.windows.user.steps = {Click("Next"), Click("Next")};
  std::string visibleBetween;
  // AddProbe runs the lambda whenever the interpreter reaches a "Comment" command. This reads the
  // screen at an exact place in the script.
  h.AddProbe("Comment", [&](Command&) {
    visibleBetween = h.machine.windows.Find("welcome")->Visible() ? "welcome visible" : "welcome hidden";
  });
  RunScript({Page("welcome"), {"Comment", {}}, Page("license")});
  EXPECT_EQ(visibleBetween, "welcome visible");
  // The pages are freed when the run ends; their last state tells what was on screen.
  EXPECT_FALSE(*h.machine.windows.Find("welcome")->State("welcome").visible);
  EXPECT_TRUE(*h.machine.windows.Find("license")->State("license").visible);
  // After a modal page returns, WINDOWHANDLE reads "0". Only a modeless page leaves its handle
  // there.
  EXPECT_EQ(h.Value("WINDOWHANDLE"), "0");
}

// Page's third and fourth arguments are the skip variable and the value it is compared with. The
// page is skipped when the variable's truth equals that value's truth.
TEST_F(WizardTest, SkipConditionsCompareTruth) {
  struct Case {
    std::vector<ScriptCommand> before;
    std::string variable;
    std::string value;
    bool shown;
  } cases[] = {
      {{}, "", "FALSE", true},
      {{}, "UNDEFINED", "FALSE", false},  // undefined reads empty: false, and false equals false
      {{}, "UNDEFINED", "TRUE", true},
      {{SetVar("SKIPIT", "TRUE")}, "$SKIPIT$", "TRUE", false},
      {{SetVar("SKIPIT", "-1")}, "SKIPIT", "TRUE", false},
      {{SetVar("SKIPIT", "yes")}, "SKIPIT", "TRUE", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable + " / " + c.value);
    WizardRun fresh;
    // A step is queued only when the page should appear. A skipped page with a queued Next would
    // leave that step unconsumed and fail the final check.
    if (c.shown) fresh.h.machine.windows.user.steps = {Click("Next")};
    // UNDEFINED is named where the run jumps over it: the compile pass knows it, the run never
    // sets it.
    std::vector<ScriptCommand> script = c.before;
    // The jump means the SetVar for UNDEFINED is compiled but never run, so the variable reads
    // empty at the page.
    script.push_back({"GoTo Label", {"page"}});
    script.push_back(SetVar("UNDEFINED", ""));
    script.push_back({"Label", {"page"}});
    script.push_back(Page("welcome", "TRUE", c.variable, c.value));
    fresh.RunScript(script);
    // Cases: "-1" counts as true, so comparing it with TRUE skips the page. "yes" does not count
    // as true, so the page is shown.
    EXPECT_EQ(fresh.PagesShown().size(), c.shown ? 1u : 0u);
    EXPECT_TRUE(fresh.h.machine.windows.user.steps.empty());
  }
}

// With SILENT TRUE, "Display Dialog" builds no window and goes straight on. FIRST and SECOND
// capture what each display leaves in WIZARD and WINDOWHANDLE.
TEST_F(WizardTest, SilentlyNoPageIsShownAndEveryDisplayGoesOn) {
  RunScript({SetVar("SILENT", "TRUE"), Page("welcome"), SetVar("FIRST", "$WIZARD$ $WINDOWHANDLE$"),
       Page("license", "FALSE"), SetVar("SECOND", "$WIZARD$ $WINDOWHANDLE$")});
  EXPECT_TRUE(PagesShown().empty());
  // No window at all is created, not even hidden ones.
  EXPECT_TRUE(h.machine.windows.windows.empty()) << "a silent setup may run where no window can be made";
  // A silent modal page reports NEXT and a silent modeless page reports NOTMODAL. Neither gives a
  // handle, so both show 0.
  EXPECT_EQ(h.Value("FIRST"), "NEXT 0");
  EXPECT_EQ(h.Value("SECOND"), "NOTMODAL 0");
  EXPECT_FALSE(h.RuntimeErrorShown());
}

// The license page is modeless ("FALSE"), so the script continues while it stays up. The later
// modal welcome page then replaces it on screen.
TEST_F(WizardTest, AModelessPageRunsBesideTheScriptUntilAModalPageHidesIt) {
  h.machine.windows.user.steps = {Click("Next")};
  RunScript({Page("license", "FALSE"), SetVar("MODELESS", "$WIZARD$ $WINDOWHANDLE$"), Page("welcome"),
       SetVar("MODAL", "$WIZARD$ $WINDOWHANDLE$")});
  const auto& windows = h.machine.windows;
  // A modeless display reports NOTMODAL and puts its own window handle in WINDOWHANDLE, so scripts
  // can refer to the open page.
  EXPECT_EQ(h.Value("MODELESS"), "NOTMODAL " + std::to_string(windows.Find("license")->handle));
  // The modal page clears the handle again when it returns.
  EXPECT_EQ(h.Value("MODAL"), "NEXT 0");
  // The modeless page did not survive the modal one being shown.
  EXPECT_FALSE(*windows.Find("license")->State("license").visible);
}

// "Hide Dialog" acts on the current modeless page. It hides the page, clears WINDOWHANDLE and
// forgets the pool's current key.
TEST_F(WizardTest, HideDialogTakesThePageOffTheScreen) {
  RunScript({Page("license", "FALSE"), {"Hide Dialog", {}}, SetVar("AFTER", "$WINDOWHANDLE$")});
  EXPECT_FALSE(*h.machine.windows.Find("license")->State("license").visible);
  EXPECT_EQ(h.Value("AFTER"), "0");
  EXPECT_TRUE(pool.CurrentKey().empty());
}

// Both commands name welcome.dfm. The pool still builds one form per command, so a change made on
// the first form must not show up on the second.
TEST_F(WizardTest, TwoCommandsNamingOneFileGetTwoForms) {
  // The first step changes the title text by hand before pressing Next. The second step only
  // presses Next on the second form.
  h.machine.windows.user.steps = {[](SimDialogWindow& w) {
                                    w.Apply("Title", {.text = std::string("changed by hand")});
                                    w.UserClick("Next");
                                  },
                                  Click("Next")};
  RunScript({Page("welcome"), Page("welcome")});
  const auto& windows = h.machine.windows.windows;
  // Exactly two windows exist, with distinct handles but the same form name.
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_NE(windows[0].handle, windows[1].handle);
  EXPECT_EQ(windows[0].Name(), windows[1].Name());
  EXPECT_EQ(windows[0].State("Title").text, "changed by hand");
  EXPECT_NE(windows[1].State("Title").text, "changed by hand") << "each command has its own form";
}

// The first page is moved by the user. License has the same client size, so it opens where welcome
// was left. Wide is a different size, so it is centred.
TEST_F(WizardTest, PagesOfOneSizeOpenWhereTheUserLeftTheLastAndOthersAreCentred) {
  WritePage("wide", PageFile("wide", 600, 300));
  h.machine.windows.user.steps = {
      [](SimDialogWindow& w) {
        // The step keeps the form's outer size and only moves it to 5,7.
        Rect at = *w.Read("welcome").bounds;
        w.Apply("welcome", {.bounds = Rect{5, 7, at.width, at.height}});  // the user moves it
        w.UserClick("Next");
      },
      Click("Next"), Click("Next")};
  RunScript({Page("welcome"), Page("license"), Page("wide")});
  const auto& windows = h.machine.windows;
  // The outer size adds a frame on each side and, for the height, a caption bar on top of the
  // 400×300 client area from PageFile.
  const int frameWidth = 400 + 2 * sim::SimWindowSystem::kFrameWidth;
  const int frameHeight = 300 + 2 * sim::SimWindowSystem::kFrameWidth + sim::SimWindowSystem::kCaptionHeight;
  EXPECT_EQ(windows.Find("welcome")->State("welcome").bounds,
            (Rect{5, 7, frameWidth, frameHeight}));
  // License has the same outer size as welcome, so it reuses welcome's last position.
  EXPECT_EQ(windows.Find("license")->State("license").bounds, (Rect{5, 7, frameWidth, frameHeight}))
      << "where the user left the page before";
  // Wide's client height is also 300, so its outer height equals frameHeight; only the width
  // differs.
  const int wideWidth = 600 + 2 * sim::SimWindowSystem::kFrameWidth;
  // The centring arithmetic implies a simulated screen of 1024×768. Both coordinates are halves of
  // the remaining space, rounded down by integer division.
  EXPECT_EQ(windows.Find("wide")->State("wide").bounds,
            (Rect{(1024 - wideWidth) / 2, (768 - frameHeight) / 2, wideWidth, frameHeight}))
      << "another size is centred";
}

// The script shows welcome twice through a label and a GoTo. Between the rounds it changes TITLE
// and sets VORNLOGO. The probe records the form caption and the Title label each time.
TEST_F(WizardTest, TextsStartFromTheDesignEveryTimeAndTheCaptionNamesTheWizardOnce) {
  h.machine.windows.user.steps = {Click("Next"), Click("Next")};
  std::vector<std::string> seen;
  // The probe reads the caption (the form's own text) and the Title label, joined with " | ".
  h.AddProbe("Comment", [&](Command&) {
    const auto* page = h.machine.windows.Find("welcome");
    seen.push_back(*page->State("welcome").text + " | " + *page->State("Title").text);
  });
  constexpr const char* kEquals = "0";
  // On the first pass ROUND is empty, so the If block runs: it changes TITLE, sets VORNLOGO and
  // ROUND, and jumps back. On the second pass ROUND is TRUE, so the If block is skipped and the
  // run continues past End.
  RunScript({SetVar("ROUND", ""), SetVar("TITLE", "First"), {"Label", {"again"}}, Page("welcome"), {"Comment", {}},
       {"If", {"ROUND", kEquals, "", "FALSE"}}, SetVar("TITLE", "Second"), SetVar("VORNLOGO", "TRUE"),
       SetVar("ROUND", "TRUE"), {"GoTo Label", {"again"}}, {"End", {}}});
  // Both rounds start from the designed '$TITLE$' texts. The second caption lacks the wizard
  // suffix; that round runs with VORNLOGO set.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "First Setup - Kestrix Wizard | Welcome to First",
                      "Second Setup | Welcome to Second",
                  }));
}

// A control with Tag 5 ends the page like a button. WIZARD then takes the control's name in upper
// case.
TEST_F(WizardTest, ACustomRoleEndsThePageWithTheControlsName) {
  WritePage("choice", PageFile("choice", 400, 300,
                               "  object RepairLink: TLabel\n"
                               "    Left = 10\n    Top = 40\n    Width = 100\n    Height = 20\n"
                               "    Caption = 'Repair'\n    Tag = 5\n"
                               "  end\n"));
  // One click on the label is the only step. A label that did not end the page would leave the
  // wizard waiting with no steps left.
  h.machine.windows.user.steps = {Click("RepairLink")};
  RunScript({Page("choice")});
  EXPECT_EQ(h.Value("WIZARD"), "REPAIRLINK");
}

// Target's Hint ties it to TARGETDIR. Browse (Tag 4) splits the target into the deepest existing
// folder (C:\Program Files\) and the rest (Corvane\TX880\). It then appends the rest under the
// folder the user picks.
TEST_F(WizardTest, BrowsingMovesTheMissingPartOfTheTargetUnderTheChosenFolder) {
  WritePage("folder", PageFile("folder", 400, 300,
                               "  object Target: TEdit\n"
                               "    Left = 10\n    Top = 40\n    Width = 300\n    Height = 21\n"
                               "    Hint = '$TARGETDIR$'\n    Tag = 2\n"
                               "  end\n"
                               "  object Browse: TButton\n"
                               "    Left = 320\n    Top = 40\n    Width = 75\n    Height = 25\n"
                               "    Caption = 'Browse...'\n    Tag = 4\n"
                               "  end\n"
                               "  object PickData: TButton\n"
                               "    Left = 320\n    Top = 70\n    Width = 75\n    Height = 25\n"
                               "    Caption = 'Data...'\n    Tag = 6\n"
                               "  end\n"));
  // This folder and the page exist only in the fixture's machine. Each case copies the page text
  // and recreates the folder in its own fresh run.
  h.machine.files.CreateFolders(R"(C:\Program Files\)");
  struct Case {
    std::optional<std::string> chosen;
    std::string target;
  } cases[] = {
      {R"(D:\Apps)", R"(D:\Apps\Corvane\TX880\)"},
      {R"(C:\Program Files)", R"(C:\Program Files\Corvane\TX880\)"},
      {std::nullopt, R"(C:\Program Files\Corvane\TX880\)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.value_or("cancelled"));
    WizardRun fresh;
    fresh.WritePage("folder", h.machine.files.ReadText(h.state.supportDir + "folder.dfm"));
    fresh.h.machine.files.CreateFolders(R"(C:\Program Files\)");
    auto& user = fresh.h.machine.windows.user;
    // Folder choices are consumed in order: the first by Browse, the second by PickData.
    // std::nullopt plays a cancelled folder dialog, which leaves TARGETDIR as it was.
    user.folderChoices = {c.chosen, std::string(R"(E:\Data)")};
    user.steps = {Click("Browse"), Click("PickData"), Click("Next")};
    fresh.RunScript({SetVar("TARGETDIR", R"(C:\Program Files\Corvane\TX880\)"), Page("folder")});
    EXPECT_EQ(fresh.h.Value("TARGETDIR"), c.target);
    // PickData (Tag 6) stores its choice in a variable named after the control, with a trailing
    // backslash added: "E:\Data" becomes "E:\Data\".
    EXPECT_EQ(fresh.h.Value("PICKDATA"), R"(E:\Data\)");
    // Only a folder that was actually chosen is written back into the edit.
    if (c.chosen) {
      EXPECT_EQ(fresh.h.machine.windows.Find("folder")->State("Target").text, c.target);
    }
  }
}

// Only C:\Apps exists in each case. Browse to D:\Tools keeps everything after the split point.
TEST_F(WizardTest, ATargetOnAMissingDriveSplitsAtTheDriveWhenThePageIsShown) {
  // The deepest existing folder is looked for each time the page comes up; a drive that is not
  // there (or one typed into the middle of a path) is where the search ends.
  WritePage("folder", PageFile("folder", 400, 300,
                               "  object Target: TEdit\n"
                               "    Left = 10\n    Top = 40\n    Width = 300\n    Height = 21\n"
                               "    Hint = '$TARGETDIR$'\n    Tag = 2\n"
                               "  end\n"
                               "  object Browse: TButton\n"
                               "    Left = 320\n    Top = 40\n    Width = 75\n    Height = 25\n"
                               "    Caption = 'Browse...'\n    Tag = 4\n"
                               "  end\n"));
  struct Case {
    std::string target;
    std::string result;
  } cases[] = {
      {R"(Q:\Apps\TX880\)", R"(D:\Tools\Apps\TX880\)"},
      {R"(C:\Apps\TX880\C:\Program Files\TX880\)", R"(D:\Tools\Program Files\TX880\)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    WizardRun fresh;
    fresh.WritePage("folder", h.machine.files.ReadText(h.state.supportDir + "folder.dfm"));
    fresh.h.machine.files.CreateFolders(R"(C:\Apps\)");
    auto& user = fresh.h.machine.windows.user;
    user.folderChoices = {std::string(R"(D:\Tools)")};
    user.steps = {Click("Browse"), Click("Next")};
    fresh.RunScript({SetVar("TARGETDIR", c.target), Page("folder")});
    EXPECT_EQ(fresh.h.Value("WIZARD"), "NEXT");
    EXPECT_EQ(fresh.h.Value("TARGETDIR"), c.result);
  }
}

// Folder names its variable bare, Owner names one in $…$ that is unset, Company has only a Tag,
// and Notes is a memo with variables in its lines.
TEST_F(WizardTest, AnEditShowsItsVariableOrItsRoleAndWhatTheUserTypesGoesBack) {
  WritePage("names", PageFile("names", 400, 300,
                              "  object Folder: TEdit\n"
                              "    Left = 10\n    Top = 40\n    Width = 300\n    Height = 21\n"
                              "    Hint = 'TARGETDIR'\n    Tag = 2\n"
                              "  end\n"
                              "  object Owner: TEdit\n"
                              "    Left = 10\n    Top = 70\n    Width = 300\n    Height = 21\n"
                              "    Hint = '$OWNERNAME$'\n    Tag = 3\n    Text = 'design'\n"
                              "  end\n"
                              "  object Company: TEdit\n"
                              "    Left = 10\n    Top = 100\n    Width = 300\n    Height = 21\n"
                              "    Tag = 4\n"
                              "  end\n"
                              "  object Notes: TMemo\n"
                              "    Left = 10\n    Top = 130\n    Width = 300\n    Height = 60\n"
                              "    Lines.Strings = (\n      'For $USERCOMPANY$$NEWLINE$only'\n      'end')\n"
                              "  end\n"));
  std::vector<std::string> shown;
  h.machine.windows.user.steps = {[&](SimDialogWindow& w) {
    for (const char* edit : {"Folder", "Owner", "Company", "Notes"}) shown.push_back(*w.Read(edit).text);
    w.UserType("Folder", R"(D:\Tools\)");
    w.UserType("Owner", "Ada");
    w.UserClick("Next");
  }};
  // TARGETDIR is given with doubled backslashes, and the edit shows it with single ones.
  RunScript({SetVar("TARGETDIR", R"(C:\\Program Files\\Corvane\)"), SetVar("USERCOMPANY", "Corvane"),
             Page("names")});
  // The unset OWNERNAME leaves Owner with its designed Text "design". Company's Tag 4 makes it
  // show USERCOMPANY. In the memo, $NEWLINE$ and the line breaks both become CRLF.
  EXPECT_EQ(shown, (std::vector<std::string>{R"(C:\Program Files\Corvane\)", "design", "Corvane",
                                             "For Corvane\r\nonly\r\nend"}));
  EXPECT_EQ(h.Value("TARGETDIR"), R"(D:\Tools\)");
  // Typing into Owner creates OWNERNAME even though it did not exist before the page.
  EXPECT_EQ(h.Value("OWNERNAME"), "Ada") << "the first change creates the variable";
}

// The rules file next to the page sets Next's Enabled from the check box. The check box's Hint
// ties it to ACCEPT, which both sets its starting state and receives the final choice.
TEST_F(WizardTest, RulesEnableNextOnceTheLicenceIsAcceptedAndTheChoiceGoesBack) {
  const std::string licence = PageFile("licence", 400, 300,
                                       "  object Accept: TRzCheckBox\n"
                                       "    Left = 10\n    Top = 200\n    Width = 300\n    Height = 17\n"
                                       "    Caption = 'I accept'\n    Hint = 'ACCEPT'\n"
                                       "  end\n");
  const std::string rules =
      "IF (Accept.Checked = True)  THEN  Next.Enabled := True;\r\n"
      "IF (Accept.Checked = False)  THEN  Next.Enabled := False;\r\n"
      "not a rule\r\n";
  struct Case {
    const char* what;
    std::string accepted;  // ACCEPT before the page
    std::vector<bool> nextEnabled;  // as the user sees Next before each step
    std::string after;
  } cases[] = {
      {"unchecked: the user checks, unchecks and checks", "FALSE", {false, true, false, true}, "TRUE"},
      {"checked from the start", "TRUE", {true}, "TRUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WizardRun fresh;
    fresh.WritePage("licence", licence, rules);
    std::vector<bool> seen;
    auto look = [&seen](SimDialogWindow& w) { seen.push_back(*w.Read("Next").enabled); };
    auto& steps = fresh.h.machine.windows.user.steps;
    // With n expected states, the user clicks Accept n−1 times and then Next. Each step first
    // records whether Next is enabled. For example, {false,true,false,true} means three Accept
    // clicks starting from FALSE, ending checked.
    for (std::size_t i = 1; i < c.nextEnabled.size(); ++i)
      steps.push_back([look](SimDialogWindow& w) { look(w); w.UserClick("Accept"); });
    steps.push_back([look](SimDialogWindow& w) { look(w); w.UserClick("Next"); });
    // The log path is set so that the ignored-rule message ends up in a file the test can read.
    fresh.h.log.SetPath(R"(C:\setup.log)");
    fresh.RunScript({SetVar("ACCEPT", c.accepted), Page("licence")});
    EXPECT_EQ(seen, c.nextEnabled);
    EXPECT_EQ(fresh.h.Value("ACCEPT"), c.after);
    EXPECT_EQ(fresh.h.Value("WIZARD"), "NEXT");
    std::string log = fresh.h.machine.files.ReadText(R"(C:\setup.log)");
    // The log is written as UTF-16. For ASCII text, dropping the NUL bytes leaves plain text to
    // search.
    std::erase(log, '\0');  // UTF-16 of ASCII text
    EXPECT_NE(log.find("Rule of licence.dfm ignored: not a rule"), std::string::npos);
  }
}

// A modeless progress page: a Tag-1 text and bar, a Tag-100 bar on its own variable, a label
// that shows a variable.
std::string ProgressPage() {
  // Status and Bar carry Tag 1 and follow the script's progress. Own (Tag 100) follows STEP
  // through its Hint and is drawn with Max 500. Phase expands $PHASE$.
  return PageFile("progress", 400, 300,
                  "  object Status: TStaticText\n"
                  "    Left = 10\n    Top = 40\n    Width = 300\n    Height = 17\n    Tag = 1\n"
                  "  end\n"
                  "  object Bar: TProgressBar\n"
                  "    Left = 10\n    Top = 60\n    Width = 300\n    Height = 17\n    Tag = 1\n"
                  "  end\n"
                  "  object Own: TProgressBar\n"
                  "    Left = 10\n    Top = 80\n    Width = 300\n    Height = 17\n    Tag = 100\n"
                  "    Hint = 'STEP'\n    Max = 500\n"
                  "  end\n"
                  "  object Phase: TLabel\n"
                  "    Left = 10\n    Top = 100\n    Width = 300\n    Height = 17\n    Caption = 'Phase $PHASE$'\n"
                  "  end\n");
}

// Comment probes take a snapshot at five points: after showing, after setting variables, after a
// large report, after a worker's report on a timer tick, and after an impossible value.
TEST_F(WizardTest, TheProgressPageFollowsTheScriptAndTheWorkersReports) {
  WritePage("progress", ProgressPage());
  struct Seen {
    std::string status;
    int position, maximum, own, ownMaximum;
    std::string phase;
  };
  std::vector<Seen> seen;
  // Each snapshot copies the text, position and maximum of both bars, plus the Phase label, from
  // the page's window record.
  auto look = [&] {
    const sim::SimWindowRecord& page = *h.machine.windows.Find("progress");
    seen.push_back({*page.State("Status").text, *page.State("Bar").position, *page.State("Bar").maximum,
                    *page.State("Own").position, *page.State("Own").maximum, *page.State("Phase").text});
  };
  h.AddProbe("Comment", [&](Command& c) {
    // The Comment command's argument chooses what the probe does at that point of the script.
    const std::string what = c.Raw(1);
    if (what == "look") {
      look();
    } else if (what == "large") {
      // The maximum of 5,000,000,000 does not fit the bar, so values are shown in units of 1024:
      // 5,000,000,000/1024 gives 4,882,812, and 2,500,000,000/1024 gives 2,441,406.
      ReportProgress(h.context.store, {"Downloading", 0, 5'000'000'000, 2'500'000'000});
      h.context.Progress().Refresh({std::string(kProgressFromVariables)}, true);
      look();
    } else if (what == "worker") {
      // A worker's report reaches the page on the next tick of a page's timer while the
      // interpreter waits.
      ReportProgress(h.context.store, {"Installing", 0, 100, 75});
      // With the pool marked busy, the page's timer pulls the stored report. Advancing the clock
      // one second and pumping lets that tick run before the flag is cleared.
      pool.SetBackgroundBusy(true);
      h.machine.loop.AdvanceClock(std::chrono::milliseconds(1000));
      h.machine.loop.PumpPending();
      pool.SetBackgroundBusy(false);
      look();
    } else if (what == "bad") {
      // The position 1<<40 exceeds the maximum of 100, and the bar is expected to show 100 of 100.
      h.context.Progress().Refresh({"Odd", 0, 100, 1LL << 40}, false);
      look();
    }
  });
  // "progress" is set in lower case and still moves Bar to 40. STEP "x" is not a number, and the
  // Tag-100 bar then shows 100.
  RunScript({SetVar("STEP", "30"), SetVar("PHASE", "one"), Page("progress", "FALSE"), {"Comment", {"look"}},
             SetVar("PROGRESSTEXT", "Copying"), SetVar("progress", "40"), {"Comment", {"look"}},
             SetVar("PHASE", "two"), SetVar("STEP", "x"), {"Comment", {"large"}}, {"Comment", {"worker"}},
             {"Comment", {"bad"}}});
  // Exactly five snapshots are expected, one per Comment with a known argument.
  ASSERT_EQ(seen.size(), 5u);
  auto expect = [](const Seen& s, const std::string& status, int position, int maximum, int own,
                   const std::string& phase, int ownMaximum = 100) {
    EXPECT_EQ(s.status, status);
    EXPECT_EQ(s.position, position);
    EXPECT_EQ(s.maximum, maximum);
    EXPECT_EQ(s.own, own);
    EXPECT_EQ(s.ownMaximum, ownMaximum) << "a refreshed Tag-100 bar counts to 100";
    EXPECT_EQ(s.phase, phase);
  };
  {
    SCOPED_TRACE("shown: prepare leaves a Tag-100 bar as drawn");
    // The first snapshot still has Own's designed maximum of 500. After any refresh it counts to
    // 100.
    expect(seen[0], "", 0, 100, 0, "Phase one", 500);
  }
  {
    SCOPED_TRACE("set variable refreshes at once, whatever the case of its name");
    expect(seen[1], "Copying", 40, 100, 30, "Phase one");
  }
  {
    SCOPED_TRACE("large maxima in units of 1024; a Tag-100 bar on a text shows 100");
    expect(seen[2], "Downloading", 2'441'406, 4'882'812, 100, "Phase two");
  }
  {
    SCOPED_TRACE("timer refresh while busy");
    expect(seen[3], "Installing", 75, 100, 100, "Phase two");
  }
  {
    SCOPED_TRACE("a value the bar cannot take puts it at its maximum");
    expect(seen[4], "Odd", 100, 100, 100, "Phase two");
  }
  // No cancel happened, so the cancel flag variable stays FALSE.
  EXPECT_EQ(h.Value("VORN_thCancelled"), "FALSE");
}

// Reports progress, then works until it is asked to stop.
class StoppableWork final : public workers::Worker {
 public:
  // The meanwhile function is posted to the UI loop from the worker thread. It plays whatever the
  // user does while the worker runs.
  StoppableWork(platform::UiLoop& loop, TVariableManager& store, std::function<void()> meanwhile)
      : Worker(loop), store_(store), meanwhile_(std::move(meanwhile)) {}
  // Stopping and joining in the destructor keeps the thread from outliving store_ and meanwhile_,
  // which it uses.
  ~StoppableWork() override {
    RequestStop();
    Join();
  }

 private:
  // The worker reports progress, posts meanwhile_ to the UI loop, then polls every millisecond
  // until asked to stop. It ends only through a stop request.
  void Work() override {
    ReportProgress(store_, {"Working", 0, 100, 10});
    Loop().Post(meanwhile_);
    while (!StopRequested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The worker holds the store by reference, so the store must outlive the worker.
  TVariableManager& store_;
  std::function<void()> meanwhile_;
};

// The user's Cancel click arrives through the worker's posted function while Background().Wait is
// waiting. Answering Yes must stop the worker, and the script must see ABORT.
TEST_F(WizardTest, ACancelConfirmedOnTheProgressPageStopsTheWorkerAndTheScriptSeesIt) {
  WritePage("progress", ProgressPage());
  h.machine.windows.user.messageBoxAnswers = {Answer::Yes};
  bool stopped = false;
  h.AddProbe("Comment", [&](Command&) {
    StoppableWork work(h.machine.loop, h.context.store,
                       [&] { h.machine.windows.Live("progress")->UserClick("Cancel"); });
    // stopOnCancel makes the wait ask the worker to stop once the cancel is confirmed.
    h.context.Background().Wait(work, {.stopOnCancel = true});
    // This reads the stop flag before `work` is destroyed. The destructor also requests a stop, so
    // a later read would always be true.
    stopped = work.StopRequested();
  });
  RunScript({Page("progress", "FALSE"), {"Comment", {}}, SetVar("AFTER", "$ABORT$ $WIZARD$")});
  EXPECT_TRUE(stopped);
  // The modeless page reports NOTMODAL, and ABORT is TRUE.
  EXPECT_EQ(h.Value("AFTER"), "TRUE NOTMODAL") << "a modeless page stays; the script sees the cancel";
  EXPECT_EQ(h.machine.windows.Find("progress")->State("Cancel").enabled, false);
  // The busy flag is cleared once the wait ends.
  EXPECT_FALSE(pool.BackgroundBusy());
}

// A search held up in one folder: the user cancels meanwhile, the search ends there and the
// script gets what it found before, and sees the cancel.
TEST_F(WizardTest, ACancelDuringAFileSearchEndsItWithWhatItFound) {
  WritePage("progress", ProgressPage());
  auto& files = h.machine.files;
  for (const char* file : {R"(C:\d\a.txt)", R"(C:\d\s\x.txt)", R"(C:\d\u\w.txt)", R"(C:\d\v\y.txt)"})
    files.WriteText(file, "x");
  h.machine.windows.user.messageBoxAnswers = {Answer::Yes};
  // The gate blocks the search thread until the UI loop opens it.
  sim::SimGate listed(h.machine.loop);
  files.beforeListing = [&](const std::string& folder) {
    if (folder != R"(C:\d\u\)") return;
    // Both posts run in order on the UI loop. The Cancel click (answered Yes) comes first, and the
    // waiting loop asks the search to stop before the gate opens, so the search ends at u.
    h.machine.loop.Post([&] { h.machine.windows.Live("progress")->UserClick("Cancel"); });
    h.machine.loop.Post([&] { listed.Open(); });  // after the waiting loop asked the search to stop
    listed.Wait();
  };
  RunScript({Page("progress", "FALSE"), {"Find All Files", {R"(C:\d\*.txt)", "TRUE", "TRUE", "FOUND"}},
             SetVar("AFTER", "$ABORT$")});
  // The hook captures locals of this test and is cleared before they go away.
  files.beforeListing = nullptr;
  // FOUND holds only what was collected before the search reached u.
  EXPECT_EQ(h.Value("FOUND"), R"(C:\d\s\x.txt|C:\d\s)");
  EXPECT_EQ(h.Value("AFTER"), "TRUE");
  EXPECT_FALSE(pool.BackgroundBusy());
}

// A label inside a label cannot exist as a window. RunScript loads every page before running the
// script, so the Error is thrown before the first page is shown.
TEST_F(WizardTest, APageNoWindowCouldShowIsRefusedWhenItLoads) {
  WritePage("broken", PageFile("broken", 400, 300,
                               "  object Outer: TLabel\n"
                               "    object Inner: TLabel\n"
                               "    end\n"
                               "  end\n"));
  try {
    RunScript({Page("welcome"), Page("broken")});
    ADD_FAILURE() << "loaded";
  } catch (const Error& error) {
    // The message names both controls and their types.
    EXPECT_EQ(std::string(error.what()), "Outer (TLabel) cannot hold Inner (TLabel)");
  }
  EXPECT_TRUE(h.machine.windows.windows.empty()) << "the script did not start";
}

TEST_F(WizardTest, NextWaitsUntilTheLicenceIsScrolledToItsEnd) {
  // The memo has the given number of numbered lines plus "The end", with a vertical scroll bar.
  auto licencePage = [](int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "      'Line " + std::to_string(i) + "'\n";
    return PageFile("terms", 400, 300,
                    "  object Licence: TMemo\n"
                    "    Left = 10\n    Top = 40\n    Width = 300\n    Height = 130\n"
                    "    ScrollBars = ssVertical\n    Tag = 0\n"
                    "    Lines.Strings = (\n" + text + "      'The end')\n"
                    "  end\n");
  };
  // Both rules test the memo's MaxLength. The cases show Next being enabled only once the text has
  // been scrolled to its end, or fits without scrolling.
  const std::string rules =
      "IF (Licence.MaxLength = 2147483647)  THEN  Next.Enabled := True;\r\n"
      "IF (Licence.MaxLength <> 2147483647)  THEN  Next.Enabled := False;\r\n";
  struct Case {
    const char* what;
    int lines;
    std::vector<int> scrolls;        // first lines the user scrolls to, one step each
    std::vector<bool> nextEnabled;   // Next as the user sees it before each step
  } cases[] = {
      {"a long text read to its end", 60, {20, 55}, {false, false, true}},
      {"a text that fits counts as read at once", 5, {}, {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WizardRun fresh;
    fresh.WritePage("terms", licencePage(c.lines), rules);
    std::vector<bool> seen;
    auto& steps = fresh.h.machine.windows.user.steps;
    for (int line : c.scrolls)
      steps.push_back([&seen, line](SimDialogWindow& w) {
        seen.push_back(*w.Read("Next").enabled);
        w.UserScroll("Licence", line);
      });
    steps.push_back([&seen](SimDialogWindow& w) {
      seen.push_back(*w.Read("Next").enabled);
      w.UserClick("Next");
    });
    fresh.RunScript({Page("terms")});
    EXPECT_EQ(seen, c.nextEnabled);
    EXPECT_EQ(fresh.h.Value("WIZARD"), "NEXT");
  }
}

// PROGRESSMODE MARQUEE makes Bar indeterminate. Ten PROGRESS sets give ten refreshes, and clearing
// the mode then setting 30 returns it to an ordinary bar.
TEST_F(WizardTest, AnIndeterminateBarMovesOnItsOwnOrStepsWhereTheSystemHasNoMarquee) {
  struct Case {
    const char* system;
    sim::OsProfile profile;
    std::vector<std::string> marquee;  // the bar after each refresh: "on"/"off" and its position
  } cases[] = {
      {"XP", sim::OsProfile::WindowsXp(), {"on 0", "off 30"}},
      // One step on every tenth refresh.
      {"98", sim::OsProfile::Windows98(), {"off 1", "off 30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    WizardRun fresh(c.profile);
    fresh.WritePage("progress", ProgressPage());
    std::vector<std::string> seen;
    fresh.h.AddProbe("Comment", [&](Command&) {
      const auto& bar = fresh.h.machine.windows.Find("progress")->State("Bar");
      seen.push_back(std::string(*bar.marquee ? "on " : "off ") + std::to_string(*bar.position));
    });
    std::vector<ScriptCommand> script = {Page("progress", "FALSE"), SetVar("PROGRESSMODE", "MARQUEE")};
    // Each set of PROGRESS is one refresh of the page.
    for (int i = 0; i < 10; ++i) script.push_back(SetVar("PROGRESS", std::to_string(i)));
    script.insert(script.end(), {{"Comment", {}}, SetVar("PROGRESSMODE", ""), SetVar("PROGRESS", "30"), {"Comment", {}}});
    fresh.RunScript(script);
    EXPECT_EQ(seen, c.marquee);
  }
}

// Each control's Hint names its variable. The page shows the values set by the script, and the
// user's choices are written back when Next is pressed.
TEST_F(WizardTest, ListsCombosAndTrackBarsShowTheirVariablesAndWriteTheUsersChoiceBack) {
  WritePage("choices", PageFile("choices", 400, 300,
                                "  object Kinds: TListBox\n"
                                "    Left = 10\n    Top = 40\n    Width = 100\n    Height = 60\n"
                                "    Hint = 'KIND'\n"
                                "    Items.Strings = (\n      'Audio'\n      '$EMPTY$'\n      '$TITLE$ MIDI')\n"
                                "  end\n"
                                "  object Parts: TCheckListBox\n"
                                "    Left = 120\n    Top = 40\n    Width = 100\n    Height = 60\n"
                                "    Hint = '$PARTS$'\n"
                                "    Items.Strings = (\n      'Driver'\n      'Panel'\n      'Docs')\n"
                                "  end\n"
                                "  object Rate: TComboBox\n"
                                "    Left = 230\n    Top = 40\n    Width = 100\n    Height = 21\n"
                                "    Hint = 'RATE'\n    Style = csDropDownList\n"
                                "    Items.Strings = (\n      '44100'\n      '48000')\n"
                                "  end\n"
                                "  object Label2: TComboBox\n"
                                "    Left = 230\n    Top = 70\n    Width = 100\n    Height = 21\n"
                                "    Hint = 'NAME'\n"
                                "  end\n"
                                "  object Size: TTrackBar\n"
                                "    Left = 10\n    Top = 110\n    Width = 200\n    Height = 30\n"
                                "    Hint = 'BUFFER'\n    Max = 8\n"
                                "  end\n"
                                "  object Notes: TMemo\n"
                                "    Left = 10\n    Top = 150\n    Width = 200\n    Height = 40\n"
                                "    Hint = 'NOTES'\n"
                                "  end\n"
                                "  object Echo: TEdit\n"
                                "    Left = 220\n    Top = 150\n    Width = 100\n    Height = 21\n"
                                "    Hint = 'NAME'\n    Tag = 100\n"
                                "  end\n"));
  std::map<std::string, std::string> shown;
  h.machine.windows.user.steps = {[&](SimDialogWindow& w) {
    auto items = [&](const char* name) {
      std::string text;
      const ui::ControlState state = w.Read(name);
      for (const std::string& item : *state.items) text += item + "|";
      return text;
    };
    // The item "$EMPTY$" expands to nothing and is dropped. KIND "tx880 midi" matches "TX880 MIDI"
    // regardless of case, which selects index 1.
    shown["kinds"] = items("Kinds") + std::to_string(*w.Read("Kinds").selectedIndex);
    std::string checks;
    const ui::ControlState parts = w.Read("Parts");
    // PARTS "Driver$NEWLINE$panel" checks Driver and Panel regardless of case, which gives "xx-".
    for (bool check : *parts.itemChecks) checks += check ? "x" : "-";
    shown["parts"] = checks;
    shown["rate"] = *w.Read("Rate").text;
    shown["name"] = *w.Read("Label2").text;
    shown["size"] = std::to_string(*w.Read("Size").position);
    shown["notes"] = *w.Read("Notes").text;
    w.UserSelect("Kinds", 0);
    w.UserCheckItem("Parts", 2, true);
    w.UserSelect("Rate", 1);
    w.UserType("Label2", "Studio");
    w.UserSetPosition("Size", 6);
    w.UserType("Notes", "one\r\ntwo");
    // Echo is read after the user types into Label2. Tag 100 makes it follow NAME as soon as the
    // typing changes it.
    shown["echo"] = *w.Read("Echo").text;
    w.UserClick("Next");
  }};
  RunScript({SetVar("EMPTY", ""), SetVar("TITLE", "TX880"), SetVar("KIND", "tx880 midi"), SetVar("PARTS", "Driver$NEWLINE$panel"),
             SetVar("RATE", "44100"), SetVar("NAME", "Desk"), SetVar("BUFFER", "3"),
             SetVar("NOTES", "a$NEWLINE$b"), Page("choices")});
  EXPECT_EQ(shown, (std::map<std::string, std::string>{
                       {"kinds", "Audio|TX880 MIDI|1"},  // the item that expanded to nothing is gone
                       {"parts", "xx-"},
                       {"rate", "44100"},
                       {"name", "Desk"},
                       {"size", "3"},
                       {"notes", "a\r\nb"},
                       {"echo", "Studio"},  // a Tag-100 edit follows its variable
                   }));
  // A list box writes its selection followed by $NEWLINE$.
  EXPECT_EQ(h.Value("KIND"), "Audio$NEWLINE$");
  // A check list writes every checked item with the designed case, each followed by $NEWLINE$.
  EXPECT_EQ(h.Value("PARTS"), "Driver$NEWLINE$Panel$NEWLINE$Docs$NEWLINE$");
  EXPECT_EQ(h.Value("RATE"), "48000");
  EXPECT_EQ(h.Value("NAME"), "Studio");
  EXPECT_EQ(h.Value("BUFFER"), "6");
  // A memo's CRLF goes back into the variable as $NEWLINE$.
  EXPECT_EQ(h.Value("NOTES"), "one$NEWLINE$two");
}

// Features and Tree (both Tag 1) list the components. Texts tagged 2 to 6 show the selected
// component's description, its own size, the size needed, free space and space left.
TEST_F(WizardTest, TheFeatureListTreeAndInformationTextsShowTheComponentTable) {
  auto text = [](const char* name, int tag, int top) {
    return std::string("  object ") + name + ": TStaticText\n    Left = 220\n    Top = " + std::to_string(top) +
           "\n    Width = 170\n    Height = 17\n    Tag = " + std::to_string(tag) + "\n  end\n";
  };
  WritePage("select", PageFile("select", 400, 300,
                                 "  object Features: TCheckListBox\n"
                                 "    Left = 10\n    Top = 40\n    Width = 100\n    Height = 80\n    Tag = 1\n"
                                 "  end\n"
                                 "  object Tree: TTreeView\n"
                                 "    Left = 110\n    Top = 40\n    Width = 100\n    Height = 80\n    Tag = 1\n"
                                 "  end\n" +
                                     text("About", 2, 40) + text("Own", 3, 60) + text("Needed", 4, 80) +
                                     text("Free", 5, 100) + text("Left", 6, 120)));
  // The components are defined at the Comment that runs before the page. Secret is hidden and
  // appears in neither list.
  h.AddProbe("Comment", [&](Command&) {
    ComponentTable& table = h.context.session.components;
    table.Define("Driver", true, "The ASIO driver");
    table.Define("Driver\\Panel", true, "Its settings$NEWLINE$panel");
    table.Define("Docs", false, "Manuals");
    table.Define("Secret", true, "");
    table.SetVisible("Secret", false);
    table.SetSize("Driver", 2'000'000);
    table.SetSize("Driver\\Panel", 300'000);
    table.SetSize("Docs", 3'000);
  });
  std::vector<std::string> seen;
  auto look = [&seen](SimDialogWindow& w) {
    std::string line;
    const ui::ControlState list = w.Read("Features"), tree = w.Read("Tree");
    // Each item is written as [x] or [ ] followed by its name, then the tree nodes, then the five
    // information texts.
    for (std::size_t i = 0; i < list.items->size(); ++i) line += (*list.itemChecks)[i] ? "[x]" : "[ ]", line += (*list.items)[i] + " ";
    line += "| ";
    for (const std::string& node : *tree.items) line += node + " ";
    for (const char* info : {"About", "Own", "Needed", "Free", "Left"}) line += "| " + *w.Read(info).text + " ";
    seen.push_back(line);
  };
  // First the user checks Docs. Then the user selects tree node 1, Driver\Panel, whose description
  // and size replace Driver's.
  h.machine.windows.user.steps = {[&](SimDialogWindow& w) {
    look(w);
    w.UserCheckItem("Features", 1, true);
    w.UserSelect("Tree", 1);
    look(w);
    w.UserClick("Next");
  }};
  RunScript({{"Comment", {}}, Page("select")});
  // Driver alone: 2,000,000/1024 gives 1,953 KB. Driver and Panel need 2,300,000/1024, which gives
  // 2,246 KB. Adding Docs gives 2,303,000/1024, which is 2,249 KB. Panel's 300,000 bytes is under
  // 1 MB, so it stays in bytes. Left is 12,288 MB minus what is needed, rounded down to 12,285 MB.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      // Drive C: of the simulated machine has 12 GB free.
                      "[x]Driver [ ]Docs | Driver Driver\\Panel Docs | The ASIO driver | 1,953 KB | 2,246 KB | 12,288 MB "
                      "| 12,285 MB ",
                      "[x]Driver [x]Docs | Driver Driver\\Panel Docs | Its settings\r\npanel | 300,000 bytes | 2,249 KB | "
                      "12,288 MB | 12,285 MB ",
                  }));
  // Checking Docs in the list also selects it in the component table.
  EXPECT_TRUE(h.context.session.components.IsSelected("Docs"));
}

// Below 1,048,576 bytes the size is given in bytes, below 1,073,741,824 in KB, and above that in
// MB. Digits are grouped and values truncated: 1,073,741,823 bytes is 1,048,575.99 KB and is shown
// as 1,048,575 KB. A negative size stays in bytes.
TEST(SizeTextTest, UnitsByMagnitudeWithGroupedDigits) {
  EngineMessages messages;
  struct Case {
    std::int64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},          {1'048'575, "1,048,575 bytes"},     {1'048'576, "1,024 KB"},
      {1'073'741'823, "1,048,575 KB"}, {1'073'741'824, "1,024 MB"}, {-5'000, "-5,000 bytes"},
  };
  for (const Case& c : cases) EXPECT_EQ(SizeText(c.bytes, messages), c.text) << c.bytes;
}

// Each edit a container of its own, as serial number pages group them: the next one is the
// next stop of the form's tab order, whatever holds it.
TEST_F(WizardTest, AFullEditPassesTheFocusOnInTabOrder) {
  // The holder builds a group box containing one edit of at most 5 characters. Its Hint is PART
  // followed by what comes after "Part" in the edit's name, so "Part1" gives PART1.
  auto holder = [](const std::string& object, int tabOrder, const std::string& edit, int editOrder) {
    return "  object " + object + "\n    Left = 10\n    Top = 40\n    Width = 300\n    Height = 60\n" +
           "    TabOrder = " + std::to_string(tabOrder) + "\n" + "    object " + edit +
           ": TEdit\n      Left = 10\n      Top = 20\n      Width = 60\n      Height = 21\n" +
           "      Hint = 'PART" + edit.substr(4) + "'\n      MaxLength = 5\n      TabOrder = " +
           std::to_string(editOrder) + "\n    end\n  end\n";
  };
  // The form's order: the buttons (0, in the file's order), then First's box (3) holding Part1,
  // then Second's (4) holding Part2; the file lists Second first.
  WritePage("serial",
            PageFile("serial", 400, 300,
                     holder("Second: TGroupBox", 4, "Part2", 1) + holder("First: TGroupBox", 3, "Part1", 0)));
  std::vector<std::string> focus;
  // Focus is recorded four times: at start, after 4 characters, after 5, and after filling the
  // last edit.
  h.machine.windows.user.steps = {[&](SimDialogWindow& w) {
    const auto& record = *h.machine.windows.Find("serial");
    focus.push_back(record.focused);
    w.UserType("Part1", "1234");
    focus.push_back(record.focused);
    w.UserType("Part1", "12345");
    focus.push_back(record.focused);
    w.UserType("Part2", "67890");  // the last one: nothing comes after it
    focus.push_back(record.focused);
    w.UserClick("Next");
  }};
  RunScript({Page("serial")});
  // At start, Back has the focus. Four characters keep it in Part1. Five fill Part1 and move the
  // focus on to Part2, which is next by its box's tab order even though the file lists it first.
  // Part2 is the last edit, so it keeps the focus.
  EXPECT_EQ(focus, (std::vector<std::string>{"Back", "Part1", "Part2", "Part2"}));
  EXPECT_EQ(h.Value("PART1"), "12345");
}

TEST_F(WizardTest, APageWithoutItsRulesFileIsNotLoaded) {
  // The page stays, but the rules file beside it is removed.
  h.machine.files.RemoveFile(h.state.supportDir + "license.dfm.zevf");
  // Preloading the page without its rules fails with Error before the script runs.
  EXPECT_THROW(RunScript({Page("welcome"), Page("license")}), Error);
  // At most one window may exist, and none may belong to the page that lacks rules.
  EXPECT_TRUE(h.machine.windows.windows.size() <= 1u) << "nothing of the page without rules was built";
}

}  // namespace
}  // namespace zev::ui
