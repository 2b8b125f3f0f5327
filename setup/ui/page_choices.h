#pragma once
// Check boxes and radio buttons write their state into their variables when the user clicks
// them.
#include "setup/engine/variables.h"
#include "setup/ui/dialog_form.h"

namespace zev::ui {

// For a check box or radio button: its variable (a check box), or those of every bound radio
// button of the page, take "TRUE" or "FALSE" by their state. False for other controls, which
// the click roles handle.
bool WriteChoices(DialogForm& form, const Component& clicked, Variables& variables);

}  // namespace zev::ui
