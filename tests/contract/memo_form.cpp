/*
 * Builds a fixed form with three memos side by side in one row. Memo places each memo by its
 * column index, uses that index as its tab order and fills it with numbered lines. MemoForm sizes
 * the form so the row fits with a gap on every side.
 */
#include "memo_form.h"

#include <string>

#include "every_kind_form.h"

namespace zev::contract {
namespace {

using ui::Component;
using ui::Identifier;
using ui::TextList;

constexpr int kMemoWidth = 100, kMemoHeight = 100, kGap = 8;

Component Memo(const char* name, int column, int lines, const char* scrollBars) {
  Component memo("TMemo", name);
  memo.SetBounds(kGap + column * (kMemoWidth + kGap), kGap, kMemoWidth, kMemoHeight);
  memo.Set("TabOrder", std::int64_t{column});
  memo.Set("ScrollBars", Identifier{scrollBars});
  TextList text;
  for (int line = 1; line <= lines; ++line) text.lines.push_back("Line " + std::to_string(line));
  memo.Set("Lines.Strings", std::move(text));
  return memo;
}

}  // namespace

ui::FormModel MemoForm() {
  // The width is 8 + 3 * 108 = 332, room for three memos and their gaps, and the height is 100 + 2
  // * 8 = 116.
  Component form = FixedForm("TMemoForm", "Memos", "Zev memos", kGap + 3 * (kMemoWidth + kGap), kMemoHeight + 2 * kGap);
  Component longMemo = Memo("Long", 0, kLongMemoLines, "ssVertical");
  longMemo.Set("ReadOnly", true);
  form.Add(std::move(longMemo));
  form.Add(Memo("Short", 1, 2, "ssVertical"));
  form.Add(Memo("Plain", 2, kLongMemoLines, "ssNone"));
  return {std::move(form)};
}

}  // namespace zev::contract
