#pragma once
// What the wizard keeps beside its pages: the notification-area icon with the state of being
// minimised into it, and the feature tree's popup menu. Made when the pages are initialised and
// freed with them; the icon itself is made the first time it is needed, so a silent setup
// never makes one. The workers' watchdogs are the waits' own timers (WaitForWorker).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "setup/core/engine_messages.h"
#include "setup/platform/window_system.h"

namespace zev::ui {

struct DialogForm;

// The popup menu's actions; a separator has none.
enum class FeatureMenuAction {
  None,
  SelectOnly,
  SelectWithSubFeatures,
  DeselectWithSubFeatures,
  DeselectOnly,
};

class ImageListPool {
 public:
  // A click or double click on the icon calls restore.
  ImageListPool(platform::WindowSystem& windows, std::function<void()> restore)
      : windows_(windows), restore_(std::move(restore)) {}

  // The icon, made hidden on first use.
  platform::TrayIcon& Tray();
  bool TrayVisible() const { return tray_ && tray_->Visible(); }
  // Hides the icon if there is one.
  void HideTray();

  // True while the setup's page is hidden in the tray.
  bool minimisedToTray = false;
  // The page the engine displayed while the setup was in the tray: shown when it is restored.
  DialogForm* formToShowOnRestore = nullptr;

  // The menu's items with the captions of the engine's messages (the hidden items keep the
  // form's own); each item's action is FeatureMenuActions()[place].
  static std::vector<platform::MenuItem> FeatureMenu(const EngineMessages& messages);
  static const std::vector<FeatureMenuAction>& FeatureMenuActions();

 private:
  platform::WindowSystem& windows_;
  std::function<void()> restore_;
  std::unique_ptr<platform::TrayIcon> tray_;
};

}  // namespace zev::ui
