#pragma once
// How each kind of control reads its own properties into its plan.
#include "setup/ui/form_model.h"
#include "setup/ui/form_plan.h"

namespace zev::ui {

// Fills the kind's fields of `control` (whose common fields are set) from the component.
void PlanKind(const Component& c, PlannedControl& control);

}  // namespace zev::ui
