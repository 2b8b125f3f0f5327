#pragma once
// Memos side by side, each 100 pixels high, for the tests of where a memo's text stands:
// "Long" (read-only, a vertical bar, kLongMemoLines short lines), "Short" (a vertical bar,
// two lines) and "Plain" (the long text, no bars).
#include "setup/ui/form_model.h"

namespace zev::contract {

inline constexpr int kLongMemoLines = 60;

ui::FormModel MemoForm();

}  // namespace zev::contract
