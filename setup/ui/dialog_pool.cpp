/*
 * Keeps the loaded wizard pages in a table keyed by command index and moves each page through
 * load, prepare, show, hide and unbind, routing its window's events back to handlers on that page.
 * Load reads a dialog file and its ".zevf" rules file into a DialogForm and wires the window
 * events and a one-second progress timer to the pool. Display unbinds the previous modal page,
 * prepares the new one (binding controls to variables, filling feature controls, evaluating rules)
 * and then shows it modally or modelessly. Across pages the pool shares the displayed and last
 * unbound pages, one window placement, the cancel flag, the tray image pool and updating_.
 * updating_ is set while the engine itself writes controls, so the change and click handlers
 * ignore those writes. In silent mode no page is prepared or shown.
 */
#include "setup/ui/dialog_pool.h"

#include <algorithm>

#include "setup/core/comma_text.h"
#include "setup/core/text_lines.h"
#include "setup/core/wizard_caption.h"
#include "setup/platform/error.h"
#include "setup/platform/file_text.h"
#include "setup/platform/text_util.h"
#include "setup/ui/dialog_model_loader.h"
#include "setup/ui/edit_mask.h"
#include "setup/ui/feature_controls.h"
#include "setup/ui/feature_menu.h"
#include "setup/ui/folder_controls.h"
#include "setup/ui/form_file.h"
#include "setup/ui/form_plan.h"
#include "setup/ui/page_progress.h"
#include "setup/workers/wait_for_worker.h"
#include "setup/ui/page_properties.h"
#include "setup/ui/control_binding.h"
#include "setup/ui/reading_tracking.h"
#include "setup/ui/target_folder.h"

namespace zev::ui {
namespace {

// Tag picks a click's role in OnClick; a control without a Tag counts as 0, which has none.
std::int64_t TagOf(const Component& c) { return c.IntegerOr("Tag", 0); }

constexpr platform::UiLoop::Milliseconds kProgressInterval{1000};

// The control Tab reaches after `control` (depth first through the containers); nothing after
// the last.
const std::string* NextInTabOrder(const std::vector<std::string>& sequence, const Component& control) {
  // Names compare ignoring case. A control missing from the sequence yields nullptr, as the last
  // one does. The pointer returned points into the sequence itself.
  auto at = std::find_if(sequence.begin(), sequence.end(),
                         [&](const std::string& name) { return EqualsIgnoreCase(name, control.Name()); });
  return at == sequence.end() || std::next(at) == sequence.end() ? nullptr : &*std::next(at);
}

// Trees and check lists in creation order: their first selections are followed up after
// Prepare.
std::vector<const Component*> FollowUpControls(const Component& root) {
  // Pre-order: each child comes before its own descendants, so a panel's tree follows the panel
  // and precedes the panel's next sibling.
  std::vector<const Component*> found;
  for (const Component& c : root.Children()) {
    if (EqualsIgnoreCase(c.ClassName(), "TTreeView") || EqualsIgnoreCase(c.ClassName(), "TCheckListBox"))
      found.push_back(&c);
    for (const Component* inner : FollowUpControls(c)) found.push_back(inner);
  }
  return found;
}

// Sets a flag for as long as it lives and puts the old value back.
class FlagScope {
 public:
  // exchange saves the old value before setting the new one, so nested scopes restore in reverse
  // order and an inner scope ending never clears a flag an outer scope set.
  FlagScope(bool& flag, bool value) : flag_(flag), saved_(std::exchange(flag, value)) {}
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

}  // namespace

DialogPool::DialogPool(EngineContext& context) : context_(context) {
  // The marquee style exists from XP on.
  const platform::OsVersion version = context_.platform.system.Version();
  // Version 5.1 or later qualifies: 5.0 gives false, 5.1 and 6.0 give true.
  marquee_.nativeStyle = version.major > 5 || (version.major == 5 && version.minor >= 1);
}

DialogPool::~DialogPool() = default;

// Release drops every page, so pages must be loaded again. The next page shown is centred, and the
// cancel flag starts clear.
void DialogPool::Initialise(const std::string&) {
  // Pages are loaded by their full paths; the folder itself is not needed.
  Release();
  recentre_ = true;
  cancelled_ = false;
}

// Keys are command indexes as decimal text, so the message names the index.
DialogForm& DialogPool::FormOf(const std::string& key) {
  DialogForm* form = Find(key);
  if (!form) throw Error("No dialog was loaded for the command at index " + key);
  return *form;
}

// Linear search in load order, ignoring case.
DialogPool::Slot DialogPool::SlotOf(const std::string& key) {
  return std::find_if(table_.begin(), table_.end(),
                      [&](const auto& entry) { return EqualsIgnoreCase(entry.first, key); });
}

DialogForm* DialogPool::Find(const std::string& key) {
  Slot slot = SlotOf(key);
  return slot == table_.end() ? nullptr : slot->second.get();
}

void DialogPool::Load(const std::string& key, const std::string& dialogFile) {
  // The page is read whole before it takes its slot: a damaged file leaves the table as it was.
  auto form = std::make_unique<DialogForm>();
  // Hint is then overwritten with this name, whatever the file gave.
  form->fileName = FileNameOf(dialogFile);
  platform::FileSystem& files = context_.platform.files;
  const std::string bytes = ReadWholeFile(files, dialogFile);
  form->model = LoadDialogModel(ReadFormFile(bytes, form->fileName), form->fileName);
  form->model.root.Set("Hint", form->fileName);
  // The window is made when the page is first prepared: a silent setup never needs one (and
  // may run where no window can be made), but a page no window system could build is refused
  // now.
  const FormPlan plan = PlanForm(form->model);
  // TabSequence yields indexes into plan.controls; only the names are kept, so the plan need not
  // outlive Load.
  for (std::size_t index : plan.TabSequence()) form->tabSequence.push_back(plan.controls[index].name);
  // Both files are required: a page without its rules file is not loaded at all.
  form->rules = CommaText(SplitLines(ReadWholeFile(files, dialogFile + ".zevf")));
  std::vector<std::string> skipped;
  form->parsedRules = ParsePageRules(SplitCommaText(form->rules), skipped);
  // Unparsable rules are logged and dropped; the page still loads.
  for (const std::string& line : skipped)
    context_.log.WriteLogLine("      Rule of " + form->fileName + " ignored: " + line);

  // The handlers capture the heap form, whose address stays the same when the unique_ptr moves
  // into the table.
  DialogForm* page = form.get();
  form->events.closeQuery = [this, page] { return OnCloseQuery(*page); };
  form->events.click = [this, page](const std::string& component) { OnClick(*page, component); };
  form->events.change = [this, page](const std::string& component) { OnChange(*page, component); };
  form->events.scrolled = [this, page](const std::string& component) {
    if (page->bound && NoteScrolled(*page, component)) EvaluateRules(*page);
  };
  form->events.keyUp = [this, page](const std::string& component) { OnKeyUp(*page, component); };
  form->events.minimised = [this] { OnMinimised(); };
  form->events.nodeMenu = [this, page](const std::string& component, int item, platform::Point at) {
    OnNodeMenu(*page, component, item, at);
  };
  // Runs for every loaded page, shown or not, but refreshes only while Wait has backgroundBusy_
  // set. Refresh redraws the page under currentKey_ from the stored progress, not necessarily this
  // page.
  form->progressTimer = context_.platform.loop.SetTimer(kProgressInterval, [this] {
    if (backgroundBusy_) Refresh({std::string(kProgressFromVariables)}, true);
  });

  Slot slot = SlotOf(key);
  if (slot == table_.end()) {
    table_.emplace_back(key, std::move(form));
    return;
  }
  // A key loaded again replaces its form; nothing may point at the old one afterwards.
  DialogForm* old = slot->second.get();
  // Every pool pointer to the old form is cleared before the assignment destroys it. PumpPending
  // then lets the window messages already queued run.
  HideWindowOf(old);
  if (displayed_ == old) displayed_ = nullptr;
  if (lastUnbound_ == old) lastUnbound_ = nullptr;
  if (images_ && images_->formToShowOnRestore == old) images_->formToShowOnRestore = nullptr;
  slot->second = std::move(form);
  context_.platform.loop.PumpPending();
}

std::string DialogPool::RefreshedText(const DialogForm& form, const std::string& control,
                                      const std::string& present, bool expand) {
  // try_emplace keeps the first text seen for a (file, control) pair, both upper-cased, as the
  // design text. Later calls therefore translate and expand that original rather than a text that
  // was already expanded. A translation is looked up only when LANGUAGE is set, and it replaces
  // the design text.
  auto cached = designTexts_.try_emplace({ToUpperAscii(form.fileName), ToUpperAscii(control)}, present);
  std::string text = cached.first->second;
  if (!context_.variables.GetVariable("LANGUAGE").empty()) {
    if (std::optional<std::string> translated = context_.Language().TranslateControl(form.fileName, control))
      text = *translated;
  }
  return expand ? context_.variables.Expand(text) : text;
}

// FormOf throws for an unknown key before anything changes. bound is set before the controls are
// filled, and the fill runs under updating_, so the handlers its writes trigger return early.
void DialogPool::Prepare(const std::string& key) {
  DialogForm& form = FormOf(key);
  WindowOf(form);
  Binding binding = BindingFor(form);
  FeatureContext features = FeaturesOf(form);
  form.bound = true;
  {
    FlagScope updating(updating_, true);
    PrepareControls(binding);
    FillFeatureControls(features);
    StartReadingTracking(form);
    const std::string& formName = form.model.root.Name();
    // On the first Prepare the window's current caption becomes the cached design text.
    std::string caption = RefreshedText(form, formName, WindowOf(form).Read(formName).text.value_or(""), true);
    WindowOf(form).Apply(formName, {.text = PageCaption(caption, context_.variables.GetVariable("VORNLOGO"))});
    RefreshInformationTexts(features);
    EvaluateRules(form);
  }
  // The first selections of trees and check lists go into the variables and the table, as if
  // the user had made them.
  for (const Component* c : FollowUpControls(form.model.root)) {
    FocusFeature(features, *c);
    // On these controls, Tag 1 also applies their checks.
    if (c->IntegerOr("Tag", 0) == 1) ApplyFeatureChecks(features, *c);
    if (!BoundVariable(*c).empty()) WriteBack(binding, *c);
  }
  // Run again because the follow-ups may have changed the focused component the information texts
  // describe.
  RefreshInformationTexts(features);
}

FeatureContext DialogPool::FeaturesOf(DialogForm& form) {
  return {form, context_.session.components, context_.messages, context_.variables, context_.platform.facts};
}

Binding DialogPool::BindingFor(DialogForm& form) {
  return {form, context_.variables, RefresherFor(form), context_.platform.files};
}

TextRefresher DialogPool::RefresherFor(DialogForm& form) {
  // Captures the form by reference: the refresher is valid only while that form stays in its slot.
  return [this, &form](const std::string& control, const std::string& present, bool expand) {
    return RefreshedText(form, control, present, expand);
  };
}

// The cancel request is read first and returned in every case. writeCancel also stores it in the
// cancel variable. In silent mode nothing is drawn. The kProgressFromVariables text means the
// caller has no values, so the stored ones are used instead.
bool DialogPool::Refresh(const ProgressValues& reported, bool writeCancel) {
  const bool cancelRequested = cancelled_;
  if (writeCancel) context_.variables.SetVariable(kCancelledVariable, BoolText(cancelRequested), "Cancel State");
  if (context_.variables.Silent()) return cancelRequested;
  ProgressValues values = reported;
  if (values.text == kProgressFromVariables) values = ProgressFromVariables(context_.store);
  // Only the page under currentKey_ is redrawn. Show clears that key once a modal page ends, so
  // the timer stops updating that page.
  if (DialogForm* form = currentKey_.empty() ? nullptr : Find(currentKey_)) {
    {
      FlagScope updating(updating_, true);
      RefreshPageProgress(*form, context_.variables, values, RefresherFor(*form), marquee_);
    }
    EvaluateRules(*form);
  }
  return cancelRequested;
}

void DialogPool::Wait(workers::Worker& worker, const BackgroundWait& how) {
  // Kept set for the whole wait, so the progress timer refreshes only during it. The scope clears
  // it when the wait ends, also when an exception leaves.
  FlagScope busy(backgroundBusy_, true);
  workers::WaitTurns turns{.watchdog = how.watchdog};
  if (how.reportScriptProgress)
    turns.before = [this] {
      ReportProgress(context_.store, {context_.variables.GetVariable("PROGRESSTEXT"), 0, 100,
                                      ProgressPosition(context_.variables.GetVariable("PROGRESS"))});
    };
  if (how.stopOnCancel)
    turns.after = [this, &worker] {
      if (cancelled_) worker.RequestStop();
    };
  worker.Start();
  workers::WaitForWorker(context_.platform.loop, worker, turns);
}

// Records TARGETDIR as expanded at show time, together with the part below its deepest existing
// folder. SetTargetFolder later builds the new target from a chosen folder and this tail.
void DialogPool::SplitTarget(DialogForm& form) {
  const std::string target = context_.variables.ExpandPath(context_.variables.GetVariable("TARGETDIR"));
  TargetSplit split = SplitAtDeepestExisting(target, context_.platform.files);
  form.targetAtShow = target;
  form.targetTail = split.tail;
}

// A page is centred when recentre_ is set or when its size differs from the last placed page.
// Otherwise it takes the position the last page was left at. Example: on a 1024x768 screen a
// 500x400 page goes to left 262, top 184.
void DialogPool::Place(DialogForm& form) {
  const std::string& name = form.model.root.Name();
  platform::Rect bounds = *WindowOf(form).Read(name).bounds;
  if (!recentre_ && (bounds.width != placement_.width || bounds.height != placement_.height))
    recentre_ = true;
  if (recentre_) {
    platform::Size screen = context_.platform.windows.ScreenSize();
    bounds.left = (screen.width - bounds.width) / 2;
    bounds.top = (screen.height - bounds.height) / 2;
    placement_.width = bounds.width;
    placement_.height = bounds.height;
  } else {
    bounds.left = placement_.left;
    bounds.top = placement_.top;
  }
  recentre_ = false;
  WindowOf(form).Apply(name, {.bounds = bounds});
}

platform::DialogWindow& DialogPool::WindowOf(DialogForm& form) {
  // The window is made on first use only, so a silent setup never makes one.
  if (!form.window) form.window = context_.platform.windows.Create(form.model, form.events);
  return *form.window;
}

void DialogPool::HideWindowOf(DialogForm* form) {
  if (form && form->window) form->window->Hide();
}

// closable is false while the page is displayed, so its close requests are refused. show runs
// twice: first before the previous page is hidden, then again after displayed_ moves to this page.
void DialogPool::MakeDisplayed(DialogForm& form) {
  form.closable = false;
  const std::string& name = form.model.root.Name();
  auto show = [&] {
    // TARGETDIR is split only when the window is not already visible, so the second show does not
    // split it again.
    if (!WindowOf(form).Read(name).visible.value_or(false)) SplitTarget(form);
    // In the tray the page waits until the user restores the setup.
    if (MinimisedToTray()) {
      images_->formToShowOnRestore = &form;
      return;
    }
    WindowOf(form).Show();
    shownWindow_ = WindowOf(form).Handle();
    context_.platform.loop.PumpPending();
  };
  show();
  if (displayed_ && displayed_ != &form) {
    displayed_->closable = true;
    HideWindowOf(displayed_);
    // The last unbound page is hidden as well, unless it is the page now being shown.
    if (lastUnbound_ != &form) HideWindowOf(lastUnbound_);
    context_.platform.loop.PumpPending();
  }
  displayed_ = &form;
  show();
}

// In silent mode Show answers Next at once, without placing the page. A modal page resets
// resultCode and waits until a handler sets it: Cancel 2, Next 6, Back 7, Custom 8. A modeless
// page returns its window handle at once and keeps currentKey_.
DialogAnswer DialogPool::Show(const std::string& key, bool modal) {
  DialogForm& form = FormOf(key);
  cancelled_ = false;
  currentKey_ = key;
  if (context_.variables.Silent()) return {kResultNext, "", 0};
  Place(form);
  const std::string& name = form.model.root.Name();
  DialogAnswer answer;
  if (modal) {
    form.resultCode = kResultRunning;
    MakeDisplayed(form);
    WindowOf(form).WaitUntil([&form] { return form.resultCode != kResultRunning; });
    answer.code = form.resultCode;
    if (answer.code == kResultCustom) answer.customResult = form.customResult;
    currentKey_.clear();
  } else {
    answer.window = WindowOf(form).Handle();
    MakeDisplayed(form);
  }
  // Where the user left the page is where the next one of its size goes.
  platform::Rect bounds = *WindowOf(form).Read(name).bounds;
  placement_.left = bounds.left;
  placement_.top = bounds.top;
  return answer;
}

// The rules run once more after bound is cleared.
void DialogPool::Unbind(const std::string& key) {
  // The window keeps calling the handlers, which do nothing for an unbound page. The page is
  // remembered so that the next display hides it.
  lastUnbound_ = &FormOf(key);
  lastUnbound_->bound = false;
  StopReadingTracking(*lastUnbound_);
  EvaluateRules(*lastUnbound_);
}

void DialogPool::EvaluateRules(DialogForm& form) {
  // The rules' writes are the engine's: the controls' own handlers ignore them.
  FlagScope updating(updating_, true);
  PageProperties properties(form);
  EvaluatePageRules(form.parsedRules, properties);
}

DialogAnswer DialogPool::Display(std::size_t commandIndex, DialogMode mode) {
  const std::string key = std::to_string(commandIndex);
  // Throws for an index with no loaded page before any state changes.
  FormOf(key);
  const bool silent = context_.variables.Silent();
  if (!previousKey_.empty()) {
    if (!silent) Unbind(previousKey_);
    previousKey_.clear();
  }
  if (!silent) Prepare(key);
  // Any mode other than Modeless counts as modal, but only Modal clears scriptWindow_.
  const bool modal = mode != DialogMode::Modeless;
  DialogAnswer answer = Show(key, modal);
  if (mode == DialogMode::Modal) scriptWindow_ = 0;
  if (modal) {
    // Only a modal page is unbound by the next Display; a modeless page stays bound.
    previousKey_ = key;
  } else {
    // Silent, no window is shown: there is no script window to report either.
    scriptWindow_ = silent ? 0 : answer.window;
    answer.window = scriptWindow_;
    // A modeless answer carries code 0.
    answer.code = 0;
  }
  return answer;
}

void DialogPool::HideCurrent() {
  DialogForm* form = currentKey_.empty() ? nullptr : Find(currentKey_);
  // A page taken off the screen while the setup is in the tray does not come back with it.
  if (images_) images_->formToShowOnRestore = nullptr;
  // closable is set again so that this window's close requests are accepted.
  if (form) {
    form->closable = true;
    HideWindowOf(form);
  }
  shownWindow_ = 0;
  HideWindowOf(displayed_);
  HideWindowOf(lastUnbound_);
  if (form && displayed_ == form) displayed_ = nullptr;
  currentKey_.clear();
  // The hidden page's position becomes the place for the next page of the same size.
  if (form && form->window) {
    platform::Rect bounds = *form->window->Read(form->model.root.Name()).bounds;
    placement_.left = bounds.left;
    placement_.top = bounds.top;
  }
  context_.platform.loop.PumpPending();
}

void DialogPool::Hide() {
  if (!context_.variables.Silent()) HideCurrent();
  scriptWindow_ = 0;
}

void DialogPool::Release() {
  // The icon goes first, then the pages.
  if (images_) images_->HideTray();
  images_.reset();
  // Pointers into the table are cleared before the table empties.
  displayed_ = lastUnbound_ = nullptr;
  table_.clear();
  designTexts_.clear();
  currentKey_.clear();
  previousKey_.clear();
  shownWindow_ = scriptWindow_ = 0;
}

// closable is false only between MakeDisplayed and HideCurrent, or until another page is
// displayed.
bool DialogPool::OnCloseQuery(DialogForm& form) {
  if (form.closable) return true;
  // Refused: the page the user is on comes back to the front, out of the tray if need be.
  if (images_ && images_->TrayVisible()) {
    RestoreFromTray();
  } else if (DialogForm* shown = FormWithWindow(shownWindow_)) {
    shown->window->Restore();
  }
  return false;
}

DialogForm* DialogPool::FormWithWindow(platform::WindowHandle handle) {
  // Handle 0 stands for no window.
  if (handle == 0) return nullptr;
  for (auto& entry : table_)
    if (entry.second && entry.second->window && entry.second->window->Handle() == handle) return entry.second.get();
  return nullptr;
}

ImageListPool& DialogPool::Images() {
  // Made on first use. Its restore callback brings the setup back from the tray.
  if (!images_) images_ = std::make_unique<ImageListPool>(context_.platform.windows, [this] { RestoreFromTray(); });
  return *images_;
}

void DialogPool::ShowTrayIcon(const std::string& hint) { Images().Tray().Show(hint); }

void DialogPool::HideTrayIcon() {
  if (images_) images_->HideTray();
}

void DialogPool::MinimiseToTray() {
  if (DialogForm* script = FormWithWindow(scriptWindow_)) script->window->Hide();
  // Pages shown while this flag is set are parked in formToShowOnRestore rather than shown.
  Images().minimisedToTray = true;
}

void DialogPool::RestoreScriptWindow() {
  if (DialogForm* script = FormWithWindow(scriptWindow_)) script->window->Restore();
  if (images_) images_->minimisedToTray = false;
}

void DialogPool::ShowBalloon(const platform::Balloon& balloon, const std::string& hint) {
  platform::TrayIcon& tray = Images().Tray();
  tray.Show(hint);
  tray.ShowBalloon(balloon);
}

// The parked page is shown once; exchange clears the pointer first. The shown window is then
// restored whether or not the tray flag was set.
void DialogPool::RestoreFromTray() {
  if (images_ && images_->minimisedToTray) {
    images_->minimisedToTray = false;
    if (DialogForm* waiting = std::exchange(images_->formToShowOnRestore, nullptr)) {
      WindowOf(*waiting).Show();
      shownWindow_ = WindowOf(*waiting).Handle();
      context_.platform.loop.PumpPending();
    }
  }
  if (DialogForm* shown = FormWithWindow(shownWindow_)) shown->window->Restore();
}

void DialogPool::OnMinimised() {
  // Minimising goes to the tray only while the tray icon is visible.
  if (!images_ || !images_->TrayVisible()) return;
  if (DialogForm* shown = FormWithWindow(shownWindow_)) shown->window->Hide();
  images_->minimisedToTray = true;
}

void DialogPool::OnNodeMenu(DialogForm& form, const std::string& component, int item, platform::Point at) {
  // item is the node index; a negative item means no node.
  if (!form.bound || updating_ || item < 0) return;
  const Component* tree = form.model.root.FindComponent(component);
  if (!tree || !IsFeatureTree(*tree)) return;
  FeatureContext features = FeaturesOf(form);
  const auto node = static_cast<std::size_t>(item);
  if (!FeatureMenuAllowed(features, *tree, node)) return;
  std::optional<std::size_t> chosen = context_.platform.windows.ShowPopupMenu(
      WindowOf(form).Handle(), ImageListPool::FeatureMenu(context_.messages), at);
  if (chosen) {
    FlagScope updating(updating_, true);
    // The chosen menu position picks the action from ImageListPool::FeatureMenuActions.
    ApplyFeatureMenuAction(features, *tree, node, ImageListPool::FeatureMenuActions().at(*chosen));
  }
  // Runs even when the menu is dismissed without a choice.
  RefreshInformationTexts(features);
  EvaluateRules(form);
}

void DialogPool::OnClick(DialogForm& form, const std::string& component) {
  if (!form.bound) return;
  // A click on a bound page resets resultCode even while updating_ is set.
  form.resultCode = kResultRunning;
  if (updating_) return;
  const Component* control = form.model.root.FindComponent(component);
  if (!control) return;
  // Check boxes and radio buttons write their variables; their click has no role.
  Binding binding = BindingFor(form);
  if (WriteBack(binding, *control)) {
    EvaluateRules(form);
    return;
  }
  // Tag 1 goes to the next page, Tag 2 goes back, Tag 3 asks to cancel and Tag 4 browses for the
  // target. Tag 5 ends the page with the control's name, and Tag 6 browses into a variable named
  // after the control.
  switch (TagOf(*control)) {
    case 1: form.resultCode = kResultNext; break;
    case 2: form.resultCode = kResultBack; break;
    case 3: AskToCancel(form, *control); break;
    case 4: BrowseTarget(form); break;
    case 5:
      form.resultCode = kResultCustom;
      form.customResult = control->Name();
      break;
    case 6: BrowseIntoVariable(form, *control); break;
    default: break;
  }
  EvaluateRules(form);
}

void DialogPool::OnChange(DialogForm& form, const std::string& component) {
  if (!form.bound || updating_) return;
  const Component* control = form.model.root.FindComponent(component);
  if (!control) return;
  Binding binding = BindingFor(form);
  FeatureContext features = FeaturesOf(form);
  // The steps run in this order: feature focus and checks first, then the control's variable, then
  // dependents, then a chosen target folder, then the rules.
  FocusFeature(features, *control);
  ApplyFeatureChecks(features, *control);
  WriteBack(binding, *control);
  // Only TEdit advances here; TMaskEdit advances in OnKeyUp instead.
  if (EqualsIgnoreCase(control->ClassName(), "TEdit")) AdvanceWhenFull(form, *control);
  RefreshDependents(form);
  // A folder control with Tag 1 writes its chosen folder into the target edits.
  if (IsFolderControl(*control) && TagOf(*control) == 1)
    if (std::optional<std::string> folder = ChosenFolder(binding, *control)) SetTargetFolder(form, *folder);
  EvaluateRules(form);
}

void DialogPool::OnKeyUp(DialogForm& form, const std::string& component) {
  if (!form.bound || updating_) return;
  const Component* control = form.model.root.FindComponent(component);
  if (!control || !EqualsIgnoreCase(control->ClassName(), "TMaskEdit")) return;
  // Nothing selected and the caret past the mask's last position: the edit is done with.
  const std::size_t positions = MaskedEditLength(*control);
  const ControlState now = form.window->Read(control->Name());
  const TextSelection caret = now.selection.value_or(TextSelection{});
  // Example: with a mask of 5 positions and no selection, the caret at 5 moves the focus on, while
  // the caret at 4 does not.
  if (positions > 0 && caret.length == 0 && static_cast<std::size_t>(caret.start) >= positions)
    FocusNextInTabOrder(form, *control);
}

void DialogPool::RefreshDependents(DialogForm& form) {
  FlagScope updating(updating_, true);
  Binding binding = BindingFor(form);
  SyncFollowers(binding);
  FeatureContext features = FeaturesOf(form);
  RefreshInformationTexts(features);
}

void DialogPool::AdvanceWhenFull(DialogForm& form, const Component& edit) {
  const std::int64_t maxLength = edit.IntegerOr("MaxLength", 0);
  // MaxLength 0 or absent means no limit. The length is counted in bytes of the text read back:
  // with MaxLength 4, the text "1234" moves the focus on.
  if (maxLength <= 0 || static_cast<std::int64_t>(form.window->Read(edit.Name()).text.value_or("").size()) < maxLength)
    return;
  FocusNextInTabOrder(form, edit);
}

void DialogPool::FocusNextInTabOrder(DialogForm& form, const Component& control) {
  const std::string* next = NextInTabOrder(form.tabSequence, control);
  if (!next) return;
  try {
    form.window->Focus(*next);
  } catch (const Error&) {
    // A control that cannot take the focus now leaves it where it is.
  }
}

void DialogPool::AskToCancel(DialogForm& form, const Component& control) {
  const std::string caption = WizardCaption(context_.variables.GetVariable("TITLE"),
                                            context_.variables.GetVariable("VORNLOGO"));
  constexpr int kNoIsDefault = 2;
  platform::Answer answer = context_.platform.windows.ShowMessageBox(
      WindowOf(form).Handle(), caption, context_.messages.Get(Msg::CancelQuestion),
      platform::MessageIcon::Question, platform::MessageButtons::YesNo, kNoIsDefault);
  if (answer != platform::Answer::Yes) return;
  cancelled_ = true;
  // On Yes, cancelled_ is set for Refresh and Wait, the button is disabled, and the Cancel result
  // ends the modal wait.
  WindowOf(form).Apply(control.Name(), {.enabled = false});
  form.resultCode = kResultCancel;
}

void DialogPool::BrowseTarget(DialogForm& form) {
  std::optional<std::string> chosen = context_.platform.windows.BrowseForFolder(form.window->Handle());
  if (chosen) SetTargetFolder(form, *chosen);
}

void DialogPool::SetTargetFolder(DialogForm& form, const std::string& folder) {
  // Built from the target as split at show time, so a folder chosen twice replaces the earlier
  // choice rather than adding to it.
  const std::string text = NewTargetText(form.targetAtShow, form.targetTail, folder);
  // Each edit's own change handler writes its variable, as if the user had typed the text.
  for (const Component* edit : TargetEdits(form)) {
    form.window->Apply(edit->Name(), {.text = text});
    // OnChange returns early on an unbound page or while updating_ is set, so those texts then
    // reach no variable.
    OnChange(form, edit->Name());
  }
}

void DialogPool::BrowseIntoVariable(DialogForm& form, const Component& control) {
  std::optional<std::string> chosen = context_.platform.windows.BrowseForFolder(form.window->Handle());
  if (!chosen) return;
  // The variable is the control's name in upper case, and a backslash is appended: choosing
  // C:\Data stores "C:\Data\".
  context_.variables.SetVariable(ToUpperAscii(control.Name()), *chosen + "\\", "SetCustomDirectoryEditText");
  RefreshDependents(form);
}

}  // namespace zev::ui
