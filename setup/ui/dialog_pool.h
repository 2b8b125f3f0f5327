#pragma once
// The wizard's pages: every "Display Dialog" command's form, loaded at start-up and kept to the
// end, and the page on screen. Everything here runs on the user-interface thread.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "setup/engine/engine_context.h"
#include "setup/engine/engine_services.h"
#include "setup/ui/dialog_form.h"
#include "setup/ui/feature_controls.h"
#include "setup/ui/image_list_pool.h"
#include "setup/ui/page_progress.h"
#include "setup/ui/control_binding.h"

namespace zev::ui {

class DialogPool final : public DialogService, public ProgressService, public BackgroundService,
                         public TrayService {
 public:
  explicit DialogPool(EngineContext& context);
  ~DialogPool() override;

  // DialogService.
  void Initialise(const std::string& supportDir) override;
  void Load(const std::string& key, const std::string& dialogFile) override;
  DialogAnswer Display(std::size_t commandIndex, DialogMode mode) override;
  void Hide() override;
  void ResetForRun() override { previousKey_.clear(); }
  bool CancelConfirmed() override { return cancelled_; }
  bool ModelessDialogShown() override { return scriptWindow_ != 0; }
  platform::WindowHandle ShownWindow() override { return shownWindow_; }
  platform::WindowHandle ScriptWindow() override { return scriptWindow_; }
  void FreeDialogs() override { Release(); }

  // TrayService.
  void ShowTrayIcon(const std::string& hint) override;
  void HideTrayIcon() override;
  void MinimiseToTray() override;
  void RestoreScriptWindow() override;
  void ShowBalloon(const platform::Balloon& balloon, const std::string& hint) override;
  // The user clicked the tray icon (or a close request was refused while it shows): the page
  // comes back, with the one displayed meanwhile.
  void RestoreFromTray();
  bool MinimisedToTray() const { return images_ && images_->minimisedToTray; }

  // ProgressService: the current page follows the progress.
  bool Refresh(const ProgressValues& values, bool writeCancel) override;
  // BackgroundService: while the interpreter waits for a worker the pages' timers show its
  // progress and a confirmed cancel asks it to stop.
  void Wait(workers::Worker& worker, const BackgroundWait& how) override;
  void SetBackgroundBusy(bool busy) { backgroundBusy_ = busy; }
  bool BackgroundBusy() const { return backgroundBusy_; }

  // The steps "Display Dialog" is made of.
  void Prepare(const std::string& key);
  // The result code (or, modeless, 0 with the window) and the custom result.
  DialogAnswer Show(const std::string& key, bool modal);
  void Unbind(const std::string& key);
  void HideCurrent();
  void Release();

  // The page the progress display acts on; empty when none is current.
  const std::string& CurrentKey() const { return currentKey_; }
  // The form of a key; nothing when there is none.
  DialogForm* Find(const std::string& key);

 private:
  using Table = std::vector<std::pair<std::string, std::unique_ptr<DialogForm>>>;
  using Slot = Table::iterator;
  // The slot of a key, compared ignoring case; the table's end when there is none.
  Slot SlotOf(const std::string& key);
  DialogForm& FormOf(const std::string& key);
  void OnClick(DialogForm& form, const std::string& component);
  // What the user typed or picked goes into the control's variable.
  void OnChange(DialogForm& form, const std::string& component);
  // An edit whose text reached its maximum length passes the focus on in tab order.
  void AdvanceWhenFull(DialogForm& form, const Component& edit);
  // A masked edit whose caret went past its mask passes the focus on.
  void OnKeyUp(DialogForm& form, const std::string& component);
  // The control beside it one higher in tab order takes the focus, when it can.
  void FocusNextInTabOrder(DialogForm& form, const Component& control);
  // After a value changed: the Tag-100 followers and the information texts.
  void RefreshDependents(DialogForm& form);
  bool OnCloseQuery(DialogForm& form);
  void AskToCancel(DialogForm& form, const Component& control);
  void BrowseTarget(DialogForm& form);
  // The installation folder follows a folder the user chose: every Tag-2 edit gets the new
  // target text and runs its change handler.
  void SetTargetFolder(DialogForm& form, const std::string& folder);
  void BrowseIntoVariable(DialogForm& form, const Component& control);
  void MakeDisplayed(DialogForm& form);
  void Place(DialogForm& form);
  void SplitTarget(DialogForm& form);
  // The text a control shows: its design text, translated while a language is set, expanded.
  std::string RefreshedText(const DialogForm& form, const std::string& control,
                            const std::string& present, bool expand);
  // The user minimised a page: with the tray icon showing, the setup goes into the tray.
  void OnMinimised();
  // The user asked for a feature tree node's menu.
  void OnNodeMenu(DialogForm& form, const std::string& component, int item, platform::Point at);
  // The page whose window has the handle; nothing for none.
  DialogForm* FormWithWindow(platform::WindowHandle handle);
  // The hidden form beside the pages, made on first use.
  ImageListPool& Images();
  // The page's window, made the first time it is needed.
  platform::DialogWindow& WindowOf(DialogForm& form);
  void HideWindowOf(DialogForm* form);
  void EvaluateRules(DialogForm& form);
  TextRefresher RefresherFor(DialogForm& form);
  Binding BindingFor(DialogForm& form);
  FeatureContext FeaturesOf(DialogForm& form);

  EngineContext& context_;
  Table table_;
  std::string currentKey_;
  std::string previousKey_;
  DialogForm* displayed_ = nullptr;
  DialogForm* lastUnbound_ = nullptr;
  platform::WindowHandle shownWindow_ = 0;
  platform::WindowHandle scriptWindow_ = 0;
  // Placement memory.
  bool recentre_ = true;
  platform::Rect placement_;
  // (dialog file, control), both upper case -> the text the author drew.
  std::map<std::pair<std::string, std::string>, std::string> designTexts_;
  bool updating_ = false;
  bool cancelled_ = false;
  bool backgroundBusy_ = false;
  MarqueeState marquee_;
  std::unique_ptr<ImageListPool> images_;
};

}  // namespace zev::ui
