#pragma once
// A masked edit's mask ("!99/99/0000;1;_": the mask, whether literals are kept, the blank
// character) as far as the wizard uses it: how many characters the mask lays out.
#include <cstddef>
#include <string_view>

#include "setup/ui/form_model.h"

namespace zev::ui {

// The positions of the mask: every character of its first field except the directives "!",
// "<" and ">"; "\" makes the next character a literal of one position. 0 for no mask.
std::size_t MaskPositions(std::string_view editMask);

// Where a masked edit is full: the positions of its EditMask, or its MaxLength when it has no
// mask; 0 when it has neither.
std::size_t MaskedEditLength(const Component& edit);

}  // namespace zev::ui
