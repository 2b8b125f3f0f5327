/*
 * Moves the items, selection and check marks of list boxes, check lists and combo boxes to and
 * from ui::ControlState. One code path serves every kind by choosing a table of LB_ or CB_
 * messages. A list that selects several items uses LB_ selection messages instead of the table's
 * single-selection pair. ReadItems fills a state from the control, and WriteItems applies only the
 * fields that `change` sets, with values from `merged`.
 */
#include "setup/platform/win32/win32_item_controls.h"

#include "setup/platform/win32/win32_check_list.h"

namespace zev::win32 {
namespace {

// The messages of one kind of item list.
struct ItemMessages {
  UINT reset, add, count, textLength, text, getSelection, setSelection;
};

constexpr ItemMessages kListMessages{LB_RESETCONTENT, LB_ADDSTRING, LB_GETCOUNT, LB_GETTEXTLEN,
                                     LB_GETTEXT,      LB_GETCURSEL, LB_SETCURSEL};
constexpr ItemMessages kComboMessages{CB_RESETCONTENT, CB_ADDSTRING, CB_GETCOUNT, CB_GETLBTEXTLEN,
                                      CB_GETLBTEXT,    CB_GETCURSEL, CB_SETCURSEL};

const ItemMessages& MessagesOf(ui::ControlKind kind) {
  // Every kind but ComboBox, check lists included, uses the list box messages.
  return kind == ui::ControlKind::ComboBox ? kComboMessages : kListMessages;
}

std::string ItemText(HWND control, const ItemMessages& messages, int index) {
  LRESULT length = SendMessageA(control, messages.textLength, static_cast<WPARAM>(index), 0);
  // A negative length (the error answer for a bad index) gives empty text.
  if (length < 0) return {};
  // One extra byte for the terminating null the control writes; the string is then cut to the
  // copied count.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  LRESULT copied = SendMessageA(control, messages.text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied < 0 ? 0 : static_cast<std::size_t>(copied));
  return text;
}

// A list that selects several items reports its first selected one.
int Selection(HWND control, const ItemMessages& messages, bool multiSelect) {
  if (!multiSelect) {
    LRESULT selected = SendMessageA(control, messages.getSelection, 0, 0);
    return selected < 0 ? -1 : static_cast<int>(selected);
  }
  int first = -1;
  // Asks for at most one index; the answer is the number of indexes copied, so 1 means something
  // is selected.
  return SendMessageA(control, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&first)) == 1 ? first : -1;
}

void Select(HWND control, const ItemMessages& messages, bool multiSelect, int index) {
  if (!multiSelect) {
    SendMessageA(control, messages.setSelection, static_cast<WPARAM>(index), 0);
    return;
  }
  // Every item is deselected first (index -1), so at most one stays selected; a negative index
  // leaves none.
  SendMessageA(control, LB_SETSEL, FALSE, -1);
  if (index < 0) return;
  SendMessageA(control, LB_SETSEL, TRUE, index);
  // The caret moves to the selected item as well.
  SendMessageA(control, LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
}

}  // namespace

void ReadItems(HWND control, ui::ControlKind kind, bool multiSelect, ui::ControlState& state) {
  const ItemMessages& messages = MessagesOf(kind);
  const int count = static_cast<int>(SendMessageA(control, messages.count, 0, 0));
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) items.push_back(ItemText(control, messages, i));
  state.items = std::move(items);
  state.selectedIndex = Selection(control, messages, multiSelect);
  if (kind != ui::ControlKind::CheckListBox) return;
  std::vector<bool> checks;
  for (int i = 0; i < count; ++i) checks.push_back(ItemChecked(control, i));
  state.itemChecks = std::move(checks);
}

void WriteItems(HWND control, ui::ControlKind kind, bool multiSelect, const ui::ControlState& change,
                const ui::ControlState& merged) {
  const ItemMessages& messages = MessagesOf(kind);
  if (change.items) {
    SendMessageA(control, messages.reset, 0, 0);
    for (const std::string& item : *merged.items)
      SendMessageA(control, messages.add, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  // The check marks are rewritten after an item change too, because resetting the items drops
  // them.
  if (merged.itemChecks && (change.items || change.itemChecks))
    for (std::size_t i = 0; i < merged.itemChecks->size(); ++i)
      SetItemChecked(control, static_cast<int>(i), (*merged.itemChecks)[i]);
  // The selection is reapplied after an item change, since the reset clears it; `merged` must then
  // hold a selectedIndex.
  if (change.items || change.selectedIndex) Select(control, messages, multiSelect, *merged.selectedIndex);
}

}  // namespace zev::win32
