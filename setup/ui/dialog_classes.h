#pragma once
// The component classes a dialog file may hold below its form, with the kind of control each
// becomes. One table: loading, planning and drawing all read it.
#include <span>
#include <string_view>

#include "setup/ui/control_state.h"

namespace zev::ui {

struct DialogClass {
  std::string_view name;  // as the designers spell it; files may use any case
  ControlKind kind;
};

std::span<const DialogClass> DialogClasses();

// The row of the class, compared ignoring case; nothing for a class a dialog cannot hold.
const DialogClass* FindDialogClass(std::string_view className);

}  // namespace zev::ui
