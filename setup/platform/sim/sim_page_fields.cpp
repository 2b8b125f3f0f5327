// Edits, memos, lists and check lists, combo boxes and trees: sunken white fields.
#include <algorithm>
#include <string>
#include <vector>

#include "setup/platform/sim/sim_page_colours.h"
#include "setup/platform/sim/sim_page_controls.h"
#include "setup/platform/sim/sim_page_widgets.h"

namespace zev::sim {
namespace {

using platform::Rect;
using render::Canvas;

// These are the widths in pixels of the vertical scroll bar and of the combo's drop-down button;
// both are taken from the right of the field's inner area.
constexpr int kScrollBarWidth = 16;
constexpr int kComboButtonWidth = 16;
// Each tree level shifts a row right by kTreeIndent, and the fold button is a kTreeButtonSize
// square placed within that indent.
constexpr int kTreeIndent = 19;
constexpr int kTreeButtonSize = 9;

// The field's sunken frame (unless it has none) and background; what lies inside it.
Rect Field(Canvas& canvas, const ControlView& view) {
  // Combo boxes always get the sunken frame; other fields get it only when their plan says framed.
  const bool framed = view.Plan().framed || view.Plan().kind == ui::ControlKind::ComboBox;
  if (framed) SunkenEdge(canvas, view.rect);
  // The sunken edge takes two pixels on each side, so a 100x21 edit leaves a 96x17 inner
  // rectangle.
  const Rect inner = framed ? Inset(view.rect, 2) : view.rect;
  // A disabled field is painted button-face grey whatever its colour. An enabled field with no
  // colour of its own is white.
  canvas.FillRect(inner, view.Enabled() ? ClassicColour(view.Plan().colour, kWhite) : kFaceColour);
  return inner;
}

const std::vector<std::string>& ItemsOf(const ControlView& view) {
  // The result is returned by reference when the state has no items, so it must outlive the call;
  // a static empty vector does.
  static const std::vector<std::string> none;
  return view.State().items ? *view.State().items : none;
}

// A row of a list: the selected one in the selection's colours.
void ItemText(Canvas& canvas, const Rect& row, const std::string& text, render::TextStyle style, bool selected,
              bool enabled) {
  if (selected) {
    // The highlight covers the text plus 2 pixels each side, capped at the row's width: 40-pixel
    // text in a 120-wide row fills 44 pixels.
    const int width = std::min(row.width, render::TextWidth(text, style) + 4);
    canvas.FillRect({row.left, row.top, width, row.height}, kSelectionColour);
    // style is a copy, so the switch to white text affects only this row.
    style.colour = kWhite;
  }
  DrawTextIn(canvas, {row.left + 2, row.top, row.width - 2, row.height}, {text, std::nullopt}, style,
             {ui::Alignment::Left, Vertical::Centre, false, enabled});
}

// A vertical scroll bar at the right of the area when asked for, and the room left for the
// rest.
Rect WithScrollBar(Canvas& canvas, const Rect& area, bool shown) {
  if (!shown) return area;
  // The bar takes the rightmost 16 pixels. The remaining width is clamped at zero, so a field
  // narrower than the bar yields an empty area rather than a negative one.
  ScrollBar(canvas, {area.left + area.width - kScrollBarWidth, area.top, kScrollBarWidth, area.height}, true);
  return {area.left, area.top, std::max(0, area.width - kScrollBarWidth), area.height};
}

}  // namespace

void DrawEdit(Canvas& canvas, const ControlView& view) {
  const Rect inner = Field(canvas, view);
  std::string text = view.Text();
  // Each byte of the text is replaced by the password character, so the masked length equals the
  // text's size in bytes.
  if (view.Plan().passwordChar) text.assign(text.size(), view.Plan().passwordChar);
  render::ScopedClip clip(canvas, inner);
  DrawTextIn(canvas, {inner.left + 1, inner.top, inner.width - 1, inner.height}, {text, std::nullopt},
             StyleOf(view), {ui::Alignment::Left, Vertical::Centre, false, view.Enabled()});
}

void DrawMemo(Canvas& canvas, const ControlView& view) {
  const ui::PlannedControl& memo = view.Plan();
  Rect inner = Field(canvas, view);
  const bool vertical = memo.scrollBars == ui::ScrollBars::Vertical || memo.scrollBars == ui::ScrollBars::Both;
  const bool horizontal = memo.scrollBars == ui::ScrollBars::Horizontal || memo.scrollBars == ui::ScrollBars::Both;
  if (horizontal) {
    // With both bars, the horizontal one stops short of the vertical bar's column, and the corner
    // square between them is filled with face colour.
    const int width = inner.width - (vertical ? kScrollBarWidth : 0);
    ScrollBar(canvas, {inner.left, inner.top + inner.height - kScrollBarWidth, width, kScrollBarWidth}, false);
    if (vertical)
      canvas.FillRect({inner.left + width, inner.top + inner.height - kScrollBarWidth, kScrollBarWidth,
                       kScrollBarWidth}, kFaceColour);
    // The height shrinks before WithScrollBar runs, so the vertical bar ends above the horizontal
    // one instead of overlapping it.
    inner.height = std::max(0, inner.height - kScrollBarWidth);
  }
  inner = WithScrollBar(canvas, inner, vertical);
  render::ScopedClip clip(canvas, inner);
  // Word wrap applies only when no horizontal scroll bar is shown.
  DrawTextIn(canvas, {inner.left + 2, inner.top + 1, inner.width - 4, inner.height - 1}, {view.Text(), std::nullopt},
             StyleOf(view), {memo.alignment, Vertical::Top, memo.wordWrap && !horizontal, view.Enabled()});
}

void DrawList(Canvas& canvas, const ControlView& view) {
  Rect inner = Field(canvas, view);
  const std::vector<std::string>& items = ItemsOf(view);
  const render::TextStyle style = StyleOf(view);
  const int itemHeight = render::LineHeight(style);
  // The scroll bar appears only when the items overflow: 10 items of 13-pixel lines need 130
  // pixels, so a 120-high inner area gets one.
  inner = WithScrollBar(canvas, inner, static_cast<int>(items.size()) * itemHeight > inner.height);
  render::ScopedClip clip(canvas, inner);
  const bool checks = view.Plan().kind == ui::ControlKind::CheckListBox;
  const std::vector<bool> noChecks;
  const std::vector<bool>& itemChecks = view.State().itemChecks ? *view.State().itemChecks : noChecks;
  for (std::size_t i = 0; i < items.size(); ++i) {
    Rect row{inner.left, inner.top + static_cast<int>(i) * itemHeight, inner.width, itemHeight};
    // The loop stops at the first row that starts below the visible area.
    if (row.top >= inner.top + inner.height) break;
    if (checks) {
      // Check entries past the end of itemChecks read as unchecked, so itemChecks may be shorter
      // than items.
      CheckBoxGlyph(canvas, {row.left + 1, row.top + (itemHeight - kCheckBoxSize) / 2},
                    i < itemChecks.size() && itemChecks[i], view.Enabled(), true);
      row.left += kCheckBoxSize + 2;
      row.width -= kCheckBoxSize + 2;
    }
    // An absent selectedIndex compares unequal to every row, so no row is highlighted.
    ItemText(canvas, row, items[i], style, view.State().selectedIndex == static_cast<int>(i), view.Enabled());
  }
}

void DrawCombo(Canvas& canvas, const ControlView& view) {
  const Rect inner = Field(canvas, view);
  const Rect button{inner.left + inner.width - kComboButtonWidth, inner.top, kComboButtonWidth, inner.height};
  ArrowButton(canvas, button, Arrow::Down, view.Enabled());
  const std::vector<std::string>& items = ItemsOf(view);
  // The selected item's text is shown when the index is in range. An index of -1, an absent index
  // or an out-of-range index falls back to the control's own text.
  const int selected = view.State().selectedIndex.value_or(-1);
  const std::string text =
      selected >= 0 && selected < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(selected)] : view.Text();
  const Rect textArea{inner.left, inner.top, std::max(0, inner.width - kComboButtonWidth), inner.height};
  render::ScopedClip clip(canvas, textArea);
  DrawTextIn(canvas, {textArea.left + 1, textArea.top, textArea.width - 1, textArea.height}, {text, std::nullopt},
             StyleOf(view), {ui::Alignment::Left, Vertical::Centre, false, view.Enabled()});
}

void DrawTree(Canvas& canvas, const ControlView& view) {
  const Rect inner = Field(canvas, view);
  const std::vector<std::string>& items = ItemsOf(view);
  const render::TextStyle style = StyleOf(view);
  // Rows are at least 16 pixels tall, or the line height plus 3 when that is larger.
  const int itemHeight = std::max(16, render::LineHeight(style) + 3);
  render::ScopedClip clip(canvas, inner);
  // An item is a backslash-separated path, and its level is its count of backslashes: "A\B" is
  // level 1.
  auto levelOf = [](const std::string& path) { return static_cast<int>(std::count(path.begin(), path.end(), '\\')); };
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int top = inner.top + static_cast<int>(i) * itemHeight;
    if (top >= inner.top + inner.height) break;
    const int level = levelOf(items[i]);
    const int left = inner.left + level * kTreeIndent;
    // A node whose children follow shows the button that folds them.
    if (i + 1 < items.size() && levelOf(items[i + 1]) > level) {
      const Rect box{left + 5, top + (itemHeight - kTreeButtonSize) / 2, kTreeButtonSize, kTreeButtonSize};
      canvas.FillRect(box, kWhite);
      canvas.FrameRect(box, kShadowColour);
      // Only a minus bar is drawn: a 5x1 line across the middle of the 9-pixel box, so every node
      // with children shows as expanded.
      canvas.FillRect({box.left + 2, box.top + 4, 5, 1}, kBlack);
    }
    const std::size_t slash = items[i].rfind('\\');
    // Only the last path segment is shown as the row's label.
    const std::string name = slash == std::string::npos ? items[i] : items[i].substr(slash + 1);
    // The text starts one indent past the node's level, leaving the indent for the fold button.
    ItemText(canvas, {left + kTreeIndent, top, inner.left + inner.width - left - kTreeIndent, itemHeight}, name, style,
             view.State().selectedIndex == static_cast<int>(i), view.Enabled());
  }
}

}  // namespace zev::sim
