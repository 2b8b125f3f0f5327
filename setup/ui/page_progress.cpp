/*
 * On each progress refresh, walks the page's component tree and updates each control by its class
 * and Tag. A Tag-1 static text takes the progress text, and text-bearing controls re-render
 * through the refresher. Tag-1 bars and gauges show the reported range or a marquee, and Tag-100
 * bars show their own variable. The MarqueeState is shared across calls; RefreshPageProgress
 * increments it once per refresh, which paces the stepped marquee.
 */
#include "setup/ui/page_progress.h"

#include <limits>
#include <span>

#include "setup/platform/error.h"
#include "setup/platform/text_util.h"

namespace zev::ui {
namespace {

// Classes whose text is re-rendered on every refresh. A TStaticText reaches this list only when
// its Tag is not 1, because the Tag-1 test comes first.
constexpr std::string_view kFollowingClasses[] = {"TLabel",  "TPanel",  "TButton",    "TRzBmpButton",
                                                  "TBitBtn", "TTabSheet", "TStaticText"};

bool IsOneOf(const std::string& className, std::span<const std::string_view> classes) {
  for (std::string_view c : classes)
    if (EqualsIgnoreCase(c, className)) return true;
  return false;
}

bool FitsInt(std::int64_t value) {
  return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Sets a bar's range and position; a value it cannot take puts the bar at its maximum.
void ShowRange(platform::DialogWindow& window, const std::string& name, std::int64_t minimum,
               std::int64_t maximum, std::int64_t position) {
  try {
    // A value outside int, or an Error from Apply, lands in the catch. It keeps the bar's present
    // range and moves the position to its maximum, or to 100 when the window reports none.
    if (!FitsInt(minimum) || !FitsInt(maximum) || !FitsInt(position))
      throw Error(name + ": the progress does not fit the bar");
    window.Apply(name, {.position = static_cast<int>(position), .minimum = static_cast<int>(minimum),
                        .maximum = static_cast<int>(maximum)});
  } catch (const Error&) {
    ControlState now = window.Read(name);
    window.Apply(name, {.position = now.maximum.value_or(100)});
  }
}

// A Tag-100 bar shows its own variable on a 0-100 scale.
void ShowOwnVariable(platform::DialogWindow& window, const Component& c, const Variables& variables) {
  const int position = ProgressPosition(variables.VariableValue(BoundVariable(c)));
  ControlState change{.minimum = 0, .maximum = 100};
  // The position is sent only when it differs; the 0-100 range is applied every time.
  if (window.Read(c.Name()).position != position) change.position = position;
  window.Apply(c.Name(), change);
}

// An indeterminate Tag-1 bar: the marquee style, or a step every tenth refresh without one.
void ShowMarquee(platform::DialogWindow& window, const std::string& name, MarqueeState& marquee) {
  ControlState now = window.Read(name);
  if (marquee.nativeStyle) {
    if (!now.marquee.value_or(false)) window.Apply(name, {.marquee = true});
    return;
  }
  // At refresh counts 1 to 9 nothing moves. At 10, 20 and so on the bar steps by one and wraps to
  // its minimum after passing its maximum, e.g. 100 then 0 on a 0-100 bar.
  if (marquee.refreshes % 10 != 0) return;
  int next = now.position.value_or(0) + 1;
  window.Apply(name, {.position = next > now.maximum.value_or(100) ? now.minimum.value_or(0) : next});
}

void RefreshControl(DialogForm& form, const Component& c, const Variables& variables,
                    const ProgressValues& values, const TextRefresher& refresh, MarqueeState& marquee) {
  platform::DialogWindow& window = *form.window;
  const std::string& cls = c.ClassName();
  const std::int64_t tag = c.IntegerOr("Tag", 0);
  const bool bar = EqualsIgnoreCase(cls, "TProgressBar");
  const bool gauge = EqualsIgnoreCase(cls, "TGauge");
  if (EqualsIgnoreCase(cls, "TStaticText") && tag == 1) {
    window.Apply(c.Name(), {.text = values.text});
  } else if (IsOneOf(cls, kFollowingClasses)) {
    const std::string present = window.Read(c.Name()).text.value_or("");
    const std::string text = refresh(c.Name(), present, true);
    if (text != present) window.Apply(c.Name(), {.text = text});
  } else if (bar && tag == 1 && variables.GetVariable("PROGRESSMODE") == "MARQUEE") {
    ShowMarquee(window, c.Name(), marquee);
  } else if ((bar || gauge) && tag == 1) {
    // Marquee mode is switched off first so the bar shows the range set below.
    if (bar && window.Read(c.Name()).marquee.value_or(false)) window.Apply(c.Name(), {.marquee = false});
    // The platform's bar counts in 32 bits: larger maxima (byte counts) go in units of 1024.
    const bool scaled = bar && values.maximum > std::numeric_limits<std::int32_t>::max();
    const std::int64_t unit = scaled ? 1024 : 1;
    ShowRange(window, c.Name(), values.minimum / unit, values.maximum / unit, values.position / unit);
  } else if ((bar || gauge) && tag == 100) {
    ShowOwnVariable(window, c, variables);
  }
  for (const Component& child : c.Children()) RefreshControl(form, child, variables, values, refresh, marquee);
}

}  // namespace

void RefreshPageProgress(DialogForm& form, const Variables& variables, const ProgressValues& values,
                         const TextRefresher& refresh, MarqueeState& marquee) {
  ++marquee.refreshes;
  for (const Component& c : form.model.root.Children())
    RefreshControl(form, c, variables, values, refresh, marquee);
}

}  // namespace zev::ui
