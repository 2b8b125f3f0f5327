/*
 * Drives the simulated user of a zevsim run from an AnswerScript: pages, message boxes and folder
 * choosers each take the next answer in list order. AnswerPagesFrom seeds the screen's user with a
 * PageStep. Each step queues itself again, takes and records a page answer, and hands the parsed
 * answer to a PageActor that clicks, checks or types on the page. AnsweringWindows wraps the
 * simulated window system: it loads a scripted box or folder answer into the screen's user before
 * delegating, then records the outcome. An answer that does not fit stops the run with RunStopped,
 * naming the page and answer.
 */
#include "tools/zevsim/answer_script.h"

#include "setup/platform/error.h"
#include "setup/platform/text_util.h"
#include "tools/zevsim/answer_words.h"
#include "tools/zevsim/report_text.h"
#include "tools/zevsim/zevsim_options.h"

namespace zevsim {
namespace {

using zev::platform::Answer;
using zev::sim::SimDialogWindow;
using zev::sim::SimWindowRecord;
using zev::ui::ControlKind;

// The control's place in the page, when the user can act on it: shown and enabled with all
// its parents.
std::optional<std::size_t> UsableControl(const SimWindowRecord& page, const std::string& name) {
  for (std::size_t i = 0; i < page.plan.controls.size(); ++i) {
    // Names match without regard to case. Only the first matching control counts; if it is
    // unusable, a later control of the same name is not tried.
    if (!zev::EqualsIgnoreCase(page.plan.controls[i].name, name)) continue;
    // The plan decides visibility. Enabled is then checked from the control up its parent chain,
    // stopping at index 0, which is never checked. An unknown enabled state counts as disabled.
    if (!page.plan.EffectivelyVisible(i, page.states)) return std::nullopt;
    for (std::size_t at = i; at != 0; at = page.plan.controls[at].parent)
      if (!page.states[at].enabled.value_or(false)) return std::nullopt;
    return i;
  }
  return std::nullopt;
}

// The buttons the user can press, in the page's order.
std::vector<std::string> UsableButtons(const SimWindowRecord& page) {
  std::vector<std::string> buttons;
  // Each button is looked up again by name through UsableControl, so only buttons that are visible
  // and enabled with their parents are kept.
  for (const auto& control : page.plan.controls)
    if (control.kind == ControlKind::Button && UsableControl(page, control.name)) buttons.push_back(control.name);
  return buttons;
}

class PageActor {
 public:
  // Holds references to the window, page record and pool, so it must not outlive the step that
  // makes it. answer_ serves only the stop messages.
  PageActor(SimDialogWindow& window, const SimWindowRecord& page, zev::ui::DialogPool& pool, std::string answer)
      : window_(window), page_(page), pool_(pool), answer_(std::move(answer)) {}

  void Act(const PageAnswer& what) {
    switch (what.kind) {
      case PageAnswer::Kind::Role: return window_.UserClick(ButtonOfRole(what.tag));
      case PageAnswer::Kind::Caption: return window_.UserClick(ButtonCaptioned(what.name));
      case PageAnswer::Kind::Check:
      case PageAnswer::Kind::Uncheck: {
        const std::size_t index = Usable(what.name);
        const bool wanted = what.kind == PageAnswer::Kind::Check;
        // Clicks only when the state differs, so check:X on a box already checked does nothing. An
        // unknown checked state counts as unchecked.
        if (page_.states[index].checked.value_or(false) != wanted) window_.UserClick(what.name);
        return;
      }
      // Usable is called only to stop on a missing or unusable control; the click itself goes by
      // name.
      case PageAnswer::Kind::Click: Usable(what.name); return window_.UserClick(what.name);
      case PageAnswer::Kind::Type: Usable(what.name); return window_.UserType(what.name, what.text);
    }
  }

 private:
  // Always throws, so callers such as ButtonOfRole need no return after it.
  [[noreturn]] void Stop(const std::string& why) const {
    throw RunStopped{"page " + Quote(window_.Name()) + ", answer " + Quote(answer_) + ": " + why};
  }

  std::size_t Usable(const std::string& name) const {
    const auto index = UsableControl(page_, name);
    if (!index) Stop("the page has no control " + Quote(name) + " that the user can use");
    return *index;
  }

  // The wizard's roles are the buttons' Tags, which only the form model keeps.
  std::string ButtonOfRole(int tag) const {
    const zev::ui::DialogForm* form = pool_.Find(pool_.CurrentKey());
    // The pool's current form must own this very window, or the Tags read would belong to another
    // page.
    if (!form || form->window.get() != &window_) Stop("the page on screen is not the wizard's current page");
    for (const std::string& name : UsableButtons(page_)) {
      const zev::ui::Component* component = form->model.root.FindComponent(name);
      // Components without a Tag read as 0. This matches no role, because roles are 1 to 3.
      if (component && component->IntegerOr("Tag", 0) == tag) return name;
    }
    Stop("no button of that role (Tag " + std::to_string(tag) + ") can be pressed");
  }

  std::string ButtonCaptioned(const std::string& word) const {
    // Compares CaptionWord of each caption, so the answer next matches a caption such as &Next >.
    for (const std::string& name : UsableButtons(page_))
      if (CaptionWord(window_.Read(name).text.value_or("")) == word) return name;
    // The second pass only builds the stop message: the shown captions of the usable buttons, or
    // none.
    std::string captions;
    for (const std::string& name : UsableButtons(page_))
      captions += (captions.empty() ? "" : ", ") + Quote(ShownCaption(window_.Read(name).text.value_or("")));
    Stop("no button reads " + Quote(word) + " (buttons: " + (captions.empty() ? "none" : captions) + ")");
  }

  SimDialogWindow& window_;
  const SimWindowRecord& page_;
  zev::ui::DialogPool& pool_;
  std::string answer_;
};

// One step of the simulated user; it puts the next step behind itself, so the user answers as
// long as the list lasts.
struct PageStep {
  AnswerScript* answers;
  zev::sim::SimWindowSystem* screen;
  zev::ui::DialogPool* pool;

  void operator()(SimDialogWindow& window) const {
    // Queued before acting, so the page this action leads to finds a step waiting.
    screen->user.steps.push_back(*this);
    const std::string answer = answers->TakePageAnswer(window.Name());
    // Recorded before acting; the index is the event count at this moment.
    answers->Record({screen->events.size(), false, window.Name(), answer});
    const SimWindowRecord* page = screen->Find(window.Name());
    if (!page) throw RunStopped{"page " + Quote(window.Name()) + " has no record"};
    PageActor(window, *page, *pool, answer).Act(*ParsePageAnswer(answer));
  }
};

}  // namespace

std::optional<std::string> AnswerScript::TakeBoxAnswer() {
  // Takes the next answer only if it has the box form. Otherwise the answer stays for a page, and
  // the box falls to its default.
  if (next_ == answers_.size() || !IsBoxAnswer(answers_[next_])) return std::nullopt;
  return answers_[next_++];
}

std::optional<std::string> AnswerScript::TakeFolderAnswer() {
  if (next_ == answers_.size() || !IsFolderAnswer(answers_[next_])) return std::nullopt;
  return answers_[next_++];
}

std::string AnswerScript::TakePageAnswer(const std::string& page) {
  if (next_ == answers_.size())
    throw RunStopped{"page " + Quote(page) + " waits for an answer and none is left (" +
                     std::to_string(answers_.size()) + " given)"};
  // Box and folder answers are never taken by a page. One standing next stops the run with its
  // 1-based place: answer 3 when next_ is 2.
  if (IsBoxAnswer(answers_[next_]) || IsFolderAnswer(answers_[next_]))
    throw RunStopped{"answer " + std::to_string(next_ + 1) + " " + Quote(answers_[next_]) + " is for a " +
                     (IsBoxAnswer(answers_[next_]) ? "message box" : "folder chooser") + ", but page " + Quote(page) +
                     " waits for an answer"};
  return answers_[next_++];
}

std::vector<std::string> AnswerScript::Unused() const {
  // Everything from next_ on, or empty when all answers were taken.
  return {answers_.begin() + static_cast<std::ptrdiff_t>(next_), answers_.end()};
}

Answer AnsweringWindows::ShowMessageBox(zev::platform::WindowHandle owner, const std::string& caption,
                                        const std::string& text, zev::platform::MessageIcon icon,
                                        zev::platform::MessageButtons buttons, int defaultButton) {
  const std::optional<std::string> given = answers_.TakeBoxAnswer();
  // Cleared on every box, so an earlier box's answer cannot carry over. With nothing loaded, the
  // screen's box takes its default button.
  screen_.user.messageBoxAnswers.clear();
  // Strips the box: prefix: box:retry loads Retry.
  if (given) screen_.user.messageBoxAnswers.push_back(*BoxAnswerNamed(given->substr(kBoxPrefix.size())));
  Answer answer = Answer::None;
  try {
    answer = screen_.ShowMessageBox(owner, caption, text, icon, buttons, defaultButton);
  } catch (const zev::Error&) {
    // Without a scripted answer, the screen's error passes on unchanged. With one, the error is
    // read as the answer not being one of the box's buttons.
    if (!given) throw;
    throw RunStopped{"message box " + Quote(text) + ": " + Quote(*given) + " is none of its buttons"};
  }
  // The box just shown is the last event.
  const std::size_t at = screen_.events.size() - 1;
  if (given) {
    // A scripted answer ends any run of default answers.
    lastDefault_.clear();
    defaultRepeats_ = 0;
    answers_.Record({at, true, caption, BoxAnswerName(answer)});
    return answer;
  }
  const std::string box = caption + "\n" + text;
  // It counts as a repeat when caption, text and answer position are all unchanged. The same Retry
  // box shown 11 times with nothing taken between reaches 11 and stops the run.
  const bool again = box == lastDefault_ && answers_.Position() == positionAtDefault_;
  defaultRepeats_ = again ? defaultRepeats_ + 1 : 1;
  lastDefault_ = box;
  positionAtDefault_ = answers_.Position();
  answers_.Record({at, true, caption, BoxAnswerName(answer) + " (default)"});
  if (defaultRepeats_ > kMaxDefaultRepeats)
    throw RunStopped{"message box " + Quote(text) + " came " + std::to_string(defaultRepeats_) +
                     " times in a row, answered by default; give its answer (box:BUTTON)"};
  return answer;
}

std::optional<std::string> AnsweringWindows::BrowseForFolder(zev::platform::WindowHandle owner,
                                                            const std::string& title) {
  const std::optional<std::string> given = answers_.TakeFolderAnswer();
  screen_.user.folderChoices.clear();
  // The path after folder:, or nullopt, which makes the screen's chooser cancel.
  screen_.user.folderChoices.push_back(given ? std::optional(given->substr(kFolderPrefix.size())) : std::nullopt);
  const std::optional<std::string> chosen = screen_.BrowseForFolder(owner, title);
  const zev::sim::SimDialogWindow* page = screen_.Foreground();
  // The record names the foreground page, or is empty when there is none.
  answers_.Record({screen_.events.size() - 1, false, page ? page->Name() : "", given ? *given : "folder: cancelled (default)"});
  return chosen;
}

void AnswerPagesFrom(AnswerScript& answers, zev::sim::SimWindowSystem& screen, zev::ui::DialogPool& pool) {
  // Replaces any earlier steps with a single PageStep, which renews itself on every page.
  screen.user.steps.clear();
  screen.user.steps.push_back(PageStep{&answers, &screen, &pool});
}

}  // namespace zevsim
