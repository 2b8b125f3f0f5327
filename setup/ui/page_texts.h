#pragma once
// The texts of a page refreshed before each display: captions of the text-bearing controls and
// the progress controls that follow PROGRESS and PROGRESSTEXT.
#include <functional>
#include <string>

#include "setup/engine/variables.h"
#include "setup/ui/dialog_form.h"

namespace zev::ui {

// (control name, text it shows now, whether to expand) -> its design text, translated while a
// language is set, and expanded when asked.
using TextRefresher =
    std::function<std::string(const std::string& control, const std::string& present, bool expand)>;

// Every control of the page in creation order, the form itself left to the caller.
void RefreshPageTexts(DialogForm& form, const Variables& variables, const TextRefresher& refresh);

// The variable a control is bound to by its Hint, upper case; empty when it is not bound.
std::string BoundVariable(const Component& control);

// A progress value as the progress controls take it: 0 below 0, 100 above 100 or when it is
// not a number.
int ProgressPosition(const std::string& value);

}  // namespace zev::ui
