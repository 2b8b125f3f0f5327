#pragma once
// A form with a control of every kind a window system builds, for the tests that drive the
// real and the simulated window systems alike. Containers hold a control each; the buttons
// are the form's default and cancel buttons.
#include "setup/ui/form_model.h"

namespace zev::contract {

ui::FormModel EveryKindForm();

// A form of a single border at (40, 40) with that client area, as the contract's forms are.
ui::Component FixedForm(const char* className, const char* name, const char* caption, int clientWidth,
                        int clientHeight);

}  // namespace zev::contract
