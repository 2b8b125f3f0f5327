#pragma once
// Controls inside containers inside containers, with the order Tab must walk them in: one
// table for the plan and for every window system.
#include <ostream>
#include <string>
#include <vector>

#include "setup/ui/form_model.h"

namespace zev::contract {

struct Nested {
  const char* className;
  const char* name;
  int tabOrder = -1;  // -1: the file gives none
  std::vector<Nested> children = {};
  bool tabStop = true;
};

struct TabLayout {
  std::string name;  // letters and digits: it becomes part of the test names
  std::vector<Nested> layout;
  std::vector<std::string> sequence;  // where Tab stops, from the first control on
};

// A form of the layout, every control given room inside its parent so that it shows.
ui::FormModel NestedForm(const std::vector<Nested>& layout);

// GoogleTest prints the parameters of failed cases.
inline void PrintTo(const TabLayout& layout, std::ostream* out) { *out << layout.name; }

std::vector<TabLayout> TabLayouts();

}  // namespace zev::contract
