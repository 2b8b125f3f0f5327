#pragma once
#include <windows.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "setup/platform/window_system.h"
#include "setup/platform/win32/unique_handles.h"
#include "setup/platform/win32/win32_ui_loop.h"
#include "setup/ui/form_plan.h"

namespace zev::win32 {

// A form as a top-level window of the form's class name, its controls native child windows.
// ShowModal pumps the loop, which also runs the events; an exception an event throws comes out
// of the loop's pump.
class Win32DialogWindow final : public platform::DialogWindow {
 public:
  // commonControls keeps comctl32 loaded while the window's progress bars exist.
  Win32DialogWindow(ui::FormPlan plan, platform::DialogEvents events, Win32UiLoop& loop,
                    std::shared_ptr<const UniqueModule> commonControls);
  ~Win32DialogWindow() override;

  const std::string& Name() const override { return plan_.Form().name; }
  platform::WindowHandle Handle() const override;
  void Apply(std::string_view component, const ui::ControlState& change) override;
  ui::ControlState Read(std::string_view component) const override;
  void Show() override;
  int ShowModal() override;
  void EndModal(int result) override;
  void Hide() override;
  void WaitUntil(const std::function<bool()>& done) override;
  void Repaint() override;

  // The native window of a component (the form's own for its name).
  HWND ControlWindow(std::string_view component) const;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateForm();
  void CloseRequested();

  ui::FormPlan plan_;
  platform::DialogEvents events_;
  Win32UiLoop& loop_;
  std::shared_ptr<const UniqueModule> commonControls_;
  // Font and pictures outlive the window that shows them (members go in reverse order).
  UniqueFont font_;
  std::vector<UniqueBitmap> pictures_;
  UniqueWindow window_;
  std::vector<HWND> controls_;  // one per control of the plan, the form first
  bool modal_ = false;
  std::optional<int> modalResult_;
};

}  // namespace zev::win32
