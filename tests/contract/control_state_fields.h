#pragma once
// Comparing control states field by field in tests, with readable failure messages.
#include <ostream>

#include "setup/ui/control_state.h"

namespace zev::ui {

// The fields of `read` that `like` sets.
ControlState FieldsLike(const ControlState& read, const ControlState& like);

// GoogleTest prints states with the fields they set.
void PrintTo(const ControlState& state, std::ostream* out);

}  // namespace zev::ui
