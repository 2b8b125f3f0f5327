/*
 * Simulates dialogs, message boxes, folder choosers, tray icons and popup menus without a display.
 * Create plans the form, copies each control's starting state into a SimWindowRecord kept in the
 * system's windows deque, and hands back a SimDialogWindow bound to that record. The window's
 * methods change the record and log to the system's events. Its User* methods act as the scripted
 * SimUser: they check that the control is reachable, change its state, then call the program's
 * DialogEvents handlers. Boxes, choosers, menus and modal windows take answers from the front of
 * the SimUser queues, with a default when a queue is empty. The constructor, the destructor and
 * SetVisible keep the live_ and shownOrder_ lists in step, which Foreground, WaitUntil and
 * ShowMessageBox read.
 */
#include "setup/platform/sim/sim_window_system.h"

#include <algorithm>
#include <utility>

#include "setup/platform/error.h"
#include "setup/platform/text_util.h"

namespace zev::sim {
namespace {

using platform::Answer;
using platform::MessageButtons;

// The order of each list matters: ShowMessageBox takes its 1-based default button from it, so
// YesNoCancel with default 2 answers No.
std::vector<Answer> ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return {Answer::Ok};
    case MessageButtons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case MessageButtons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case MessageButtons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case MessageButtons::YesNo: return {Answer::Yes, Answer::No};
    case MessageButtons::RetryCancel: return {Answer::Retry, Answer::Cancel};
  }
  // Reached only for a value outside the enumerators, since every listed case returns.
  throw Error("Unknown message box buttons " + std::to_string(static_cast<unsigned>(buttons)));
}

// Example: a framed form with a 300x200 client area is 306 wide (3 on each side) and 228 high (3 +
// 3 + the 22 caption).
platform::Size OuterSize(const ui::FormPlan& plan, platform::Size client) {
  if (plan.borderStyle == ui::BorderStyle::None) return client;
  return {client.width + 2 * SimWindowSystem::kFrameWidth,
          client.height + 2 * SimWindowSystem::kFrameWidth + SimWindowSystem::kCaptionHeight};
}

}  // namespace

const ui::ControlState& SimWindowRecord::State(std::string_view component) const {
  return states[plan.IndexOf(component)];
}

// Index 0 of the plan is the form itself, so states.front() holds the window's own bounds and
// visibility. The record goes into the deque before the window takes a reference to it; push_back
// on a deque keeps references to existing elements valid, so older windows' records stay put.
// Handles start at 0x1000 and step by 0x10, so the second window gets 0x1010.
std::unique_ptr<platform::DialogWindow> SimWindowSystem::Create(const ui::FormModel& form,
                                                                platform::DialogEvents events) {
  SimWindowRecord record;
  record.plan = ui::PlanForm(form);
  for (const ui::PlannedControl& control : record.plan.controls) record.states.push_back(control.state);
  record.firstLines.assign(record.states.size(), 0);
  if (record.plan.clientSize) {
    platform::Size outer = OuterSize(record.plan, *record.plan.clientSize);
    record.states.front().bounds->width = outer.width;
    record.states.front().bounds->height = outer.height;
  }
  // The form's visibility is stored as false first, so that Show sees the window coming up,
  // focuses its first stop and logs "show" after "create".
  bool visible = *record.states.front().visible;
  record.states.front().visible = false;
  record.handle = nextHandle_;
  nextHandle_ += 0x10;
  windows.push_back(std::move(record));
  this->events.push_back("create " + windows.back().Name());
  auto window = std::make_unique<SimDialogWindow>(*this, windows.back(), std::move(events));
  if (visible) window->Show();
  return window;
}

platform::Answer SimWindowSystem::ShowMessageBox(platform::WindowHandle owner,
                                                 const std::string& caption,
                                                 const std::string& text,
                                                 platform::MessageIcon icon,
                                                 platform::MessageButtons buttons,
                                                 int defaultButton) {
  // The default button is checked even when a scripted answer replaces it, so a bad default fails
  // every test that reaches it.
  std::vector<Answer> offered = ButtonsOf(buttons);
  if (defaultButton < 1 || defaultButton > static_cast<int>(offered.size()))
    throw Error("The message box \"" + text + "\" has no button " + std::to_string(defaultButton));
  Answer answer = offered[static_cast<std::size_t>(defaultButton - 1)];
  // A scripted answer is taken off the queue before it is checked, so an answer the box does not
  // offer still uses up its place.
  if (!user.messageBoxAnswers.empty()) {
    answer = user.messageBoxAnswers.front();
    user.messageBoxAnswers.pop_front();
    if (std::find(offered.begin(), offered.end(), answer) == offered.end())
      throw Error("The simulated user cannot answer " + std::to_string(static_cast<int>(answer)) +
                  " to the message box \"" + text + "\"");
  }
  // Destroyed windows leave live_ in the destructor, so a box owned by a closed window is recorded
  // with owner 0.
  bool ownerExists = std::any_of(live_.begin(), live_.end(),
                                 [owner](SimDialogWindow* w) { return w->Handle() == owner; });
  messageBoxes.push_back({caption, text, ownerExists ? owner : 0, icon, buttons, defaultButton, answer});
  events.push_back("message box " + caption);
  return answer;
}

// The call is recorded before the answer is read; a queued nothing and an empty queue both cancel.
std::optional<std::string> SimWindowSystem::BrowseForFolder(platform::WindowHandle owner,
                                                            const std::string& title) {
  folderChoosers.push_back(owner);
  folderChooserTitles.push_back(title);
  events.push_back("folder chooser");
  if (user.folderChoices.empty()) return std::nullopt;
  std::optional<std::string> choice = std::move(user.folderChoices.front());
  user.folderChoices.pop_front();
  return choice;
}

// The record sits in a deque, so the reference the icon keeps stays valid as more icons are
// created.
std::unique_ptr<platform::TrayIcon> SimWindowSystem::CreateTrayIcon(platform::TrayEvents handlers) {
  trayIcons.emplace_back();
  events.push_back("tray create");
  return std::make_unique<SimTrayIcon>(trayIcons.back(), events, std::move(handlers));
}

// Walks from the newest record back and returns the first one whose live pointer is set.
SimTrayIcon* SimWindowSystem::LiveTray() {
  for (auto it = trayIcons.rbegin(); it != trayIcons.rend(); ++it)
    if (it->live) return it->live;
  return nullptr;
}

// The "popup menu" event is logged before the pick is checked, but the record is appended only
// after it, so a failing pick leaves an event and no record.
std::optional<std::size_t> SimWindowSystem::ShowPopupMenu(platform::WindowHandle owner,
                                                          const std::vector<platform::MenuItem>& items,
                                                          platform::Point at) {
  PopupMenuRecord record{owner, items, at, std::nullopt};
  events.push_back("popup menu");
  if (!user.menuChoices.empty()) {
    std::optional<std::string> choice = std::move(user.menuChoices.front());
    user.menuChoices.pop_front();
    if (choice) {
      // Captions match exactly, case included; hidden items and "-" separators cannot be picked.
      // The returned place counts all items, hidden ones too.
      auto item = std::find_if(items.begin(), items.end(), [&](const platform::MenuItem& i) {
        return i.visible && i.caption != "-" && i.caption == *choice;
      });
      if (item == items.end()) throw Error("The simulated user finds no item \"" + *choice + "\" in the menu");
      record.chosen = static_cast<std::size_t>(item - items.begin());
    }
  }
  popupMenus.push_back(record);
  return record.chosen;
}

// Hidden windows stay in shownOrder_ and are skipped here; destroyed ones were removed by the
// destructor.
SimDialogWindow* SimWindowSystem::Foreground() {
  for (auto it = shownOrder_.rbegin(); it != shownOrder_.rend(); ++it)
    if ((*it)->record_.Visible()) return *it;
  return nullptr;
}


// Names match ignoring case; searching from the back gives the newest record, destroyed or not.
const SimWindowRecord* SimWindowSystem::Find(std::string_view name) const {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (EqualsIgnoreCase(it->Name(), name)) return &*it;
  return nullptr;
}

// live_ is in creation order, so with two live windows of one name the older one is found.
SimDialogWindow* SimWindowSystem::Live(std::string_view name) {
  for (SimDialogWindow* window : live_)
    if (EqualsIgnoreCase(window->Name(), name)) return window;
  return nullptr;
}

SimDialogWindow::SimDialogWindow(SimWindowSystem& system, SimWindowRecord& record,
                                 platform::DialogEvents events)
    : system_(system), record_(record), events_(std::move(events)) {
  system_.live_.push_back(this);
}

// Leaving both lists keeps Foreground, ShowMessageBox and Live from reaching a freed window; the
// record stays in windows, marked destroyed.
SimDialogWindow::~SimDialogWindow() {
  std::erase(system_.live_, this);
  std::erase(system_.shownOrder_, this);
  record_.destroyed = true;
  record_.modal = false;
  system_.events.push_back("destroy " + Name());
}

// The merge runs before the page switch and the store, so a rejected change throws before any
// sheet changes. No change handler is told: this is the program's own change.
void SimDialogWindow::Apply(std::string_view component, const ui::ControlState& change) {
  std::size_t index = record_.plan.IndexOf(component);
  const ui::PlannedControl& control = record_.plan.controls[index];
  ui::ControlState merged = ui::Merged(control.kind, record_.states[index], change, control.Describe());
  if (control.kind == ui::ControlKind::PageControl && change.selectedIndex) ShowPage(index, *change.selectedIndex);
  record_.states[index] = std::move(merged);
}

// A sheet is a control after the page control whose parent is the page control, in plan order.
// Example: sheets at 5 and 9 with page 1 show control 9 and hide control 5.
void SimDialogWindow::ShowPage(std::size_t pageControl, int page) {
  std::vector<std::size_t> sheets;
  for (std::size_t i = pageControl + 1; i < record_.plan.controls.size(); ++i)
    if (record_.plan.controls[i].parent == pageControl) sheets.push_back(i);
  if (page < 0 || page >= static_cast<int>(sheets.size()))
    throw Error(record_.plan.controls[pageControl].Describe() + " has no page " + std::to_string(page));
  // The chosen sheet shows, the others hide.
  for (std::size_t i = 0; i < sheets.size(); ++i) record_.states[sheets[i]].visible = static_cast<int>(i) == page;
}

ui::ControlState SimDialogWindow::Read(std::string_view component) const {
  return record_.State(component);
}

void SimDialogWindow::SetVisible(bool visible) {
  // Read before the store, since after it the window would always look visible already.
  const bool comingUp = visible && !record_.Visible();
  record_.states.front().visible = visible;
  // A window coming up focuses its first stop; one shown again keeps its focus.
  if (comingUp) {
    std::vector<std::size_t> stops = ReachableStops();
    record_.focused = stops.empty() ? std::string() : record_.plan.controls[stops.front()].name;
  }
  // Showing again moves the window to the end of shownOrder_, making it the foreground; hiding
  // leaves it in place.
  if (visible) {
    std::erase(system_.shownOrder_, this);
    system_.shownOrder_.push_back(this);
  }
  system_.events.push_back((visible ? "show " : "hide ") + Name());
}

void SimDialogWindow::Show() {
  if (record_.modal) throw Error(Name() + " is shown modally");
  SetVisible(true);
}

// The scripted action runs here, inside the call, as a native modal loop would; without one the
// user closes the window, which ends it with kModalCancel unless the close query refuses. Events
// come in the order show, modal, hide, end.
int SimDialogWindow::ShowModal() {
  if (record_.Visible()) throw Error(Name() + " is already shown");
  record_.modal = true;
  modalResult_.reset();
  SetVisible(true);
  system_.events.push_back("modal " + Name());
  std::function<void(SimDialogWindow&)> act = [](SimDialogWindow& w) { w.UserClose(); };
  if (!system_.user.modalActions.empty()) {
    act = std::move(system_.user.modalActions.front());
    system_.user.modalActions.pop_front();
  }
  // Run on both paths so a throwing action never leaves the record marked modal or the window
  // shown.
  auto end = [this] {
    record_.modal = false;
    SetVisible(false);
  };
  try {
    act(*this);
  } catch (...) {
    end();
    throw;
  }
  end();
  // An action that neither ended the window nor closed it is a broken script.
  if (!modalResult_) throw Error("The simulated user left " + Name() + " open");
  system_.events.push_back("end " + Name() + " " + std::to_string(*modalResult_));
  // Clearing the result lets the same window be shown modally again.
  return *std::exchange(modalResult_, std::nullopt);
}

// Only stores the result; the window hides when the action returns to ShowModal.
void SimDialogWindow::EndModal(int result) {
  if (!record_.modal) throw Error(Name() + " is not shown modally");
  if (result == 0) throw Error("A modal result of 0 does not end " + Name());
  modalResult_ = result;
}

void SimDialogWindow::Hide() {
  if (record_.modal) throw Error(Name() + " is shown modally; EndModal ends it");
  SetVisible(false);
}

// Each turn first handles one due loop item with no wait, so posted work and timers run before the
// user acts. Tray actions run only while no window is visible. The condition is checked again
// after every step.
void SimDialogWindow::WaitUntil(const std::function<bool()>& done) {
  while (!done()) {
    if (system_.loop_.PumpOne(platform::UiLoop::Milliseconds::zero())) continue;
    SimDialogWindow* window = system_.Foreground();
    if (!window && !system_.user.trayActions.empty() && system_.LiveTray()) {
      std::function<void(SimTrayIcon&)> action = std::move(system_.user.trayActions.front());
      system_.user.trayActions.pop_front();
      action(*system_.LiveTray());
      continue;
    }
    if (!window) throw Error("The program waits for the simulated user, but no window is on screen");
    if (system_.user.steps.empty())
      throw Error("The program waits for the simulated user on " + window->Name() +
                  ", who has nothing more to do");
    std::function<void(SimDialogWindow&)> step = std::move(system_.user.steps.front());
    system_.user.steps.pop_front();
    step(*window);
  }
}

void SimDialogWindow::Focus(std::string_view component) {
  // Reachable checks only the control's own enabled state; the tab stop is checked after it.
  std::size_t index = Reachable(component, "focus");
  if (!record_.plan.controls[index].tabStop)
    throw Error(record_.plan.controls[index].Describe() + " takes no focus");
  record_.focused = record_.plan.controls[index].name;
}

std::vector<std::size_t> SimDialogWindow::ReachableStops() const {
  // Walks from the control up through its parents and stops before index 0, so the form's own
  // enabled state is not consulted; a missing enabled state counts as disabled.
  auto enabled = [&](std::size_t index) {
    for (std::size_t i = index; i != 0; i = record_.plan.controls[i].parent)
      if (!record_.states[i].enabled.value_or(false)) return false;
    return true;
  };
  std::vector<std::size_t> stops;
  for (std::size_t i : record_.plan.TabSequence())
    if (record_.plan.EffectivelyVisible(i, record_.states) && enabled(i)) stops.push_back(i);
  return stops;
}

// Stops are recomputed on each press, so a control disabled since the last press is skipped.
void SimDialogWindow::UserPressTab(bool backwards) {
  if (!record_.Visible()) throw Error("The simulated user cannot press Tab in the hidden " + Name());
  std::vector<std::size_t> stops = ReachableStops();
  if (stops.empty()) return;
  if (backwards) std::reverse(stops.begin(), stops.end());
  auto at = std::find_if(stops.begin(), stops.end(),
                         [&](std::size_t i) { return EqualsIgnoreCase(record_.plan.controls[i].name, record_.focused); });
  // Wraps round: with stops 2, 5, 7 and focus on 7, Tab goes to 2. When the focus is on no stop,
  // Tab goes to the first and Shift+Tab to the last.
  auto next = at == stops.end() || std::next(at) == stops.end() ? stops.begin() : std::next(at);
  record_.focused = record_.plan.controls[*next].name;
}

void SimDialogWindow::Repaint() {
  // The count lets tests check how often the program repainted.
  ++record_.repaints;
  system_.events.push_back("repaint " + Name());
}

void SimDialogWindow::Restore() {
  minimised_ = false;
  // A modal window is left as it is, since only EndModal or closing may change its visibility.
  if (!record_.modal) SetVisible(true);
  system_.events.push_back("restore " + Name());
}

void SimDialogWindow::UserMinimise() {
  if (!record_.Visible()) throw Error("The simulated user cannot minimise the hidden " + Name());
  // Minimising keeps the window visible; only the flag and the handler record it.
  minimised_ = true;
  system_.events.push_back("minimise " + Name());
  if (events_.minimised) events_.minimised();
}

// The tree must hold the item: a missing items list counts as empty.
void SimDialogWindow::UserOpenNodeMenu(std::string_view component, int item) {
  std::size_t index = Reachable(component, "open a node menu of");
  const ui::PlannedControl& control = record_.plan.controls[index];
  const ui::ControlState& state = record_.states[index];
  if (control.kind != ui::ControlKind::TreeView || item < 0 ||
      item >= static_cast<int>(state.items.value_or(std::vector<std::string>{}).size()))
    throw Error("The simulated user finds no node " + std::to_string(item) + " in " + control.Describe());
  // The menu opens at the tree's lower right corner on the screen, as near as the record knows.
  const platform::Rect form = *record_.states.front().bounds;
  const platform::Rect tree = *state.bounds;
  // Form and tree bounds are added with no frame or caption, so a form at (100, 50) with a 200x150
  // tree at (10, 20) gives (310, 220).
  const platform::Point at{form.left + tree.left + tree.width, form.top + tree.top + tree.height};
  if (events_.nodeMenu) events_.nodeMenu(control.name, item, at);
}

void SimDialogWindow::UserClose() {
  // A close query returning false vetoes the close, leaving both the window and any modal result
  // untouched.
  if (events_.closeQuery && !events_.closeQuery()) return;
  if (record_.modal)
    modalResult_ = platform::kModalCancel;
  else
    SetVisible(false);
}

// Requires the window shown, the control and its parents visible, and the control itself enabled;
// a missing enabled state counts as disabled.
std::size_t SimDialogWindow::Reachable(std::string_view component, const char* action) const {
  std::size_t index = record_.plan.IndexOf(component);
  const ui::ControlState& state = record_.states[index];
  if (!record_.Visible() || !record_.plan.EffectivelyVisible(index, record_.states) ||
      !state.enabled.value_or(false))
    throw Error("The simulated user cannot " + std::string(action) + " " + std::string(component) +
                ": it is hidden or disabled");
  return index;
}

// The state is stored before the handler runs, so a handler that reads the control sees the new
// value.
void SimDialogWindow::Changed(std::size_t index, const ui::ControlState& change) {
  const ui::PlannedControl& control = record_.plan.controls[index];
  record_.states[index] = ui::Merged(control.kind, record_.states[index], change, control.Describe());
  if (events_.change) events_.change(control.name);
}

void SimDialogWindow::UserClick(std::string_view component) {
  std::size_t index = Reachable(component, "click");
  const ui::PlannedControl& control = record_.plan.controls[index];
  ui::ControlState& state = record_.states[index];
  // Check boxes and radio buttons change before their click is told, as native ones do.
  if (control.kind == ui::ControlKind::CheckBox) state.checked = !state.checked.value_or(false);
  if (control.kind == ui::ControlKind::RadioButton) {
    // Every radio button with the same parent is unchecked first, this one included, then this one
    // is checked; buttons in other groups keep their state.
    for (std::size_t i = 1; i < record_.plan.controls.size(); ++i)
      if (record_.plan.controls[i].kind == ui::ControlKind::RadioButton &&
          record_.plan.controls[i].parent == control.parent)
        record_.states[i].checked = false;
    state.checked = true;
  }
  if (events_.click) events_.click(control.name);
}

void SimDialogWindow::UserType(std::string_view component, const std::string& text) {
  std::size_t index = Reachable(component, "type into");
  const ui::PlannedControl& control = record_.plan.controls[index];
  if (control.kind != ui::ControlKind::Edit && control.kind != ui::ControlKind::Memo &&
      !(control.kind == ui::ControlKind::ComboBox && !control.dropDownList))
    throw Error("The simulated user cannot type into " + control.Describe());
  if (control.readOnly) throw Error("The simulated user cannot type into the read-only " + control.Describe());
  // Text beyond a positive maxLength is cut: with 5, "abcdefg" becomes "abcde".
  std::string typed = control.maxLength > 0 && text.size() > static_cast<std::size_t>(control.maxLength)
                          ? text.substr(0, static_cast<std::size_t>(control.maxLength))
                          : text;
  // Typing goes where the focus is: the user puts it there first.
  record_.focused = control.name;
  // Memos and editable combos get only the change handler; a one-line edit also gets the caret
  // after its text and a key-up after the change handler.
  if (control.kind != ui::ControlKind::Edit) {
    Changed(index, {.text = typed});
    return;
  }
  Changed(index, {.text = typed, .selection = ui::TextSelection{static_cast<int>(typed.size()), 0}});
  if (events_.keyUp) events_.keyUp(control.name);
}

void SimDialogWindow::UserMoveCaret(std::string_view component, ui::TextSelection selection) {
  std::size_t index = Reachable(component, "move the caret of");
  const ui::PlannedControl& control = record_.plan.controls[index];
  if (control.kind != ui::ControlKind::Edit) throw Error("The simulated user cannot move a caret in " + control.Describe());
  // Goes through Merged but not Changed, so only the key-up handler is told.
  record_.states[index] = ui::Merged(control.kind, record_.states[index], {.selection = selection}, control.Describe());
  if (events_.keyUp) events_.keyUp(control.name);
}

void SimDialogWindow::UserSelect(std::string_view component, int index) {
  std::size_t at = Reachable(component, "select in");
  const ui::PlannedControl& control = record_.plan.controls[at];
  ui::ControlState change{.selectedIndex = index};
  // For a combo a real index also sets the text to that item; -1 leaves the text as it is.
  if (control.kind == ui::ControlKind::ComboBox && index >= 0) {
    const auto& items = *record_.states[at].items;
    if (static_cast<std::size_t>(index) >= items.size())
      throw Error(control.Describe() + " has no item " + std::to_string(index));
    change.text = items[static_cast<std::size_t>(index)];
  }
  // The page switch comes before the change, so an index with no sheet, -1 included, throws before
  // the handler is told.
  if (control.kind == ui::ControlKind::PageControl) ShowPage(at, index);
  Changed(at, change);
}

void SimDialogWindow::UserCheckItem(std::string_view component, int index, bool checked) {
  std::size_t at = Reachable(component, "check an item of");
  // The whole list is copied, one entry changed and merged back as a full list.
  std::vector<bool> checks = record_.states[at].itemChecks.value_or(std::vector<bool>{});
  if (index < 0 || static_cast<std::size_t>(index) >= checks.size())
    throw Error(record_.plan.controls[at].Describe() + " has no item " + std::to_string(index));
  checks[static_cast<std::size_t>(index)] = checked;
  Changed(at, {.itemChecks = checks});
}

ui::VerticalScroll SimDialogWindow::VerticalScrollOf(std::string_view component) const {
  constexpr int kLineHeight = 13;
  std::size_t index = record_.plan.IndexOf(component);
  const ui::PlannedControl& control = record_.plan.controls[index];
  if (control.kind != ui::ControlKind::Memo) throw Error(control.Describe() + " is not a memo");
  const std::string& text = record_.states[index].text.value_or("");
  int lines = 1;
  // Lines are split on CRLF only: "a\r\nb\r\n" has three lines, so the maximum is 2.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  ui::VerticalScroll scroll;
  scroll.hasBar = control.scrollBars == ui::ScrollBars::Vertical || control.scrollBars == ui::ScrollBars::Both;
  scroll.maximum = lines - 1;
  // A memo 40 pixels high shows 3 lines; the page is never below 1.
  scroll.page = std::max(1, record_.states[index].bounds->height / kLineHeight);
  scroll.position = record_.firstLines[index];
  return scroll;
}

void SimDialogWindow::UserScroll(std::string_view component, int firstLine) {
  std::size_t index = Reachable(component, "scroll");
  ui::VerticalScroll scroll = VerticalScrollOf(component);
  if (!scroll.hasBar) throw Error("The simulated user cannot scroll " + std::string(component) + ": it has no bar");
  record_.firstLines[index] = std::clamp(firstLine, 0, std::max(0, scroll.maximum - scroll.page + 1));
  if (events_.scrolled) events_.scrolled(record_.plan.controls[index].name);
}

void SimDialogWindow::UserSetPosition(std::string_view component, int position) {
  std::size_t at = Reachable(component, "move");
  if (record_.plan.controls[at].kind != ui::ControlKind::TrackBar &&
      record_.plan.controls[at].kind != ui::ControlKind::UpDown)
    throw Error("The simulated user cannot move " + record_.plan.controls[at].Describe());
  Changed(at, {.position = position});
}

std::optional<std::size_t> SimDialogWindow::MarkedButton(bool cancel) const {
  // Controls are searched in plan order from 1, skipping the form, so the first qualifying button
  // wins when several are marked.
  for (std::size_t i = 1; i < record_.plan.controls.size(); ++i) {
    const ui::PlannedControl& c = record_.plan.controls[i];
    if (c.kind != ui::ControlKind::Button || (cancel ? !c.isCancel : !c.isDefault)) continue;
    if (record_.plan.EffectivelyVisible(i, record_.states) && record_.states[i].enabled.value_or(false))
      return i;
  }
  return std::nullopt;
}

void SimDialogWindow::UserPressReturn() {
  // Nothing happens when no visible, enabled default button exists.
  if (std::optional<std::size_t> button = MarkedButton(false))
    UserClick(record_.plan.controls[*button].name);
}

void SimDialogWindow::UserPressEscape() {
  if (std::optional<std::size_t> button = MarkedButton(true))
    UserClick(record_.plan.controls[*button].name);
  else
    UserClose();
}

}  // namespace zev::sim
