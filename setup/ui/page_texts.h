#pragma once
// The texts of a page refreshed before each display: captions of the text-bearing controls and
// the progress controls that follow PROGRESS and PROGRESSTEXT.
#include <functional>
#include <string>

#include "setup/engine/variables.h"
#include "setup/ui/dialog_form.h"

namespace zev::ui {

// (control name, text it shows now) -> the text it shows from now on.
using TextRefresher = std::function<std::string(const std::string& control, const std::string& present)>;

// Every control of the page in creation order, the form itself left to the caller.
void RefreshPageTexts(DialogForm& form, const Variables& variables, const TextRefresher& refresh);

// A progress value as the progress controls take it: 0 below 0, 100 above 100 or when it is
// not a number.
int ProgressPosition(const std::string& value);

}  // namespace zev::ui
