#pragma once
// The component classes a dialog file may hold below its form. Later stages add what they need
// per class (how to build it, its defaults) as columns of this one table.
#include <span>
#include <string_view>

namespace zev::ui {

struct DialogClass {
  std::string_view name;  // as the designers spell it; files may use any case
};

std::span<const DialogClass> DialogClasses();

// The row of the class, compared ignoring case; nothing for a class a dialog cannot hold.
const DialogClass* FindDialogClass(std::string_view className);

}  // namespace zev::ui
