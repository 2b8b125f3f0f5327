#include "setup/ui/edit_mask.h"

#include <algorithm>

namespace zev::ui {

std::size_t MaskPositions(std::string_view editMask) {
  std::size_t positions = 0;
  for (std::size_t i = 0; i < editMask.size(); ++i) {
    const char c = editMask[i];
    if (c == ';') break;  // the fields after the mask lay out nothing
    if (c == '!' || c == '<' || c == '>') continue;
    if (c == '\\') ++i;  // the literal after it; a "\" at the very end stands for itself
    ++positions;
  }
  return positions;
}

std::size_t MaskedEditLength(const Component& edit) {
  if (const std::size_t positions = MaskPositions(edit.TextOr("EditMask", ""))) return positions;
  return static_cast<std::size_t>(std::max<std::int64_t>(0, edit.IntegerOr("MaxLength", 0)));
}

}  // namespace zev::ui
