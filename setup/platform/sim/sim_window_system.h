#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/platform/sim/sim_tray_icon.h"
#include "setup/platform/ui_loop.h"
#include "setup/platform/window_system.h"
#include "setup/ui/form_plan.h"

namespace zev::sim {

class SimDialogWindow;

struct MessageBoxRecord {
  std::string caption;
  std::string text;
  // The owner the box stood over: 0 when none was given or the given one no longer existed.
  platform::WindowHandle owner = 0;
  platform::MessageIcon icon = platform::MessageIcon::None;
  platform::MessageButtons buttons = platform::MessageButtons::Ok;
  int defaultButton = 1;
  platform::Answer answer = platform::Answer::None;
};

struct PopupMenuRecord {
  platform::WindowHandle owner = 0;
  std::vector<platform::MenuItem> items;
  platform::Point at;
  std::optional<std::size_t> chosen;
};

// What became of one window; kept after the window is gone.
struct SimWindowRecord {
  platform::WindowHandle handle = 0;
  ui::FormPlan plan;
  std::vector<ui::ControlState> states;  // one per control of the plan
  std::vector<int> firstLines;           // per control: the first line a memo shows
  bool modal = false;
  bool destroyed = false;
  int repaints = 0;
  // The control with the focus: the first Tab stop when the window is shown, then where the
  // program or Tab moves it; kept while the window is shown again. Empty for none.
  std::string focused;

  const std::string& Name() const { return plan.Form().name; }
  // Error when the form has no such component.
  const ui::ControlState& State(std::string_view component) const;
  bool Visible() const { return !destroyed && states.front().visible.value_or(false); }
};

// The person in front of the simulated screen, scripted by tests.
struct SimUser {
  // Answers to the coming message boxes, first first. Without one the user presses Return, the
  // box's default button.
  std::deque<platform::Answer> messageBoxAnswers;
  // What the user picks in the coming folder choosers; nothing cancels. Without one the user
  // cancels.
  std::deque<std::optional<std::string>> folderChoices;
  // What the user does, one step each time a window waits for input (WaitUntil) with nothing
  // else to handle. Without a step the wait is an Error: the test forgot to say what the user
  // does.
  std::deque<std::function<void(SimDialogWindow&)>> steps;
  // What the user does in each coming modal window, first first. Without an action the user
  // closes the window.
  std::deque<std::function<void(SimDialogWindow&)>> modalActions;
  // The items the user picks in the coming popup menus, by caption; nothing dismisses the menu.
  // Without one the user dismisses it.
  std::deque<std::optional<std::string>> menuChoices;
  // What the user does while a window waits and none is on screen (the setup sits in the
  // tray), one each time; without one the wait is an Error.
  std::deque<std::function<void(SimTrayIcon&)>> trayActions;
};

// A screen without a display: windows keep their controls' state and a record of what happened
// to them; message boxes and modal windows are answered by the SimUser. Outlives its windows.
class SimWindowSystem final : public platform::WindowSystem {
 public:
  // Windows wait on the loop, which must outlive them.
  explicit SimWindowSystem(platform::UiLoop& loop) : loop_(loop) {}

  // A framed window's border on each side and its caption above the client area.
  static constexpr int kFrameWidth = 3;
  static constexpr int kCaptionHeight = 22;

  platform::Size screen{1024, 768};
  SimUser user;
  // Every window ever created, oldest first.
  std::deque<SimWindowRecord> windows;
  std::vector<MessageBoxRecord> messageBoxes;
  // What happened, in order: "create X", "show X", "modal X", "end X 2", "hide X", "repaint X",
  // "destroy X" (X a form's name), "message box <caption>".
  std::vector<std::string> events;

  platform::Size ScreenSize() override { return screen; }
  std::unique_ptr<platform::DialogWindow> Create(const ui::FormModel& form,
                                                 platform::DialogEvents events = {}) override;
  platform::Answer ShowMessageBox(platform::WindowHandle owner, const std::string& caption,
                                  const std::string& text, platform::MessageIcon icon,
                                  platform::MessageButtons buttons,
                                  int defaultButton = 1) override;
  std::optional<std::string> BrowseForFolder(platform::WindowHandle owner, const std::string& title) override;
  std::unique_ptr<platform::TrayIcon> CreateTrayIcon(platform::TrayEvents events) override;
  // Error when the user is to pick an item the menu does not show.
  std::optional<std::size_t> ShowPopupMenu(platform::WindowHandle owner, const std::vector<platform::MenuItem>& items,
                                           platform::Point at) override;

  // Every tray icon ever created, oldest first, and the popup menus shown.
  std::deque<SimTrayRecord> trayIcons;
  std::vector<PopupMenuRecord> popupMenus;
  // The newest tray icon that exists, for acting as the user; nothing when there is none.
  SimTrayIcon* LiveTray();

  // The newest window made from a form of that name, gone or not; nothing when there is none.
  const SimWindowRecord* Find(std::string_view name) const;
  // The window of that name that exists now, for acting as the user; nothing when there is none.
  SimDialogWindow* Live(std::string_view name);
  // The visible window shown last; nothing when none is visible.
  SimDialogWindow* Foreground();
  // The folder choosers shown, by owner, and their titles.
  std::vector<platform::WindowHandle> folderChoosers;
  std::vector<std::string> folderChooserTitles;

 private:
  friend class SimDialogWindow;

  platform::UiLoop& loop_;
  platform::WindowHandle nextHandle_ = 0x1000;
  std::vector<SimDialogWindow*> live_;
  std::vector<SimDialogWindow*> shownOrder_;  // last shown last
};

class SimDialogWindow final : public platform::DialogWindow {
 public:
  friend class SimWindowSystem;

  SimDialogWindow(SimWindowSystem& system, SimWindowRecord& record, platform::DialogEvents events);
  ~SimDialogWindow() override;

  const std::string& Name() const override { return record_.Name(); }
  platform::WindowHandle Handle() const override { return record_.handle; }
  void Apply(std::string_view component, const ui::ControlState& change) override;
  ui::ControlState Read(std::string_view component) const override;
  // Lines of 13 pixels, no wrapping; a bar when the memo's scroll bars include a vertical one.
  ui::VerticalScroll VerticalScrollOf(std::string_view component) const override;
  void Show() override;
  int ShowModal() override;
  void EndModal(int result) override;
  void Hide() override;
  // Pumps what is due on the loop; when nothing is, the user takes the next step on the
  // foreground window.
  void WaitUntil(const std::function<bool()>& done) override;
  void Focus(std::string_view component) override;
  void Repaint() override;
  void Restore() override;
  bool Minimised() const { return minimised_; }

  // The user presses the title bar's close button.
  void UserClose();
  // The user presses the title bar's minimise button.
  void UserMinimise();
  // The user asks for the menu of a tree's node (its item's place); Error when the tree is
  // hidden or disabled.
  void UserOpenNodeMenu(std::string_view component, int item);
  // The user clicks a control; Error when it is hidden or disabled.
  void UserClick(std::string_view component);
  // The user types over an edit's or memo's text, selects an item (-1: none) of a list, combo,
  // tree or page control, checks an item of a check list, moves a track bar; each tells the
  // change handler. Error when the control is hidden, disabled or of another kind. Typing
  // focuses the control first; typing into a one-line edit leaves the caret after the text and
  // tells the key-up handler last.
  void UserType(std::string_view component, const std::string& text);
  void UserSelect(std::string_view component, int index);
  void UserCheckItem(std::string_view component, int index, bool checked);
  void UserSetPosition(std::string_view component, int position);
  // The user moves an edit's caret or selects part of its text with the keys (kept within the
  // text); tells the key-up handler.
  void UserMoveCaret(std::string_view component, ui::TextSelection selection);
  // The user scrolls a memo so that the line shows first (kept within the text), with the bar
  // or the wheel; tells the scroll handler.
  void UserScroll(std::string_view component, int firstLine);
  // Return presses the default button, Escape the cancel button (or asks to close when there is
  // none), Alt+F4 asks to close.
  void UserPressReturn();
  void UserPressEscape();
  void UserPressAltF4() { UserClose(); }
  // Tab (Shift+Tab backwards) moves the focus to the next control of the form's tab sequence
  // that is shown and enabled with all its parents, round from the end to the start.
  void UserPressTab(bool backwards = false);

 private:
  void SetVisible(bool visible);
  // The Tab stops the user can reach now, in tab order.
  std::vector<std::size_t> ReachableStops() const;
  // Shows the page control's sheet of that place and hides the others; Error when it has none.
  void ShowPage(std::size_t pageControl, int page);
  // The control the user acts on; Error when it is not there for the user.
  std::size_t Reachable(std::string_view component, const char* action) const;
  void Changed(std::size_t index, const ui::ControlState& change);
  // The visible, enabled button marked as the default (or cancel) one; nothing when none is.
  std::optional<std::size_t> MarkedButton(bool cancel) const;

  SimWindowSystem& system_;
  SimWindowRecord& record_;  // a deque element: stays put
  platform::DialogEvents events_;
  std::optional<int> modalResult_;
  bool minimised_ = false;
};

}  // namespace zev::sim
