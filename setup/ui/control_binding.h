#pragma once
// How each dialog class is tied to its variable (its Hint): what Prepare writes into it before
// a display and what it writes back when the user changes it. One row per class; the classes a
// row does not name have no binding.
#include <functional>
#include <string>

#include "setup/engine/variables.h"
#include "setup/ui/dialog_form.h"

namespace zev::ui {

// (control name, text it shows now, whether to expand) -> its design text, translated while a
// language is set, and expanded when asked.
using TextRefresher =
    std::function<std::string(const std::string& control, const std::string& present, bool expand)>;

struct Binding {
  DialogForm& form;
  Variables& variables;
  const TextRefresher& refresh;
};

// Prepare: every control of the page in creation order (the form itself is the caller's).
void PrepareControls(Binding& binding);

// The user changed the control (typed, picked, checked, clicked a check box or radio button):
// its variable takes the new value. False when its class writes nothing back.
bool WriteBack(Binding& binding, const Component& control);

// Controls with Tag 100 follow their variables (after a change that may have moved them).
void SyncFollowers(Binding& binding);

// The variable a control is bound to by its Hint, upper case; empty when it is not bound.
std::string BoundVariable(const Component& control);

// A progress value as the progress controls take it: 0 below 0, 100 above 100 or when it is
// not a number.
int ProgressPosition(const std::string& value);

}  // namespace zev::ui
