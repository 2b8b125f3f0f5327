// Page controls: the tab row with the active tab raised, the sheet's body below it.
#include <algorithm>
#include <vector>

#include "setup/platform/sim/sim_page_colours.h"
#include "setup/platform/sim/sim_page_controls.h"
#include "setup/platform/sim/sim_page_widgets.h"

namespace zev::sim {
namespace {

using platform::Rect;
using render::Canvas;

constexpr int kTabPadding = 6;  // on each side of a tab's caption
constexpr int kActiveRise = 2;  // how far the active tab stands above and beside the others

// A tab: white left and top, the shadow and dark shadow down its right side, corners cut.
void Tab(Canvas& canvas, const Rect& r, render::Rgb face) {
  const int right = r.left + r.width - 1;
  canvas.FillRect({r.left + 1, r.top + 1, r.width - 2, r.height - 1}, face);
  canvas.FillRect({r.left, r.top + 2, 1, r.height - 2}, kHighlightColour);
  canvas.Plot(r.left + 1, r.top + 1, kHighlightColour);
  canvas.FillRect({r.left + 2, r.top, r.width - 4, 1}, kHighlightColour);
  canvas.FillRect({right - 1, r.top + 1, 1, r.height - 1}, kShadowColour);
  canvas.FillRect({right, r.top + 2, 1, r.height - 2}, kDarkShadowColour);
  canvas.Plot(right - 1, r.top + 1, kDarkShadowColour);
}

}  // namespace

void DrawPageControl(Canvas& canvas, const ControlView& view) {
  const SimWindowRecord& record = view.record;
  const Rect& r = view.rect;
  const render::Rgb face = ClassicColour(view.Plan().colour);
  const int row = ui::TabRowHeight(view.Plan().font);
  const Rect body{r.left, r.top + row, r.width, r.height - row};
  canvas.FillRect(body, face);
  RaisedEdge(canvas, body);

  std::vector<std::size_t> sheets;
  for (std::size_t i = view.index + 1; i < record.plan.controls.size(); ++i)
    if (record.plan.controls[i].parent == view.index) sheets.push_back(i);
  const int active = view.State().selectedIndex.value_or(-1);
  const render::TextStyle style = StyleOf(view);
  struct Placed {
    Rect rect;
    std::size_t sheet;
  };
  std::vector<Placed> tabs;
  int left = r.left + kActiveRise;
  for (std::size_t sheet : sheets) {
    const CaptionText caption = StripAccelerator(record.states[sheet].text.value_or(""), true);
    const int width = render::TextWidth(caption.text, style) + 2 * kTabPadding;
    tabs.push_back({{left, r.top + kActiveRise, width, row - kActiveRise + 1}, sheet});
    left += width;
  }
  // The active tab last, over its neighbours and the body's top edge.
  auto drawTab = [&](const Placed& tab, bool raised) {
    Rect shape = tab.rect;
    if (raised) shape = {shape.left - kActiveRise, r.top, shape.width + 2 * kActiveRise, row + 2};
    Tab(canvas, shape, face);
    const CaptionText caption = StripAccelerator(record.states[tab.sheet].text.value_or(""), true);
    DrawTextIn(canvas, {shape.left, shape.top + 1, shape.width, row - kActiveRise}, caption, style,
               {ui::Alignment::Centre, Vertical::Centre, false, view.Enabled()});
  };
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (static_cast<int>(i) != active) drawTab(tabs[i], false);
  if (active >= 0 && active < static_cast<int>(tabs.size())) drawTab(tabs[static_cast<std::size_t>(active)], true);
}

void DrawTabSheet(Canvas& canvas, const ControlView& view) {
  canvas.FillRect(view.rect, ClassicColour(view.Plan().colour));
}

}  // namespace zev::sim
