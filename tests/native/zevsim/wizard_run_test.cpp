// zevsim's runs of a small package: the pages shown with the answers given, the message boxes
// and their answers, what the script sees of the simulated Windows and of its command line, and
// runs the answers cannot carry to their end.
#include <gtest/gtest.h>

#include "test_package.h"

namespace zevsim {
namespace {

using namespace zevsim::testing;
using Lines = std::vector<std::string>;

// The sample's pages in a wizard loop; only Next on the last page installs (exit 0), a wizard
// left otherwise ends with 2.
std::vector<ScriptCommand> ThreePages() {
  // WIZARD holds how the loop was left; the cases show that both "next" and "install" on the last
  // page count as NEXT.
  return {SetVar("TITLE", "TX880"), {"Wizard Loop", {}}, Page("welcome"), Page("folder"), Page("ready"), End(),
          IfEquals("WIZARD", "NEXT"), ExitWith(0), End(), ExitWith(2)};
}

// Each call writes a fresh package, so the cases share nothing.
RunReport RunThreePages(const char* answers) {
  TestPackage package;
  package.Write(ThreePages());
  return package.Run({"--os", "xp-sp2", "--answers", answers});
}

// Each box line is this prefix plus the answer, with " (default)" added when no answer was given
// for the box.
constexpr const char* kCancelBox = "\"TX880 - Kestrix Wizard\": \"Are you sure you want to cancel?\" [yes/no] -> ";

// A page's line is its title followed by the answers it took, joined by ", ". A No on the cancel
// box keeps the page, so the answer after it joins the same line.
TEST(ZevsimWizard, ThePagesShowWithTheAnswersGivenOnThem) {
  struct Case {
    const char* answers;
    Lines pages;
    Lines boxes;
    int exitCode;
  } cases[] = {
      {"next,next,install", {"Welcome: next", "Folder: next", "Ready: install"}, {}, 0},
      {"next,next,next", {"Welcome: next", "Folder: next", "Ready: next"}, {}, 0},
      {"next,back,next,next,install",
       {"Welcome: next", "Folder: back", "Welcome: next", "Folder: next", "Ready: install"}, {}, 0},
      {"next,cancel,box:yes", {"Welcome: next", "Folder: cancel"}, {std::string(kCancelBox) + "yes"}, 2},
      // The question answered No keeps the page: the answers after it are the same page's.
      {"cancel,box:no,next,next,install", {"Welcome: cancel, next", "Folder: next", "Ready: install"},
       {std::string(kCancelBox) + "no"}, 0},
      // No answer given for the box: its default button, No.
      {"cancel,next,next,install", {"Welcome: cancel, next", "Folder: next", "Ready: install"},
       {std::string(kCancelBox) + "no (default)"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    const RunReport report = RunThreePages(c.answers);
    EXPECT_EQ(report.pages, c.pages);
    EXPECT_EQ(report.messageBoxes, c.boxes);
    // Every case here runs to its end: nothing stopped and every answer used.
    EXPECT_EQ(report.stopped, "");
    EXPECT_EQ(report.unusedAnswers, Lines{});
    EXPECT_EQ(report.exitCode, c.exitCode);
  }
}

// When an answer cannot be used, the run stops with kStoppedExitCode and a reason naming the page
// or box and the answer. The page it stopped on is listed bare when no answer was tried on it.
TEST(ZevsimWizard, AnswersThatCannotGoOnStopTheRunSayingWhy) {
  struct Case {
    const char* answers;
    const char* stopped;
    Lines pages;
  } cases[] = {
      {"next", "page \"Folder\" waits for an answer and none is left (1 given)", {"Welcome: next", "Folder"}},
      {"next,box:yes", "answer 2 \"box:yes\" is for a message box, but page \"Folder\" waits for an answer",
       {"Welcome: next", "Folder"}},
      {"finish", "page \"Welcome\", answer \"finish\": no button reads \"finish\" (buttons: \"Next >\", \"Cancel\")",
       {"Welcome: finish"}},
      {"check:Licence", "page \"Welcome\", answer \"check:Licence\": the page has no control \"Licence\" that the user can use",
       {"Welcome: check:Licence"}},
      {"cancel,box:ok", "message box \"Are you sure you want to cancel?\": \"box:ok\" is none of its buttons",
       {"Welcome: cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    const RunReport report = RunThreePages(c.answers);
    EXPECT_EQ(report.stopped, c.stopped);
    EXPECT_EQ(report.pages, c.pages);
    EXPECT_EQ(report.exitCode, kStoppedExitCode);
  }
}

// Each cancel brings up a box answered by default No. A page answer comes between boxes, so the
// repeat limit is never reached and the wizard finishes.
TEST(ZevsimWizard, ABoxAnsweredByDefaultAgainAfterEachPageAnswerIsNoLoop) {
  std::string answers;
  // The loop runs kMaxDefaultRepeats + 1 times, because i goes from 0 up to the limit inclusive.
  for (int i = 0; i <= kMaxDefaultRepeats; ++i) answers += "cancel,";
  const RunReport report = RunThreePages((answers + "next,next,install").c_str());
  EXPECT_EQ(report.stopped, "");
  EXPECT_EQ(report.messageBoxes,
            Lines(static_cast<std::size_t>(kMaxDefaultRepeats + 1), std::string(kCancelBox) + "no (default)"));
  EXPECT_EQ(report.exitCode, 0);
}

// A licence page whose Next the rules enable only while the box is checked.
const Files kLicencePage = {
    {"licence.dfm",
     "object Licence: TForm\n  Caption = 'Licence'\n  ClientHeight = 300\n  ClientWidth = 400\n"
     "  object Accept: TRzCheckBox\n    Left = 10\n    Top = 200\n    Width = 300\n    Height = 17\n"
     "    Caption = 'I accept'\n    Hint = 'ACCEPT'\n  end\n"
     "  object Next: TButton\n    Left = 230\n    Top = 260\n    Width = 75\n    Height = 25\n"
     "    Caption = '&Next >'\n    Default = True\n    Tag = 1\n  end\nend\n"},
    {"licence.dfm.zevf",
     "IF (Accept.Checked = True)  THEN  Next.Enabled := True;\r\n"
     "IF (Accept.Checked = False)  THEN  Next.Enabled := False;\r\n"},
};

// The script exits 4 when ACCEPT is TRUE after the page and 5 otherwise. A second "check" keeps
// the box checked, and "click" on the unchecked box checks it. An "uncheck" as the last change
// leaves Next disabled, so "next" cannot be pressed.
TEST(ZevsimWizard, AnswersActOnThePagesControls) {
  struct Case {
    const char* answers;
    int exitCode;  // 4: accepted
    const char* stopped;
  } cases[] = {
      {"check:Accept,next", 4, ""},
      {"check:Accept,check:Accept,next", 4, ""},
      {"click:Accept,next", 4, ""},
      {"check:Accept,uncheck:Accept,check:Accept,next", 4, ""},
      {"next", kStoppedExitCode, "page \"Licence\", answer \"next\": no button of that role (Tag 1) can be pressed"},
      {"check:Accept,uncheck:Accept,next", kStoppedExitCode,
       "page \"Licence\", answer \"next\": no button of that role (Tag 1) can be pressed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    TestPackage package;
    package.Write({SetVar("ACCEPT", "FALSE"), Page("licence"), IfEquals("ACCEPT", "TRUE"), ExitWith(4), End(), ExitWith(5)},
                  kLicencePage);
    const RunReport report = package.Run({"--os", "xp-sp2", "--answers", c.answers});
    EXPECT_EQ(report.stopped, c.stopped);
    EXPECT_EQ(report.exitCode, c.exitCode);
  }
}

// The script exits 8 when TARGETDIR equals the case's folder after the page, and 9 otherwise. A
// chooser cancelled by default leaves TARGETDIR as it was set, and a folder: answer given while
// the page waits stops the run.
TEST(ZevsimWizard, TheFolderPageTakesTypedTextAndTheChoosersFolder) {
  struct Case {
    const char* answers;
    const char* target;  // TARGETDIR after the page
    const char* page;    // the page's line
    const char* stopped;
  } cases[] = {
      {"type:TargetEdit=D:\\Audio\\TX880\\,next", "D:\\Audio\\TX880\\",
       "Folder: type:TargetEdit=D:\\Audio\\TX880\\, next", ""},
      // The part of the target that does not exist yet goes below the chosen folder.
      {"click:BrowseButton,folder:D:\\Audio\\,next", "D:\\Audio\\Program Files\\TX880\\",
       "Folder: click:BrowseButton, folder:D:\\Audio\\, next", ""},
      {"click:BrowseButton,next", "C:\\Program Files\\TX880\\",
       "Folder: click:BrowseButton, folder: cancelled (default), next", ""},
      {"folder:D:\\Audio\\", "C:\\Program Files\\TX880\\", "Folder",
       "answer 1 \"folder:D:\\Audio\\\" is for a folder chooser, but page \"Folder\" waits for an answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    TestPackage package;
    package.Write({SetVar("TARGETDIR", "C:\\Program Files\\TX880\\"), {"Wizard Loop", {}}, Page("folder"), End(),
                   IfEquals("TARGETDIR", c.target), ExitWith(8), End(), ExitWith(9)});
    const RunReport report = package.Run({"--os", "xp-sp2", "--answers", c.answers});
    EXPECT_EQ(report.pages, Lines{c.page});
    EXPECT_EQ(report.stopped, c.stopped);
    // An empty reason makes *c.stopped false, so only a stopped run expects kStoppedExitCode.
    EXPECT_EQ(report.exitCode, *c.stopped ? kStoppedExitCode : 8);
  }
}

// The script ends after one page, so the second "next" and "box:yes" are left over and listed, and
// the exit code stays 0.
TEST(ZevsimWizard, AnswersLeftOverAreReported) {
  TestPackage package;
  package.Write({Page("welcome")});
  const RunReport report = package.Run({"--os", "xp-sp2", "--answers", "next,next,box:yes"});
  EXPECT_EQ(report.pages, Lines{"Welcome: next"});
  EXPECT_EQ(report.unusedAnswers, (Lines{"next", "box:yes"}));
  EXPECT_EQ(report.exitCode, 0);
}

// Label, plug-in, GoTo: each pass shows the box again, and with no answers given each box is
// answered by default. After kMaxDefaultRepeats + 1 boxes in a row with no page answer between
// them, the run stops and asks for a box: answer.
TEST(ZevsimWizard, ABoxThatComesBackAnsweredByDefaultStopsTheRun) {
  // A plug-in whose library is not among the support files: a box each time round the loop.
  zev::ScriptHeader header = zev::testing::TestHeader({"Missing Plug-in"});
  TestPackage package;
  package.Write({{"Label", {"again"}}, {"Missing Plug-in", {"", "Missing.dll"}}, {"GoTo Label", {"again"}}}, {}, header);
  const RunReport report = package.Run({"--os", "xp-sp2"});
  ASSERT_EQ(report.messageBoxes.size(), static_cast<std::size_t>(kMaxDefaultRepeats + 1));
  EXPECT_TRUE(report.stopped.ends_with(std::to_string(kMaxDefaultRepeats + 1) +
                                       " times in a row, answered by default; give its answer (box:BUTTON)"))
      << report.stopped;
  EXPECT_EQ(report.exitCode, kStoppedExitCode);
}

// These codes come from the setup itself, so stopped stays empty. 314 follows a GoTo to a missing
// label, and 15 a setup.res that does not unpack.
TEST(ZevsimWizard, TheSetupsOwnExitCodesPassThrough) {
  struct Case {
    const char* what;
    std::vector<ScriptCommand> script;
    bool damagedResources;
    int exitCode;
  } cases[] = {
      {"the script's own", {ExitWith(42)}, false, 42},
      {"a label the compile pass does not find", {{"GoTo Label", {"nowhere"}}}, false, 314},
      {"a resource archive that does not unpack", {ExitWith(0)}, true, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPackage package;
    package.Write(c.script);
    // Overwriting setup.res after Write leaves the folder complete but its archive unreadable.
    if (c.damagedResources) WriteHost(package.folder() / "setup.res", "no archive");
    const RunReport report = package.Run({"--os", "xp-sp2"});
    EXPECT_EQ(report.exitCode, c.exitCode);
    EXPECT_EQ(report.stopped, "");
  }
}

// The nested Ifs give 3 for ISVISTA with SP2, 1 for ISVISTA alone, 2 for SP2 alone and 0 for
// neither. So among these profiles 2000 reports service pack 2 and 7-x64 does not.
TEST(ZevsimWizard, TheScriptSeesTheSimulatedWindows) {
  struct Case {
    const char* os;
    int exitCode;  // 1: Windows 6.0 or later (setting 69), + 2: service pack 2 or later (setting 28)
  } cases[] = {{"xp-sp2", 2}, {"xp-sp2-limited", 2}, {"2003-sp1", 0}, {"2000", 2}, {"vista", 3}, {"7-x64", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.os);
    TestPackage package;
    package.Write({{"Get System Settings", {"ISVISTA", "69"}}, {"Get System Settings", {"SP2", "28"}},
                   IfEquals("ISVISTA", "TRUE"), IfEquals("SP2", "TRUE"), ExitWith(3), End(), ExitWith(1), End(),
                   IfEquals("SP2", "TRUE"), ExitWith(2), End(), ExitWith(0)});
    EXPECT_EQ(package.Run({"--os", c.os}).exitCode, c.exitCode);
  }
}

// The installed state sets the script's NEEDSUPGRADE or MAINTENANCE: "older" makes an upgrade and
// "same" a maintenance run. "legacy-v1" counts as no installed product at all.
TEST(ZevsimWizard, TheScriptSeesWhatIsInstalled) {
  struct Case {
    const char* installed;
    int exitCode;  // 21 an upgrade, 22 a maintenance run, 20 a first installation
    const char* before;  // the installer section's first line
  } cases[] = {
      {"none", 20, "product {11111111-2222-4333-8444-555555555555}: not installed -> not installed"},
      {"older", 21,
       "product {11111111-2222-4333-8444-555555555555}: installed (package {00000000-0000-4000-8000-0000000000A1}) -> "
       "installed (package {00000000-0000-4000-8000-0000000000A1})"},
      // Its silent run installs nothing (it ends with 20): the product is registered all the same.
      {"same", 22, "before the run: the package's silent installation, exit code 20"},
      {"legacy-v1", 20, "product {11111111-2222-4333-8444-555555555555}: not installed -> not installed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.installed);
    TestPackage package;
    package.Write({IfEquals("NEEDSUPGRADE", "TRUE"), ExitWith(21), End(), IfEquals("MAINTENANCE", "TRUE"), ExitWith(22),
                   End(), ExitWith(20)});
    const RunReport report = package.Run({"--os", "xp-sp2", "--installed", c.installed});
    EXPECT_EQ(report.exitCode, c.exitCode);
    ASSERT_FALSE(report.installer.empty());
    EXPECT_EQ(report.installer.front(), c.before);
  }
}

// REMOVE is TRUE only when the arguments say so, whatever other words stand around it.
// REMOVE=FALSE or no arguments leave the first branch untaken.
TEST(ZevsimWizard, TheSetupsArgumentsReachTheScript) {
  struct Case {
    const char* arguments;
    int exitCode;
  } cases[] = {{"", 0}, {"REMOVE=TRUE UNINSTALL=YES MODIFY=FALSE", 7}, {"REMOVE=FALSE", 0}, {"MODIFY=TRUE", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    TestPackage package;
    package.Write({IfEquals("REMOVE", "TRUE"), ExitWith(7), End(), ExitWith(0)});
    EXPECT_EQ(package.Run({"--os", "xp-sp2", "--args", c.arguments}).exitCode, c.exitCode);
  }
}

}  // namespace
}  // namespace zevsim
