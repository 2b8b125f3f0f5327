/*
 * Moves range and position between a progress bar, track bar or up-down control and a
 * ui::ControlState, each kind through its own messages. ReadRange fills the state from the
 * control. WriteRange applies only the parts a change sets, taking their values from a merged
 * state. Any other control kind is left alone by both.
 */
#include "setup/platform/win32/win32_range_controls.h"

#include <commctrl.h>

namespace zev::win32 {

void ReadRange(HWND control, ui::ControlKind kind, ui::ControlState& state) {
  auto ask = [control](UINT message, WPARAM wParam = 0) {
    return static_cast<int>(SendMessageA(control, message, wParam, 0));
  };
  switch (kind) {
    case ui::ControlKind::ProgressBar:
      // For PBM_GETRANGE, wParam TRUE asks for the low limit and FALSE for the high one.
      state.minimum = ask(PBM_GETRANGE, TRUE);
      state.maximum = ask(PBM_GETRANGE, FALSE);
      state.position = ask(PBM_GETPOS);
      state.marquee = (GetWindowLongA(control, GWL_STYLE) & PBS_MARQUEE) != 0;
      return;
    case ui::ControlKind::TrackBar:
      state.minimum = ask(TBM_GETRANGEMIN);
      state.maximum = ask(TBM_GETRANGEMAX);
      state.position = ask(TBM_GETPOS);
      return;
    case ui::ControlKind::UpDown: {
      int minimum = 0, maximum = 0;
      // UDM_GETRANGE32 hands back both limits through the two pointers rather than as its result.
      SendMessageA(control, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&minimum), reinterpret_cast<LPARAM>(&maximum));
      state.minimum = minimum;
      state.maximum = maximum;
      state.position = ask(UDM_GETPOS32);
      return;
    }
    default: return;
  }
}

namespace {

// The style goes first and the bar is told to move: the marquee message alone does nothing on
// a bar without the style. Systems before XP have no marquee and keep a plain bar.
void SetMarquee(HWND bar, bool on) {
  LONG style = GetWindowLongA(bar, GWL_STYLE);
  // Nothing is sent when the style already matches the wish.
  if (((style & PBS_MARQUEE) != 0) == on) return;
  SetWindowLongA(bar, GWL_STYLE, on ? style | PBS_MARQUEE : style & ~PBS_MARQUEE);
  constexpr LPARAM kStepMilliseconds = 100;
  SendMessageA(bar, PBM_SETMARQUEE, on ? TRUE : FALSE, kStepMilliseconds);
}

}  // namespace

void WriteRange(HWND control, ui::ControlKind kind, const ui::ControlState& change, const ui::ControlState& merged) {
  if (kind == ui::ControlKind::ProgressBar && change.marquee) SetMarquee(control, *change.marquee);
  // Either limit changing sends both, using merged for the other: a change of the maximum alone to
  // 200, with a merged minimum of 0, sends 0 and 200.
  const bool range = change.minimum || change.maximum;
  if (!range && !change.position) return;
  // Reached only when range or position changes, and then merged must hold all three values, since
  // they are dereferenced unchecked.
  const int minimum = *merged.minimum, maximum = *merged.maximum, position = *merged.position;
  switch (kind) {
    case ui::ControlKind::ProgressBar:
      if (range) SendMessageA(control, PBM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
      SendMessageA(control, PBM_SETPOS, static_cast<WPARAM>(position), 0);
      return;
    case ui::ControlKind::TrackBar:
      if (range) {
        // The limits are set without redrawing; the TBM_SETPOS below redraws once.
        SendMessageA(control, TBM_SETRANGEMIN, FALSE, minimum);
        SendMessageA(control, TBM_SETRANGEMAX, FALSE, maximum);
      }
      SendMessageA(control, TBM_SETPOS, TRUE, position);
      return;
    case ui::ControlKind::UpDown:
      if (range) SendMessageA(control, UDM_SETRANGE32, static_cast<WPARAM>(minimum), maximum);
      SendMessageA(control, UDM_SETPOS32, 0, position);
      return;
    default: return;
  }
}

}  // namespace zev::win32
