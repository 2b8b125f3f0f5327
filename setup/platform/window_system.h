#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/platform/geometry.h"
#include "setup/ui/control_state.h"
#include "setup/ui/form_model.h"

namespace zev::platform {

// A window handle as a number; 0 means no window.
using WindowHandle = std::uintptr_t;

// Buttons as the system numbers them: what a message box answers, and the usual results of a
// modal window. None: no box could be shown.
enum class Answer : int { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };
inline constexpr int kModalCancel = static_cast<int>(Answer::Cancel);

// Message box buttons and icons with the system's numbers (scripts name them by number).
enum class MessageButtons : unsigned {
  Ok = 0,
  OkCancel = 1,
  AbortRetryIgnore = 2,
  YesNoCancel = 3,
  YesNo = 4,
  RetryCancel = 5,
};
enum class MessageIcon : unsigned { None = 0, Error = 16, Question = 32, Warning = 48, Information = 64 };

struct DialogEvents {
  // The user asks to close the window (title-bar button, Alt+F4). True lets it close: a modal
  // window then ends with kModalCancel, a modeless one hides. Without a handler it closes.
  std::function<bool()> closeQuery;
  // The user clicked a control (a button, a check box, a label, an image or a shape, on
  // mouse-up); the argument is its component name. Return and Escape press the form's default
  // and cancel buttons, which counts as their click.
  std::function<void(const std::string& component)> click;
  // The user changed a control's value (typed in an edit, selected in a list, combo or tree,
  // moved a track bar, checked an item of a check list).
  std::function<void(const std::string& component)> change;
  // The user scrolled a memo or rich edit vertically (scroll bar or mouse wheel); its
  // VerticalScrollOf tells where it now stands.
  std::function<void(const std::string& component)> scrolled;
  // The user released a key in a one-line edit, after the edit handled it: its text and
  // selection (Read) show where the caret now stands.
  std::function<void(const std::string& component)> keyUp;
  // The user minimised the window (after the system did).
  std::function<void()> minimised;
  // The user asked for a tree node's menu (a click on its image, or the context-menu key on
  // the selected node): the tree, the node's place in its items, and where the menu opens on
  // the screen.
  std::function<void(const std::string& component, int item, Point at)> nodeMenu;
};

// A balloon over the notification-area icon. Old systems (before Windows 2000 and Me) have no
// balloons of the shell: the fallback draws its own and numbers its kinds its own way.
enum class BalloonIcon : int { None = 0, Information = 1, Warning = 2, Error = 3 };
struct Balloon {
  std::string title;
  std::string text;
  BalloonIcon icon = BalloonIcon::None;
  int timeoutMs = 3000;
  bool fallback = false;
};

struct TrayEvents {
  std::function<void()> click;
  std::function<void()> doubleClick;
};

// The program's icon in the notification area. UI thread only.
class TrayIcon {
 public:
  // Removes the icon.
  virtual ~TrayIcon() = default;
  // The hint the shell shows at most (longer ones are cut).
  static constexpr std::size_t kMaxHint = 127;
  // Makes the icon visible with the hint, or changes the hint of the visible icon.
  virtual void Show(const std::string& hint) = 0;
  virtual void Hide() = 0;
  virtual bool Visible() const = 0;
  // Shows the balloon over the icon, which must be visible.
  virtual void ShowBalloon(const Balloon& balloon) = 0;
};

// An item of a popup menu: "-" as the caption is a separator; image -1 for none.
struct MenuItem {
  std::string caption;
  int image = -1;
  bool visible = true;
};

// A window built from a form model. Its controls are reached by component name, the form itself
// by its own name. UI thread only.
class DialogWindow {
 public:
  // Destroys the window.
  virtual ~DialogWindow() = default;

  virtual const std::string& Name() const = 0;
  virtual WindowHandle Handle() const = 0;

  // Sets the fields of the change on the component. Error for a component the form lacks, a
  // field its kind of control does not have, or a value it cannot take.
  virtual void Apply(std::string_view component, const ui::ControlState& change) = 0;
  // Every field the component's kind has, as the control holds it now. A form's bounds are its
  // outer rectangle on the screen, a control's its rectangle in its parent's client area (the
  // form's, or its container's), as the form plan places it.
  virtual ui::ControlState Read(std::string_view component) const = 0;
  // Where a memo's text stands in its vertical scroll bar. Error for a component that is not a
  // memo.
  virtual ui::VerticalScroll VerticalScrollOf(std::string_view component) const = 0;

  // Shows the window without waiting.
  virtual void Show() = 0;
  // Shows the window and handles messages until EndModal or a close ends it; the other windows
  // of the program take no input meanwhile. Returns the result. Error when the window is
  // already shown.
  virtual int ShowModal() = 0;
  // Ends ShowModal with the result (not 0). Error when the window is not shown modally.
  virtual void EndModal(int result) = 0;
  virtual void Hide() = 0;
  // Handles messages one at a time, the window's events included, until done() holds; the
  // window is shown and stays shown. A modal page waits for its result this way.
  virtual void WaitUntil(const std::function<bool()>& done) = 0;
  // Gives the control the keyboard focus. Error when it is hidden, disabled or cannot take the
  // focus.
  virtual void Focus(std::string_view component) = 0;
  // Paints the window and its controls now, without waiting for a message loop.
  virtual void Repaint() = 0;
  // Shows the window, restores it when minimised, raises it and makes it the foreground window.
  virtual void Restore() = 0;
};

// Builds windows and shows message boxes. UI thread only.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // The primary display in pixels.
  virtual Size ScreenSize() = 0;
  // A hidden window for the form (shown at once when the form says Visible). Error naming the
  // component for anything the form plan refuses (setup/ui/form_plan.h).
  virtual std::unique_ptr<DialogWindow> Create(const ui::FormModel& form,
                                               DialogEvents events = {}) = 0;
  // A modal message box over the owner (none: 0); an owner that no longer exists is left out.
  // defaultButton counts the box's buttons from 1.
  virtual Answer ShowMessageBox(WindowHandle owner, const std::string& caption,
                                const std::string& text, MessageIcon icon,
                                MessageButtons buttons, int defaultButton = 1) = 0;
  // The shell's folder chooser over the owner: file-system folders only, the title above the
  // tree (none when empty), nothing preselected. The chosen folder without a trailing
  // backslash; nothing when the user cancels.
  virtual std::optional<std::string> BrowseForFolder(WindowHandle owner, const std::string& title = {}) = 0;
  // A hidden notification-area icon whose clicks go to the events.
  virtual std::unique_ptr<TrayIcon> CreateTrayIcon(TrayEvents events) = 0;
  // A popup menu of the visible items at the screen point, over the owner; the chosen item's
  // place in `items`, nothing when the user dismissed the menu.
  virtual std::optional<std::size_t> ShowPopupMenu(WindowHandle owner, const std::vector<MenuItem>& items,
                                                   Point at) = 0;
};

}  // namespace zev::platform
