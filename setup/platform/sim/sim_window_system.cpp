#include "setup/platform/sim/sim_window_system.h"

#include <algorithm>
#include <utility>

#include "setup/platform/error.h"
#include "setup/platform/text_util.h"

namespace zev::sim {
namespace {

using platform::Answer;
using platform::MessageButtons;

std::vector<Answer> ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return {Answer::Ok};
    case MessageButtons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case MessageButtons::AbortRetryIgnore: return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case MessageButtons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case MessageButtons::YesNo: return {Answer::Yes, Answer::No};
    case MessageButtons::RetryCancel: return {Answer::Retry, Answer::Cancel};
  }
  throw Error("Unknown message box buttons " + std::to_string(static_cast<unsigned>(buttons)));
}

platform::Size OuterSize(const ui::FormPlan& plan, platform::Size client) {
  if (plan.borderStyle == ui::BorderStyle::None) return client;
  return {client.width + 2 * SimWindowSystem::kFrameWidth,
          client.height + 2 * SimWindowSystem::kFrameWidth + SimWindowSystem::kCaptionHeight};
}

}  // namespace

const ui::ControlState& SimWindowRecord::State(std::string_view component) const {
  return states[plan.IndexOf(component)];
}

std::unique_ptr<platform::DialogWindow> SimWindowSystem::Create(const ui::FormModel& form,
                                                                platform::DialogEvents events) {
  SimWindowRecord record;
  record.plan = ui::PlanForm(form);
  for (const ui::PlannedControl& control : record.plan.controls) record.states.push_back(control.state);
  if (record.plan.clientSize) {
    platform::Size outer = OuterSize(record.plan, *record.plan.clientSize);
    record.states.front().bounds->width = outer.width;
    record.states.front().bounds->height = outer.height;
  }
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
                                                 platform::MessageButtons buttons) {
  std::vector<Answer> offered = ButtonsOf(buttons);
  Answer answer = offered.front();
  if (!user.messageBoxAnswers.empty()) {
    answer = user.messageBoxAnswers.front();
    user.messageBoxAnswers.pop_front();
    if (std::find(offered.begin(), offered.end(), answer) == offered.end())
      throw Error("The simulated user cannot answer " + std::to_string(static_cast<int>(answer)) +
                  " to the message box \"" + text + "\"");
  }
  bool ownerExists = std::any_of(live_.begin(), live_.end(),
                                 [owner](SimDialogWindow* w) { return w->Handle() == owner; });
  messageBoxes.push_back({caption, text, ownerExists ? owner : 0, icon, buttons, answer});
  events.push_back("message box " + caption);
  return answer;
}

const SimWindowRecord* SimWindowSystem::Find(std::string_view name) const {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (EqualsIgnoreCase(it->Name(), name)) return &*it;
  return nullptr;
}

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

SimDialogWindow::~SimDialogWindow() {
  std::erase(system_.live_, this);
  record_.destroyed = true;
  record_.modal = false;
  system_.events.push_back("destroy " + Name());
}

void SimDialogWindow::Apply(std::string_view component, const ui::ControlState& change) {
  std::size_t index = record_.plan.IndexOf(component);
  const ui::PlannedControl& control = record_.plan.controls[index];
  record_.states[index] = ui::Merged(control.kind, record_.states[index], change, control.Describe());
}

ui::ControlState SimDialogWindow::Read(std::string_view component) const {
  return record_.State(component);
}

void SimDialogWindow::SetVisible(bool visible) {
  record_.states.front().visible = visible;
  system_.events.push_back((visible ? "show " : "hide ") + Name());
}

void SimDialogWindow::Show() {
  if (record_.modal) throw Error(Name() + " is shown modally");
  SetVisible(true);
}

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
  if (!modalResult_) throw Error("The simulated user left " + Name() + " open");
  system_.events.push_back("end " + Name() + " " + std::to_string(*modalResult_));
  return *std::exchange(modalResult_, std::nullopt);
}

void SimDialogWindow::EndModal(int result) {
  if (!record_.modal) throw Error(Name() + " is not shown modally");
  if (result == 0) throw Error("A modal result of 0 does not end " + Name());
  modalResult_ = result;
}

void SimDialogWindow::Hide() {
  if (record_.modal) throw Error(Name() + " is shown modally; EndModal ends it");
  SetVisible(false);
}

void SimDialogWindow::Repaint() {
  ++record_.repaints;
  system_.events.push_back("repaint " + Name());
}

void SimDialogWindow::UserClose() {
  if (events_.closeQuery && !events_.closeQuery()) return;
  if (record_.modal)
    modalResult_ = platform::kModalCancel;
  else
    SetVisible(false);
}

void SimDialogWindow::UserClick(std::string_view component) {
  const ui::ControlState& state = record_.State(component);
  if (!record_.Visible() || !state.visible.value_or(false) || !state.enabled.value_or(false))
    throw Error("The simulated user cannot click " + std::string(component) +
                ": it is hidden or disabled");
  if (events_.click) events_.click(record_.plan.controls[record_.plan.IndexOf(component)].name);
}

}  // namespace zev::sim
