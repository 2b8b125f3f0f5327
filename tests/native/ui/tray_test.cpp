// The tray icon, its balloons and the setup hidden in it, on the simulated screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "wizard_run.h"

namespace zev::ui {
namespace {

using platform::Balloon;
using platform::BalloonIcon;
using sim::SimTrayIcon;
using zev::testing::SetVar;
using namespace ui::testing;

// WizardRun supplies the harness h and the page pool; Events() is the simulated window system's
// log, read in the order things happened.
class TrayTest : public ::testing::Test, public WizardRun {
 protected:
  const std::vector<std::string>& Events() const { return h.machine.windows.events; }
  // The place of the first event equal to the text; Events().size() when there is none.
  std::size_t At(const std::string& event) const {
    // std::find gives end() when the event is absent, so the difference is then the size; in
    // EXPECT_LT(At(a), At(b)) a missing first event therefore always fails, since no position is
    // below the size.
    return static_cast<std::size_t>(std::find(Events().begin(), Events().end(), event) - Events().begin());
  }
};

// A MessageBalloon command whose title is the TITLE variable; the icon and seconds stay text, as a
// script would write them.
ScriptCommand BalloonCommand(const std::string& icon, const std::string& seconds) {
  return {"MessageBalloon", {"$TITLE$", "Drivers are ready", icon, seconds}};
}

// A "System Tray" command whose four flags are written TRUE or FALSE in the order minimise, show,
// restore, remove.
ScriptCommand Tray(bool minimise, bool show, bool restore, bool remove) {
  auto text = [](bool value) { return std::string(value ? "TRUE" : "FALSE"); };
  return {"System Tray", {text(minimise), text(show), text(restore), text(remove)}};
}

// The timeout is held between 10 and 30 seconds: 5 becomes 10000 ms, 45 becomes 30000 ms, while 20
// and 10 stay; icons 0 to 3 give Information, Warning, Error and None.
TEST_F(TrayTest, BalloonsStayTenToThirtySecondsWithTheirIconAndTheTitleAsHint) {
  RunScript({SetVar("TITLE", "TX880"), BalloonCommand("0", "5"), BalloonCommand("1", "45"),
             BalloonCommand("2", "20"), BalloonCommand("3", "10")});
  // All four balloons share one tray icon.
  ASSERT_EQ(h.machine.windows.trayIcons.size(), 1u);
  const sim::SimTrayRecord& tray = h.machine.windows.trayIcons[0];
  EXPECT_EQ(tray.hint, "TX880");
  struct Seen {
    BalloonIcon icon;
    int timeoutMs;
  };
  const std::vector<Seen> expected = {{BalloonIcon::Information, 10000},
                                      {BalloonIcon::Warning, 30000},
                                      {BalloonIcon::Error, 20000},
                                      {BalloonIcon::None, 10000}};
  ASSERT_EQ(tray.balloons.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tray.balloons[i].title, "TX880");
    EXPECT_EQ(tray.balloons[i].text, "Drivers are ready");
    EXPECT_EQ(tray.balloons[i].icon, expected[i].icon);
    EXPECT_EQ(tray.balloons[i].timeoutMs, expected[i].timeoutMs);
    EXPECT_FALSE(tray.balloons[i].fallback);
  }
  // The run's end takes the icon away before the pages.
  EXPECT_TRUE(tray.destroyed);
  // The icon is hidden before it is destroyed.
  EXPECT_LT(At("tray hide"), At("tray destroy"));
}

// A plain test, because each case needs its own WizardRun built from that case's system profile.
TEST(TrayBalloonTest, SystemsBeforeWindows2000AndMeUseTheFallbackBalloon) {
  struct Case {
    sim::OsProfile profile;
    bool fallback;
  } cases[] = {{sim::profiles::Windows98(), true}, {sim::profiles::Windows2000(), false}};
  for (Case& c : cases) {
    WizardRun run(c.profile);
    run.RunScript({BalloonCommand("0", "12")});
    ASSERT_EQ(run.h.machine.windows.trayIcons.size(), 1u);
    ASSERT_EQ(run.h.machine.windows.trayIcons[0].balloons.size(), 1u);
    EXPECT_EQ(run.h.machine.windows.trayIcons[0].balloons[0].fallback, c.fallback);
  }
}

TEST_F(TrayTest, SilentlyNeitherBalloonNorIconIsMade) {
  // SILENT is set before the commands, so both the balloon and the icon to show are dropped, and
  // no runtime error box stands in for them.
  RunScript({SetVar("SILENT", "TRUE"), BalloonCommand("0", "12"), Tray(false, true, false, false)});
  EXPECT_TRUE(h.machine.windows.trayIcons.empty());
  EXPECT_FALSE(h.RuntimeErrorShown());
}

TEST_F(TrayTest, MinimisedToTheTrayAPageDisplayedMeanwhileWaitsForTheUsersClick) {
  // trayActions are what the simulated user does to the live tray icon, steps what it does on a
  // shown page: here one click on the icon, then Next on the license page.
  h.machine.windows.user.trayActions = {[](SimTrayIcon& tray) { tray.UserClick(); }};
  h.machine.windows.user.steps = {Click("Next")};
  // welcome is modeless, so the script goes on to minimise the setup into the tray; the modal
  // license page then only appears once the click brings the setup back.
  RunScript({SetVar("TITLE", "TX880"), Page("welcome", "FALSE"), Tray(true, false, false, false),
             SetVar("HIDDEN", "$WINDOWHANDLE$"), Page("license"), SetVar("AFTER", "$WIZARD$")});
  // WIZARD holds NEXT only if the license page was shown and its Next clicked.
  EXPECT_EQ(h.Value("AFTER"), "NEXT");
  ASSERT_EQ(h.machine.windows.trayIcons.size(), 1u);
  EXPECT_EQ(h.machine.windows.trayIcons[0].hint, "TX880");
  // The modeless page went into the tray; the modal one came up only with the click.
  EXPECT_LT(At("tray show TX880"), At("hide welcome"));
  EXPECT_LT(At("hide welcome"), At("tray click"));
  EXPECT_LT(At("tray click"), At("show license"));
  // After the click the pool no longer counts as minimised to the tray.
  EXPECT_FALSE(pool.MinimisedToTray());
}

TEST_F(TrayTest, APageHiddenWhileInTheTrayStaysHiddenWhenTheSetupComesBack) {
  // A probe turns the script's "Click Tray" command into a user click on the live icon at that
  // point of the script.
  h.AddProbe("Click Tray", [this](Command&) { h.machine.windows.LiveTray()->UserClick(); });
  // license is modeless and opened while the setup is in the tray, then hidden by "Hide Dialog"
  // before the click.
  RunScript({SetVar("TITLE", "TX880"), Page("welcome", "FALSE"), Tray(true, false, false, false),
             Page("license", "FALSE"), {"Hide Dialog", {}}, {"Click Tray", {}}});
  EXPECT_NE(At("tray click"), Events().size());
  // A position equal to the size means "show license" never happened.
  EXPECT_EQ(At("show license"), Events().size());
  EXPECT_FALSE(pool.MinimisedToTray());
}

TEST_F(TrayTest, RemovingTheIconBringsTheScriptsPageBack) {
  // The last flag removes the icon while welcome is in the tray, so the icon is hidden and the
  // page restored.
  RunScript({SetVar("TITLE", "TX880"), Page("welcome", "FALSE"), Tray(true, false, false, false),
             SetVar("INTRAY", "$WINDOWHANDLE$"), Tray(false, false, false, true)});
  const sim::SimTrayRecord& tray = h.machine.windows.trayIcons.at(0);
  EXPECT_LT(At("tray hide"), At("restore welcome"));
  EXPECT_LT(At("hide welcome"), At("restore welcome"));
  EXPECT_TRUE(tray.destroyed);
  EXPECT_FALSE(pool.MinimisedToTray());
}

TEST_F(TrayTest, WithTheIconShowingMinimisingHidesThePageAndClosingBringsItBack) {
  // The user minimises welcome while the icon shows, which hides the page; the double click on the
  // icon brings it back, and Next then ends the page.
  h.machine.windows.user.steps = {[](SimDialogWindow& w) { w.UserMinimise(); }, Click("Next")};
  h.machine.windows.user.trayActions = {[](SimTrayIcon& tray) { tray.UserDoubleClick(); }};
  RunScript({SetVar("TITLE", "TX880"), Tray(false, true, false, false), Page("welcome")});
  EXPECT_LT(At("minimise welcome"), At("tray double click"));
  EXPECT_LT(At("hide welcome"), At("tray double click"));
  EXPECT_LT(At("tray double click"), At("restore welcome"));
}

TEST_F(TrayTest, ARefusedCloseRestoresFromTheTrayWhileTheIconShows) {
  // The close is refused, and with the icon showing the page is restored from the tray; Next then
  // ends it without any error box.
  h.machine.windows.user.steps = {[](SimDialogWindow& w) { w.UserClose(); }, Click("Next")};
  RunScript({SetVar("TITLE", "TX880"), Tray(false, true, false, false), Page("welcome")});
  EXPECT_NE(At("restore welcome"), Events().size());
  EXPECT_FALSE(h.RuntimeErrorShown());
}

TEST_F(TrayTest, AMessageBoxStandsOverTheScriptsPage) {
  // MessageBox takes a title, the text, two numbers passed as given, and the variable that
  // receives the answer; the simulated box answers YES.
  RunScript({Page("welcome", "FALSE"), {"MessageBox", {"Setup", "Ready?", "1", "4", "ANSWER"}}});
  ASSERT_EQ(h.machine.windows.messageBoxes.size(), 1u);
  // The box's owner is the modeless page's window handle, which is what keeps it over the page.
  EXPECT_EQ(h.machine.windows.messageBoxes[0].owner, h.machine.windows.Find("welcome")->handle);
  EXPECT_EQ(h.Value("ANSWER"), "YES");
}

}  // namespace
}  // namespace zev::ui
