/*
 * Makes the tray icon only when first needed and supplies the feature tree's popup menu beside a
 * matching table of actions. Both tables are read by position, so an item's place in FeatureMenu
 * picks its action in FeatureMenuActions.
 */
#include "setup/ui/image_list_pool.h"

namespace zev::ui {

platform::TrayIcon& ImageListPool::Tray() {
  // Made on the first call only; click and double click share the one restore callback given at
  // construction.
  if (!tray_) tray_ = windows_.CreateTrayIcon({.click = restore_, .doubleClick = restore_});
  return *tray_;
}

void ImageListPool::HideTray() {
  if (tray_) tray_->Hide();
}

std::vector<platform::MenuItem> ImageListPool::FeatureMenu(const EngineMessages& messages) {
  // Images 2 to 5 of the list are the menu's; 0 and 1 mark the tree's nodes.
  return {
      {messages.Get(Msg::InstallFeatureOnly), 4, true},
      {messages.Get(Msg::InstallWholeFeature), 5, true},
      {"-", -1, true},
      {messages.Get(Msg::WholeFeatureUnavailable), 2, true},
      {"Do Not Install Component &Only", 2, false},
      {"Do &Not Install Component or Sub Components", 3, false},
  };
}

const std::vector<FeatureMenuAction>& ImageListPool::FeatureMenuActions() {
  // Same length and order as FeatureMenu's items; the separator's place holds None.
  static const std::vector<FeatureMenuAction> actions = {
      FeatureMenuAction::SelectOnly,   FeatureMenuAction::SelectWithSubFeatures,
      FeatureMenuAction::None,         FeatureMenuAction::DeselectWithSubFeatures,
      FeatureMenuAction::DeselectOnly, FeatureMenuAction::DeselectWithSubFeatures,
  };
  return actions;
}

}  // namespace zev::ui
