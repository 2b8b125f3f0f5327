#pragma once
// How each dialog class is tied to its variable (its Hint): what Prepare writes into it before
// a display and what it writes back when the user changes it. One row per class; the classes a
// row does not name have no binding.
#include <functional>
#include <string>

#include "setup/engine/variables.h"
#include "setup/platform/file_system.h"
#include "setup/ui/dialog_form.h"

namespace zev::ui {

// (control name, text it shows now, whether to expand) -> its design text, translated while a
// language is set, and expanded when asked.
using TextRefresher =
    std::function<std::string(const std::string& control, const std::string& present, bool expand)>;

struct Binding {
  DialogForm& form;
  Variables& variables;
  TextRefresher refresh;
  platform::FileSystem& files;  // what the folder controls show
};

// Prepare: every control of the page in creation order (the form itself is the caller's).
void PrepareControls(Binding& binding);

// The user changed the control (typed, picked, checked, clicked a check box or radio button):
// its variable takes the new value. False when its class writes nothing back.
bool WriteBack(Binding& binding, const Component& control);

// Controls with Tag 100 follow their variables (after a change that may have moved them); a
// control that cannot show its value is left as it is.
void SyncFollowers(Binding& binding);

// The bound variable's value (references expanded); nothing when unbound or undefined.
std::optional<std::string> BoundValue(const Binding& binding, const Component& control);

// Sets the control's variable with the handler's phase text; nothing when it is not bound.
void WriteBound(Binding& binding, const Component& control, const std::string& value, std::string_view phase);

// The variable a control is bound to by its Hint, upper case; empty when it is not bound.
std::string BoundVariable(const Component& control);

// A progress value as the progress controls take it: 0 below 0, 100 above 100 or when it is
// not a number.
int ProgressPosition(const std::string& value);

}  // namespace zev::ui
