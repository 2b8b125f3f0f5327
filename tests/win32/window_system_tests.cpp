// The real window system beyond the start-up windows: modal windows, events, refusals and
// message boxes. Needs a display.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>

#include "loop_support.h"
#include "setup/platform/error.h"
#include "setup/platform/win32/win32_dialog_window.h"
#include "setup/platform/win32/win32_ui_loop.h"
#include "setup/platform/win32/win32_window_system.h"

namespace zev::win32 {
namespace {

using platform::Answer;
using platform::MessageButtons;
using platform::MessageIcon;
using ui::Component;

// A dialog with a label, hidden until shown.
ui::FormModel Question() {
  // The form has a dialog border, a fixed 240 by 80 client area and a single label named Label1,
  // which the click and Apply tests look up by that name.
  Component form("TQuestionForm", "Question");
  form.Set("BorderStyle", ui::Identifier{"bsDialog"})
      .Set("Caption", std::string("Zev question"))
      .Set("ClientWidth", std::int64_t{240})
      .Set("ClientHeight", std::int64_t{80});
  Component label("TLabel", "Label1");
  label.SetBounds(8, 8, 200, 20).Set("Caption", std::string("Go on?"));
  form.Add(std::move(label));
  return {std::move(form)};
}

// Each test gets a fresh loop and a window system bound to it. uiThread is the test's own thread,
// which is where the loop runs and where boxes appear.
class WindowSystemTest : public ::testing::Test {
 protected:
  Win32UiLoop loop;
  Win32WindowSystem windows{loop};
  const DWORD uiThread = GetCurrentThreadId();
};

// The worker thread only posts. The posted call runs on the UI thread inside ShowModal's loop, so
// it sees the window while it is modal, and it ends the window with 6, which ShowModal then
// returns.
TEST_F(WindowSystemTest, AModalWindowEndsWithTheResultPostedFromAnotherThread) {
  auto other = windows.Create(Question());
  other->Show();
  auto window = windows.Create(Question());
  auto hwnd = reinterpret_cast<HWND>(window->Handle());
  bool visibleWhileModal = false, othersDisabled = false;
  std::thread worker([&] {
    loop.Post([&] {
      visibleWhileModal = IsWindowVisible(hwnd) != FALSE;
      othersDisabled = !IsWindowEnabled(reinterpret_cast<HWND>(other->Handle()));
      window->EndModal(6);
    });
  });
  EXPECT_EQ(window->ShowModal(), 6);
  worker.join();
  EXPECT_TRUE(visibleWhileModal);
  EXPECT_TRUE(othersDisabled) << "the other windows take no input meanwhile";
  // Once the modal loop is over, the window is hidden and the other window takes input again.
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_TRUE(IsWindowEnabled(reinterpret_cast<HWND>(other->Handle())));
}

// The close query is asked twice. The first time is for the sent WM_CLOSE, which it refuses while
// mayClose is false. The second is for the posted one, which it then allows, and a modal window
// closed that way ends with kModalCancel.
TEST_F(WindowSystemTest, ClosingFollowsTheCloseQuery) {
  bool mayClose = false;
  int asked = 0;
  auto window = windows.Create(Question(), {.closeQuery = [&] {
                                              ++asked;
                                              return mayClose;
                                            }});
  auto hwnd = reinterpret_cast<HWND>(window->Handle());
  loop.Post([&] {
    SendMessageA(hwnd, WM_CLOSE, 0, 0);  // refused: the window stays up
    mayClose = true;
    // This one is posted rather than sent, so it arrives through the modal loop after this call
    // has returned, by which time the query allows it.
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(window->ShowModal(), platform::kModalCancel);
  EXPECT_EQ(asked, 2);

  // A modeless window hides when it may close.
  window->Show();
  // mayClose is still true here, so the query lets this close through.
  SendMessageA(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  EXPECT_TRUE(IsWindow(hwnd));
}

// The handler records the component name as the form spells it and then throws. The test expects
// that exception to come out of the loop through PumpUntilThrown.
TEST_F(WindowSystemTest, AClickOnALabelReachesTheEventAndItsExceptionTheLoop) {
  std::vector<std::string> clicked;
  auto window = windows.Create(Question(), {.click = [&](const std::string& component) {
                                              clicked.push_back(component);
                                              throw Error("clicked");
                                            }});
  window->Show();
  // The name is looked up in lower case here and as Label1 elsewhere, so the test expects the
  // lookup to ignore case.
  HWND label = static_cast<Win32DialogWindow&>(*window).ControlWindow("label1");
  // The press and release are posted rather than sent, so they pass through the loop like real
  // input.
  PostMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  PostMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_TRUE(test::PumpUntilThrown(loop, "clicked"));
  EXPECT_EQ(clicked, std::vector<std::string>{"Label1"});
}

// A control class the window system lacks makes Create fail with a message naming the class and
// the component. No window of the form's class is left behind, so FindWindowA finds none.
TEST_F(WindowSystemTest, RefusesWhatItCannotShowWithAClearError) {
  ui::FormModel withGrid = Question();
  withGrid.root.Add(Component("TStringGrid", "Grid"));
  try {
    windows.Create(withGrid);
    FAIL() << "a grid was made";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "The window system has no control of class TStringGrid (Grid)");
  }
  EXPECT_FALSE(FindWindowA("TQuestionForm", nullptr));

  auto window = windows.Create(Question());
  // Apply rejects an unknown component name and also a position change on a label. EndModal
  // outside ShowModal throws. Only the text change on the label succeeds.
  EXPECT_THROW(window->Apply("Nothing", {.text = std::string("x")}), Error);
  EXPECT_THROW(window->Apply("Label1", {.position = 1}), Error);
  EXPECT_THROW(window->EndModal(1), Error) << "not shown modally";
  window->Apply("Label1", {.text = std::string("Changed")});
  EXPECT_EQ(test::WindowText(static_cast<Win32DialogWindow&>(*window).ControlWindow("Label1")), "Changed");
}

// For each button set, a posted Inspect runs inside ShowMessageBox's modal loop. It checks which
// button ids the box has and then answers with the first expected button, which must come back as
// the box's answer.
TEST_F(WindowSystemTest, MessageBoxesHaveTheButtonsAskedFor) {
  struct Case {
    MessageButtons buttons;
    std::vector<int> present;
    std::vector<int> absent;
  } cases[] = {
      {MessageButtons::Ok, {IDOK}, {IDCANCEL, IDYES}},
      {MessageButtons::YesNoCancel, {IDYES, IDNO, IDCANCEL}, {IDOK}},
      {MessageButtons::AbortRetryIgnore, {IDABORT, IDRETRY, IDIGNORE}, {IDOK, IDCANCEL}},
  };
  for (const Case& c : cases) {
    std::vector<int> found, missing;
    struct Inspect {
      const Case& c;
      std::vector<int>& found;
      std::vector<int>& missing;
      platform::UiLoop& loop;
      DWORD uiThread;
      void operator()() {
        auto seen = std::make_shared<test::MessageBoxSeen>();
        // Look at the box before answering it with its first button.
        HWND box = FindWindowA("#32770", "Zev buttons");
        // The box may not exist yet when the posted call first runs, so the call posts itself
        // again and retries on a later pass of the loop.
        if (!box) {
          loop.Post(*this);
          return;
        }
        // found and missing collect ids in the order of the case's lists, so equality with present
        // and absent means each id was checked as expected.
        for (int id : c.present) if (GetDlgItem(box, id)) found.push_back(id);
        for (int id : c.absent) if (!GetDlgItem(box, id)) missing.push_back(id);
        test::AnswerMessageBox(loop, uiThread, c.present.front(), seen);
      }
    };
    loop.Post(Inspect{c, found, missing, loop, uiThread});
    Answer answer = windows.ShowMessageBox(0, "Zev buttons", "Which?", MessageIcon::Question, c.buttons);
    EXPECT_EQ(static_cast<int>(answer), c.present.front());
    EXPECT_EQ(found, c.present);
    EXPECT_EQ(missing, c.absent);
  }
}

// The window is destroyed before the box is shown, which leaves its handle stale. The box must
// still appear and be answered, and seen must record no owner.
TEST_F(WindowSystemTest, AMessageBoxWhoseOwnerIsGoneStandsAlone) {
  auto gone = windows.Create(Question());
  platform::WindowHandle stale = gone->Handle();
  gone.reset();
  auto seen = std::make_shared<test::MessageBoxSeen>();
  // The answer is arranged before ShowMessageBox, because that call does not return until the box
  // has been answered.
  test::AnswerMessageBox(loop, uiThread, IDOK, seen);
  EXPECT_EQ(windows.ShowMessageBox(stale, "Zev stale owner", "Still shown", MessageIcon::Error,
                                   MessageButtons::Ok),
            Answer::Ok);
  ASSERT_TRUE(seen->found);
  EXPECT_EQ(seen->owner, nullptr);
}

}  // namespace
}  // namespace zev::win32
