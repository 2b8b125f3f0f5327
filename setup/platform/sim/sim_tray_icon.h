#pragma once
// The simulated notification-area icon: what the program showed on it, and the user's clicks.
#include <string>
#include <vector>

#include "setup/platform/window_system.h"

namespace zev::sim {

class SimTrayIcon;

// What became of one tray icon; kept after the icon is gone.
struct SimTrayRecord {
  SimTrayIcon* live = nullptr;  // the icon while it exists
  bool visible = false;
  std::string hint;
  std::vector<platform::Balloon> balloons;
  bool destroyed = false;
};

class SimTrayIcon final : public platform::TrayIcon {
 public:
  SimTrayIcon(SimTrayRecord& record, std::vector<std::string>& events, platform::TrayEvents handlers)
      : record_(record), events_(events), handlers_(std::move(handlers)) {
    record_.live = this;
  }
  SimTrayIcon(const SimTrayIcon&) = delete;
  SimTrayIcon& operator=(const SimTrayIcon&) = delete;
  ~SimTrayIcon() override;

  void Show(const std::string& hint) override;
  void Hide() override;
  bool Visible() const override { return record_.visible; }
  // Error when the icon is hidden: no balloon stands over nothing.
  void ShowBalloon(const platform::Balloon& balloon) override;

  // The user clicks the icon; Error when it is hidden.
  void UserClick();
  void UserDoubleClick();

 private:
  SimTrayRecord& record_;
  std::vector<std::string>& events_;
  platform::TrayEvents handlers_;
};

}  // namespace zev::sim
