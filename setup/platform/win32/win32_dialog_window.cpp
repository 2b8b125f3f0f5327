/*
 * Win32DialogWindow owns a form's top-level window and the windows of its controls. Construction
 * creates the form and then every control in plan order, so controls_[i] matches plan_.controls[i]
 * with id kFirstControlId + i. It then sets the z-order and groups, all while quiet_ holds back
 * events. The window procedure finds the object through the window's user data and passes messages
 * to OnMessage; an exception thrown there is handed to the loop rather than returned to the
 * system. Apply reads a control, merges the change, and writes it back. ShowModal disables the
 * thread's other windows and pumps the loop until EndModal or a close request sets modalResult_.
 */
#include "setup/platform/win32/win32_dialog_window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "setup/platform/error.h"
#include "setup/platform/text_util.h"
#include "setup/platform/win32/system_error.h"
#include "setup/platform/win32/win32_control_classes.h"
#include "setup/platform/win32/win32_form_frame.h"
#include "setup/platform/win32/win32_glass.h"
#include "setup/platform/win32/win32_page_control.h"
#include "setup/platform/win32/win32_window_class.h"

namespace zev::win32 {
namespace {

// Control i gets id 100 + i, so control 3 has 103; starting above the standard ids keeps IDOK and
// IDCANCEL from ever naming a control.
constexpr int kFirstControlId = 100;

struct OtherWindows {
  HWND modal;
  std::vector<HWND> disabled;
};

BOOL CALLBACK DisableOther(HWND window, LPARAM state) {
  auto* others = reinterpret_cast<OtherWindows*>(state);
  // Only windows that are visible and enabled are disabled and recorded, so ending the modal loop
  // re-enables exactly those; TRUE keeps the enumeration going.
  if (window != others->modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    others->disabled.push_back(window);
  }
  return TRUE;
}

// Holds a counter above zero while it lives.
class Raised {
 public:
  // The counter goes back down on every exit, exceptions included, and nested holders simply
  // stack.
  explicit Raised(int& counter) : counter_(counter) { ++counter_; }
  ~Raised() { --counter_; }
  Raised(const Raised&) = delete;
  Raised& operator=(const Raised&) = delete;

 private:
  int& counter_;
};

}  // namespace

Win32DialogWindow::Win32DialogWindow(ui::FormPlan plan, platform::DialogEvents events,
                                     Win32UiLoop& loop,
                                     std::shared_ptr<const UniqueModule> commonControls)
    : plan_(std::move(plan)),
      events_(std::move(events)),
      loop_(loop),
      commonControls_(std::move(commonControls)) {
  // Events caused by building the form are not reported.
  Raised quiet(quiet_);
  CreateForm();
  CreateControls();
  ArrangeChildren();
  if (plan_.glass) ExtendGlass(window_.Get(), *plan_.glass);
  loop_.AddDialog(window_.Get());
  if (*plan_.Form().state.visible) Show();
}

Win32DialogWindow::~Win32DialogWindow() {
  loop_.RemoveDialog(window_.Get());
  // Messages of the window's last moments find no object any more.
  if (window_) SetWindowLongPtrA(window_.Get(), GWLP_USERDATA, 0);
}

void Win32DialogWindow::CreateForm() {
  const ui::PlannedControl& form = plan_.Form();
  // A system-colour index plus one is the Win32 way to give a class brush by system colour.
  EnsureWindowClass(form.className.c_str(), &Win32DialogWindow::WindowProc,
                    reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  FrameStyle frame = FrameStyleOf(plan_);
  platform::Rect bounds = OuterBounds(plan_, frame);
  window_.Reset(CreateWindowExA(frame.exStyle, form.className.c_str(), form.state.text->c_str(),
                                frame.style, bounds.left, bounds.top, bounds.width, bounds.height,
                                nullptr, nullptr, GetModuleHandleA(nullptr), this));
  if (!window_)
    throw Error("Cannot create the window " + form.Describe() + ". " + SystemErrorText(GetLastError()));
  SendMessageA(window_.Get(), WM_SETFONT, reinterpret_cast<WPARAM>(resources_.gdi.Font(form.font)), FALSE);
  // The form is entry 0 of controls_, matching the plan's index 0.
  controls_.push_back(window_.Get());
}

void Win32DialogWindow::CreateControls() {
  for (std::size_t i = 1; i < plan_.controls.size(); ++i) {
    const ui::PlannedControl& control = plan_.controls[i];
    // A control's parent must come earlier in the plan, because controls_ holds only the windows
    // created so far.
    controls_.push_back(CreateControl(controls_[control.parent], kFirstControlId + static_cast<int>(i), control,
                                      resources_));
  }
  // A second pass, because pages need all their sheets and an up-down's associate may be planned
  // after it.
  for (std::size_t i = 1; i < plan_.controls.size(); ++i) {
    const ui::PlannedControl& control = plan_.controls[i];
    // A negative selected index leaves the page control without a selection.
    if (control.kind == ui::ControlKind::PageControl && *control.state.selectedIndex >= 0)
      SelectPage(controls_[i], *control.state.selectedIndex, control.Describe());
    if (control.kind != ui::ControlKind::UpDown || control.associate.empty()) continue;
    // An up-down steps the number in its associate, which shows the up-down's position.
    auto buddy = std::find_if(plan_.controls.begin(), plan_.controls.end(), [&](const ui::PlannedControl& c) {
      // Associates are matched by name without regard to case.
      return EqualsIgnoreCase(c.name, control.associate);
    });
    if (buddy == plan_.controls.end()) continue;
    SendMessageA(controls_[i], UDM_SETBUDDY, reinterpret_cast<WPARAM>(controls_[buddy - plan_.controls.begin()]), 0);
    // The position is set after the buddy, so the buddy shows it from the start.
    SendMessageA(controls_[i], UDM_SETPOS32, 0, *control.state.position);
  }
}

void Win32DialogWindow::ArrangeChildren() {
  // Parent 0 is the form; each pass scans the whole plan for that parent's children.
  for (std::size_t parent = 0; parent < plan_.controls.size(); ++parent) {
    std::vector<std::size_t> children;
    for (std::size_t i = 1; i < plan_.controls.size(); ++i)
      if (plan_.controls[i].parent == parent) children.push_back(i);
    // The stable sort keeps plan order among equals; only rank 0 is also ordered by tab order, so
    // tab orders 2, 0 and 1 become 0, 1 and 2.
    std::stable_sort(children.begin(), children.end(), [&](std::size_t a, std::size_t b) {
      const ui::PlannedControl &first = plan_.controls[a], &second = plan_.controls[b];
      if (StackingRank(first) != StackingRank(second)) return StackingRank(first) < StackingRank(second);
      return StackingRank(first) == 0 && first.tabOrder < second.tabOrder;
    });
    // Each child is placed under the one before, so the sorted order becomes the z-order from the
    // top, which the dialog manager follows for Tab.
    HWND above = HWND_TOP;
    bool radioGroup = false;
    for (std::size_t child : children) {
      HWND window = controls_[child];
      SetWindowPos(window, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
      above = window;
      // One radio group per parent; any other windowed control ends it for the arrow keys.
      const bool radio = plan_.controls[child].kind == ui::ControlKind::RadioButton;
      // The first radio of a parent starts a group and later ones join it, whatever lies between;
      // every rank 0 or 1 control starts one. So radio, radio, edit, radio puts WS_GROUP on the
      // first radio and the edit only.
      const bool startsGroup = radio ? !std::exchange(radioGroup, true) : StackingRank(plan_.controls[child]) <= 1;
      LONG style = GetWindowLongA(window, GWL_STYLE);
      SetWindowLongA(window, GWL_STYLE, startsGroup ? style | WS_GROUP : style & ~WS_GROUP);
    }
  }
}

LRESULT CALLBACK Win32DialogWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* creation = reinterpret_cast<CREATESTRUCTA*>(lParam);
    // WM_NCCREATE is the first message carrying the creation parameter; storing it here lets the
    // lookup below find the object.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32DialogWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // The pointer is read before it is cleared, so WM_NCDESTROY itself still reaches OnMessage.
  if (message == WM_NCDESTROY) SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  if (self) {
    try {
      if (std::optional<LRESULT> result = self->OnMessage(message, wParam, lParam)) return *result;
    } catch (...) {
      // The exception is kept for the loop to rethrow, and 0 is answered to the system.
      self->loop_.Defer(std::current_exception());
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void Win32DialogWindow::CloseRequested() {
  // A close query that answers false cancels the close.
  if (events_.closeQuery && !events_.closeQuery()) return;
  if (modal_)
    modalResult_ = platform::kModalCancel;
  else
    Hide();
}

platform::WindowHandle Win32DialogWindow::Handle() const {
  return reinterpret_cast<platform::WindowHandle>(window_.Get());
}

HWND Win32DialogWindow::ControlWindow(std::string_view component) const {
  return controls_[plan_.IndexOf(component)];
}

std::string Win32DialogWindow::FocusedComponent() const {
  std::optional<std::size_t> index = IndexOfWindow(GetFocus());
  // Focus outside the form gives an empty name.
  return index ? plan_.controls[*index].name : std::string();
}

void Win32DialogWindow::Apply(std::string_view component, const ui::ControlState& change) {
  std::size_t index = plan_.IndexOf(component);
  const ui::PlannedControl& control = plan_.controls[index];
  // The change is merged into what the window shows now, so fields it leaves out keep their
  // current values.
  ui::ControlState merged = ui::Merged(control.kind, ReadControl(controls_[index], control), change, control.Describe());
  // Changes made by the program do not come back as events.
  Raised quiet(quiet_);
  if (control.kind == ui::ControlKind::PageControl && change.selectedIndex)
    SelectPage(controls_[index], *merged.selectedIndex, control.Describe());
  WriteControl(controls_[index], control, change, merged);
  // The form's visibility goes through Show and Hide, which refuse while it is modal.
  if (index == 0 && change.visible) *change.visible ? Show() : Hide();
}

ui::ControlState Win32DialogWindow::Read(std::string_view component) const {
  std::size_t index = plan_.IndexOf(component);
  return ReadControl(controls_[index], plan_.controls[index]);
}

ui::VerticalScroll Win32DialogWindow::VerticalScrollOf(std::string_view component) const {
  std::size_t index = plan_.IndexOf(component);
  if (plan_.controls[index].kind != ui::ControlKind::Memo)
    throw Error(plan_.controls[index].Describe() + " is not a memo");
  HWND memo = controls_[index];
  ui::VerticalScroll scroll;
  // Without a vertical bar, the scroll fields keep their defaults.
  scroll.hasBar = (GetWindowLongA(memo, GWL_STYLE) & WS_VSCROLL) != 0;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  if (scroll.hasBar && GetScrollInfo(memo, SB_VERT, &info)) {
    scroll.position = info.nPos;
    scroll.maximum = info.nMax;
    scroll.page = static_cast<int>(info.nPage);
  }
  return scroll;
}

void Win32DialogWindow::Present() {
  HWND window = window_.Get();
  // Shown again while up (the pool shows a page on both sides of hiding the last one): the
  // focus stays where the user may already have moved it; activation brings it back.
  const bool wasShown = IsWindowVisible(window);
  // Greyed before the frame is first drawn.
  if (HMENU menu = GetSystemMenu(window, FALSE)) EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetActiveWindow(window);
  if (wasShown) return;
  // Only on the first showing does the first tab stop get the focus.
  if (HWND first = GetNextDlgTabItem(window, nullptr, FALSE)) SetFocus(first);
}

void Win32DialogWindow::Show() {
  if (modal_) throw Error(Name() + " is shown modally");
  Present();
}

void Win32DialogWindow::Restore() {
  HWND window = window_.Get();
  // A modal window is already visible, so only a modeless one is shown here.
  if (!modal_) ShowWindow(window, SW_SHOW);
  BringWindowToTop(window);
  // SC_RESTORE undoes minimising.
  SendMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  SetForegroundWindow(window);
}

void Win32DialogWindow::Hide() {
  if (modal_) throw Error(Name() + " is shown modally; EndModal ends it");
  ShowWindow(window_.Get(), SW_HIDE);
}

int Win32DialogWindow::ShowModal() {
  HWND window = window_.Get();
  // A window already shown, modally or not, cannot become modal.
  if (modal_ || IsWindowVisible(window)) throw Error(Name() + " is already shown");
  OtherWindows others{window, {}};
  // Every other visible, enabled window of this thread is disabled for the length of the loop.
  EnumThreadWindows(GetCurrentThreadId(), &DisableOther, reinterpret_cast<LPARAM>(&others));
  modal_ = true;
  // Any stale result from an earlier run is cleared.
  modalResult_.reset();
  Present();
  auto end = [&] {
    modal_ = false;
    // The others first, so that one of them takes the activation back.
    for (HWND other : others.disabled) EnableWindow(other, TRUE);
    ShowWindow(window, SW_HIDE);
  };
  try {
    while (!modalResult_) loop_.PumpOne(platform::UiLoop::kForever);
  } catch (...) {
    end();
    throw;
  }
  end();
  // The result is cleared again as it is returned.
  return *std::exchange(modalResult_, std::nullopt);
}

void Win32DialogWindow::EndModal(int result) {
  if (!modal_) throw Error(Name() + " is not shown modally");
  if (result == 0) throw Error("A modal result of 0 does not end " + Name());
  modalResult_ = result;
}

void Win32DialogWindow::WaitUntil(const std::function<bool()>& done) {
  while (!done()) loop_.PumpOne(platform::UiLoop::kForever);
}

void Win32DialogWindow::Focus(std::string_view component) {
  std::size_t index = plan_.IndexOf(component);
  HWND control = controls_[index];
  // Hidden and disabled controls, and controls without a tab stop, are refused.
  if (!IsWindowVisible(control) || !IsWindowEnabled(control) || !plan_.controls[index].tabStop)
    throw Error(plan_.controls[index].Describe() + " cannot take the focus");
  SetFocus(control);
}

void Win32DialogWindow::Repaint() {
  RedrawWindow(window_.Get(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
}

std::optional<std::size_t> Win32DialogWindow::IndexOfWindow(HWND window) const {
  // Walking up through parents maps a control's inner windows to the control; the search starts at
  // 1, so the form itself never matches, and a null window gives none.
  for (; window && window != window_.Get(); window = GetParent(window)) {
    auto found = std::find(controls_.begin() + 1, controls_.end(), window);
    if (found != controls_.end()) return static_cast<std::size_t>(found - controls_.begin());
  }
  return std::nullopt;
}

std::optional<std::size_t> Win32DialogWindow::IndexOfId(int id) const {
  // Id 103 gives index 3; ids at or below 100, or beyond the last control, give none.
  const int index = id - kFirstControlId;
  if (index < 1 || index >= static_cast<int>(controls_.size())) return std::nullopt;
  return static_cast<std::size_t>(index);
}

std::optional<std::size_t> Win32DialogWindow::MarkedButton(bool cancel) const {
  for (std::size_t i = 1; i < plan_.controls.size(); ++i) {
    const ui::PlannedControl& c = plan_.controls[i];
    // The first button in plan order marked default (or cancel) that is visible and enabled wins.
    if (c.kind != ui::ControlKind::Button || (cancel ? !c.isCancel : !c.isDefault)) continue;
    if (IsWindowVisible(controls_[i]) && IsWindowEnabled(controls_[i])) return i;
  }
  return std::nullopt;
}

void Win32DialogWindow::Tell(const ControlEvent& event, std::size_t index) {
  // Nothing is reported while quiet_ is above zero or when no handler is set.
  if (!quiet_ && event) event(plan_.controls[index].name);
}

void Win32DialogWindow::Click(std::size_t index) { Tell(events_.click, index); }

void Win32DialogWindow::Changed(std::size_t index) { Tell(events_.change, index); }

// Every radio button with the same parent is unchecked except the given one, which is checked.
void Win32DialogWindow::CheckRadio(std::size_t index) {
  // One checked radio button per parent, whatever the dialog manager takes for a group.
  for (std::size_t i = 1; i < plan_.controls.size(); ++i)
    if (plan_.controls[i].kind == ui::ControlKind::RadioButton && plan_.controls[i].parent == plan_.controls[index].parent)
      SendMessageA(controls_[i], BM_SETCHECK, i == index ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace zev::win32
