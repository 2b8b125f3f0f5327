#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "setup/platform/window_system.h"
#include "setup/platform/win32/unique_handles.h"
#include "setup/platform/win32/win32_controls.h"
#include "setup/platform/win32/win32_ui_loop.h"
#include "setup/ui/form_plan.h"

namespace zev::win32 {

// A form as a top-level window of the form's class name, its controls native child windows
// of the form or of their container. ShowModal pumps the loop, which also runs the events; an
// exception an event throws comes out of the loop's pump. The loop hands the form's keyboard
// input to the dialog manager: Tab and Shift+Tab move through the controls in tab order, Return
// presses the default button, Escape the cancel button (or asks to close without one).
//
// Events come from the user only: what Apply changes tells no handler, as the simulated
// window system does, though native controls report some of it (an edit's new text).
class Win32DialogWindow final : public platform::DialogWindow {
 public:
  // commonControls keeps comctl32 loaded while the window's common controls exist.
  Win32DialogWindow(ui::FormPlan plan, platform::DialogEvents events, Win32UiLoop& loop,
                    std::shared_ptr<const UniqueModule> commonControls);
  ~Win32DialogWindow() override;

  const std::string& Name() const override { return plan_.Form().name; }
  platform::WindowHandle Handle() const override;
  void Apply(std::string_view component, const ui::ControlState& change) override;
  ui::ControlState Read(std::string_view component) const override;
  ui::VerticalScroll VerticalScrollOf(std::string_view component) const override;
  // Shows, activates and focuses the first control in tab order; a form already shown keeps
  // its focus. The title bar's close box is greyed: closing goes through the close query only
  // (Alt+F4, the taskbar).
  void Show() override;
  int ShowModal() override;
  void EndModal(int result) override;
  void Hide() override;
  void WaitUntil(const std::function<bool()>& done) override;
  void Focus(std::string_view component) override;
  void Repaint() override;
  void Restore() override;

  // The native window of a component (the form's own for its name).
  HWND ControlWindow(std::string_view component) const;
  // The component with the keyboard focus; empty when the focus is not in this form.
  std::string FocusedComponent() const;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Handled messages give their result; the others go to the system.
  std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(WPARAM wParam, LPARAM lParam);
  void OnNotify(const NMHDR& header);
  LRESULT OnControlColour(HDC dc, HWND control);
  void OnDrawItem(const DRAWITEMSTRUCT& item);
  std::optional<LRESULT> OnActivate(WPARAM wParam);
  void FocusNext(WPARAM wParam, LPARAM lParam);
  // A tree's node menu: from the keyboard (no point) on the selected node, from the mouse on
  // the node under it when `onImage` asks it to be the node's image.
  void OpenNodeMenu(std::size_t tree, std::optional<POINT> mouse, bool onImage);

  void CreateForm();
  void CreateControls();
  void ArrangeChildren();
  void Present();
  void CloseRequested();
  // The control of a native window, or of the window's control when it is a part of one (a
  // combo box's edit); nothing for other windows.
  std::optional<std::size_t> IndexOfWindow(HWND window) const;
  std::optional<std::size_t> IndexOfId(int id) const;
  // The visible, enabled button marked as the default (or cancel) one.
  std::optional<std::size_t> MarkedButton(bool cancel) const;
  using ControlEvent = std::function<void(const std::string& component)>;
  // The user's doing reaches the handler with the control's name; the program's own changes
  // reach none.
  void Tell(const ControlEvent& event, std::size_t index);
  void Click(std::size_t index);
  void Changed(std::size_t index);
  void CheckRadio(std::size_t index);

  ui::FormPlan plan_;
  platform::DialogEvents events_;
  Win32UiLoop& loop_;
  std::shared_ptr<const UniqueModule> commonControls_;
  // Fonts, brushes and pictures outlive the windows that draw with them (members go in reverse
  // order).
  ControlResources resources_;
  UniqueWindow window_;
  std::vector<HWND> controls_;  // one per control of the plan, the form first
  HWND lastFocus_ = nullptr;
  // Above zero while the program itself changes controls: no events then.
  int quiet_ = 0;
  bool modal_ = false;
  std::optional<int> modalResult_;
};

}  // namespace zev::win32
