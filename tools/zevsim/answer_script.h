#pragma once
// The user of a zevsim run: one ordered list of answers that the wizard's pages and the
// message boxes take from in the order they ask. A page that finds no answer for it stops the
// run; a message box without one gets its default button.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "setup/platform/sim/sim_window_system.h"
#include "setup/ui/dialog_pool.h"

namespace zevsim {

// Ends a run early: the answers cannot go on (none left, or one that does not fit the page).
// Deliberately no std::exception, so that the engine's handlers of script failures let it pass.
struct RunStopped {
  std::string reason;
};

// Message boxes answered by default, all alike and one after the other with no answer taken
// between, before the run counts as looping (a Retry box whose cause never goes away).
inline constexpr int kMaxDefaultRepeats = 10;

class AnswerScript {
 public:
  explicit AnswerScript(std::vector<std::string> answers) : answers_(std::move(answers)) {}

  // One answer taken: by a page (the page's name) or a message box (its caption), and where it
  // came in the window system's events.
  struct Taken {
    std::size_t eventIndex = 0;
    bool box = false;
    std::string where;   // a folder chooser's answer is the page's that opened it
    std::string answer;  // as given; a box's button: "retry", "retry (default)" when none was given
  };

  // The next answer when it is one for a message box (folder chooser), taken; nothing otherwise.
  std::optional<std::string> TakeBoxAnswer();
  std::optional<std::string> TakeFolderAnswer();
  // The next answer for the page; RunStopped when there is none or it is a box's or a folder
  // chooser's.
  std::string TakePageAnswer(const std::string& page);
  void Record(Taken taken) { taken_.push_back(std::move(taken)); }
  const std::vector<Taken>& TakenAnswers() const { return taken_; }
  // How many answers have been taken so far.
  std::size_t Position() const { return next_; }
  // The answers no page or box asked for.
  std::vector<std::string> Unused() const;

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
  std::vector<Taken> taken_;
};

// The simulated screen with the user's message box answers taken from the script: the window
// system of the run's platform. Windows are the simulated screen's own. A stop is thrown where
// the box is asked for: the UI thread, outside any worker (the only box a worker waits for is
// the installer's own messages, which zevsim's installer never sends).
class AnsweringWindows final : public zev::platform::WindowSystem {
 public:
  AnsweringWindows(zev::sim::SimWindowSystem& screen, AnswerScript& answers) : screen_(screen), answers_(answers) {}

  zev::platform::Size ScreenSize() override { return screen_.ScreenSize(); }
  std::unique_ptr<zev::platform::DialogWindow> Create(const zev::ui::FormModel& form,
                                                      zev::platform::DialogEvents events) override {
    return screen_.Create(form, std::move(events));
  }
  zev::platform::Answer ShowMessageBox(zev::platform::WindowHandle owner, const std::string& caption,
                                       const std::string& text, zev::platform::MessageIcon icon,
                                       zev::platform::MessageButtons buttons, int defaultButton) override;
  // The folder of a "folder:" answer next; else the user cancels the chooser.
  std::optional<std::string> BrowseForFolder(zev::platform::WindowHandle owner, const std::string& title) override;
  // The tray and popup menus are the simulated screen's own.
  std::unique_ptr<zev::platform::TrayIcon> CreateTrayIcon(zev::platform::TrayEvents events) override {
    return screen_.CreateTrayIcon(std::move(events));
  }
  std::optional<std::size_t> ShowPopupMenu(zev::platform::WindowHandle owner,
                                           const std::vector<zev::platform::MenuItem>& items,
                                           zev::platform::Point at) override {
    return screen_.ShowPopupMenu(owner, items, at);
  }

 private:
  zev::sim::SimWindowSystem& screen_;
  AnswerScript& answers_;
  // The last box answered by default (caption and text), where the answers stood then, and how
  // often it came in a row with no answer taken between.
  std::string lastDefault_;
  std::size_t positionAtDefault_ = 0;
  int defaultRepeats_ = 0;
};

// Gives the simulated user its page steps: each wait of a page takes the next answer and acts
// on the page the pool shows.
void AnswerPagesFrom(AnswerScript& answers, zev::sim::SimWindowSystem& screen, zev::ui::DialogPool& pool);

}  // namespace zevsim
