#pragma once
// A tree view's nodes as paths: each node's text after its ancestors', joined by "\",
// parents before their children; the selected node by its place in that list.
#include <windows.h>

#include <string>
#include <vector>

#include "setup/ui/control_state.h"

namespace zev::win32 {

void ReadTree(HWND tree, ui::ControlState& state);

// Puts what `change` sets, with the values of `merged` (whose parents come before their
// children), on the tree. New nodes show expanded.
void WriteTree(HWND tree, const ui::ControlState& change, const ui::ControlState& merged,
               const std::string& owner);

}  // namespace zev::win32
