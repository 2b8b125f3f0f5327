#pragma once
// A tree view's nodes as paths: each node's text after its ancestors', joined by "\",
// parents before their children; the selected node by its place in that list.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "setup/ui/control_state.h"

namespace zev::win32 {

void ReadTree(HWND tree, ui::ControlState& state);

// A node by its place in the paths, where its menu opens on the screen (its lower right corner)
// and whether the point asked about lies on its image.
struct TreeNodeAt {
  int index = -1;
  POINT lowerRight{};
  bool onImage = false;
};
std::optional<TreeNodeAt> NodeAtScreenPoint(HWND tree, POINT screen);
std::optional<TreeNodeAt> SelectedNode(HWND tree);

// Puts what `change` sets, with the values of `merged` (whose parents come before their
// children), on the tree. New nodes show expanded. A node's mark (itemChecks) is its image:
// 1 marked, 0 not; the images show from the first change that sets the marks.
void WriteTree(HWND tree, const ui::ControlState& change, const ui::ControlState& merged,
               const std::string& owner);

}  // namespace zev::win32
