/*
 * Maps a tree-view control to and from ui::ControlState. Nodes are listed depth first as
 * backslash-joined paths, and positions in that list are the indices used for selection, marks and
 * hit results. ReadTree, NodeOf and WriteTree each rebuild the list by walking the control through
 * Nodes, so indices follow the control's current order. Fill rebuilds the whole tree from paths,
 * finding each parent in a map of placed paths, and a node's mark is stored as its image index.
 */
#include "setup/platform/win32/win32_tree_items.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "setup/platform/error.h"
#include "setup/platform/win32/win32_node_images.h"

namespace zev::win32 {
namespace {

HTREEITEM Next(HWND tree, HTREEITEM item, UINT relation) {
  // TVM_GETNEXTITEM returns the related item (root, next sibling, child or caret) or null, and
  // null ends every walk here.
  return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

std::string NodeText(HWND tree, HTREEITEM item) {
  char text[1024] = {};
  TVITEMA query{};
  query.mask = TVIF_TEXT;
  query.hItem = item;
  query.pszText = text;
  // Text longer than the 1024-byte buffer comes back cut. The buffer starts zeroed, so a failed
  // query gives an empty string.
  query.cchTextMax = sizeof text;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
  return text;
}

// Every node below `parent` (nothing: the roots) depth first, each after its parent.
void Collect(HWND tree, HTREEITEM first, const std::string& prefix, std::vector<HTREEITEM>& nodes,
             std::vector<std::string>& paths) {
  for (HTREEITEM item = first; item; item = Next(tree, item, TVGN_NEXT)) {
    // A root "A" with a child "B" gives the paths "A" and "A\B". Each child is pushed right after
    // its parent and before the parent's next sibling.
    std::string path = prefix + NodeText(tree, item);
    nodes.push_back(item);
    paths.push_back(path);
    Collect(tree, Next(tree, item, TVGN_CHILD), path + "\\", nodes, paths);
  }
}

std::vector<HTREEITEM> Nodes(HWND tree, std::vector<std::string>& paths) {
  std::vector<HTREEITEM> nodes;
  Collect(tree, Next(tree, nullptr, TVGN_ROOT), "", nodes, paths);
  return nodes;
}

void Fill(HWND tree, const std::vector<std::string>& paths, const std::string& owner) {
  // Deleting TVI_ROOT removes every node before the refill.
  SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  std::map<std::string, HTREEITEM> placed;
  for (const std::string& path : paths) {
    const std::size_t cut = path.rfind('\\');
    // ui::Merged has checked that every parent comes first.
    HTREEITEM parent = cut == std::string::npos ? TVI_ROOT : placed.at(path.substr(0, cut));
    std::string text = cut == std::string::npos ? path : path.substr(cut + 1);
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    // The control copies the text during the insert, so the local string only needs to live
    // through the call.
    insert.item.pszText = text.data();
    auto item = reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
    if (!item) throw Error("Cannot add the node " + path + " to " + owner);
    placed[path] = item;
  }
  // Expanding waits until every insert is done, so each parent already has its children. The map
  // visits nodes in path order, not in insert order.
  for (const auto& [path, item] : placed)
    SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
}

bool Marked(HWND tree, HTREEITEM item) {
  TVITEMA query{};
  query.mask = TVIF_IMAGE;
  query.hItem = item;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
  return query.iImage == kMarkedNodeImage;
}

void Mark(HWND tree, HTREEITEM item, bool marked) {
  TVITEMA change{};
  change.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  change.hItem = item;
  // The selected image is set too, so a selected node shows the same mark.
  change.iImage = change.iSelectedImage = marked ? kMarkedNodeImage : kUnmarkedNodeImage;
  SendMessageA(tree, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&change));
}

std::optional<TreeNodeAt> NodeOf(HWND tree, HTREEITEM item, bool onImage) {
  if (!item) return std::nullopt;
  std::vector<std::string> paths;
  std::vector<HTREEITEM> nodes = Nodes(tree, paths);
  auto found = std::find(nodes.begin(), nodes.end(), item);
  if (found == nodes.end()) return std::nullopt;
  TreeNodeAt node;
  // The index is the node's place in the depth-first list. An item missing from the walk gives no
  // node.
  node.index = static_cast<int>(found - nodes.begin());
  node.onImage = onImage;
  // TVM_GETITEMRECT takes the item in the rectangle's first bytes.
  RECT bounds{};
  std::memcpy(&bounds, &item, sizeof item);
  // TRUE asks for the text's rectangle only. If the call fails, lowerRight stays {0, 0}.
  if (SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&bounds))) {
    node.lowerRight = {bounds.right, bounds.bottom};
    ClientToScreen(tree, &node.lowerRight);
  }
  return node;
}

}  // namespace

void ReadTree(HWND tree, ui::ControlState& state) {
  std::vector<std::string> paths;
  std::vector<HTREEITEM> nodes = Nodes(tree, paths);
  HTREEITEM selected = Next(tree, nullptr, TVGN_CARET);
  // -1 when no node is selected.
  int index = -1;
  std::vector<bool> marks;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i] == selected) index = static_cast<int>(i);
    marks.push_back(Marked(tree, nodes[i]));
  }
  state.items = std::move(paths);
  state.selectedIndex = index;
  state.itemChecks = std::move(marks);
}

std::optional<TreeNodeAt> NodeAtScreenPoint(HWND tree, POINT screen) {
  TVHITTESTINFO hit{};
  hit.pt = screen;
  ScreenToClient(tree, &hit.pt);
  SendMessageA(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  // onImage is set only when the hit-test flags say the point lies on the item's icon.
  return NodeOf(tree, hit.hItem, (hit.flags & TVHT_ONITEMICON) != 0);
}

std::optional<TreeNodeAt> SelectedNode(HWND tree) { return NodeOf(tree, Next(tree, nullptr, TVGN_CARET), false); }

void WriteTree(HWND tree, const ui::ControlState& change, const ui::ControlState& merged, const std::string& owner) {
  // When items change, the tree is refilled from merged, so the nodes read below are the new ones.
  if (change.items) Fill(tree, *merged.items, owner);
  if (!change.items && !change.selectedIndex && !change.itemChecks) return;
  std::vector<std::string> paths;
  std::vector<HTREEITEM> nodes = Nodes(tree, paths);
  if (merged.itemChecks) {
    // Only a tree whose nodes the program marks shows the images; a folder tree shows none
    // (its plan's empty list of marks is no marking).
    if (change.itemChecks && !change.itemChecks->empty()) UseNodeImages(tree);
    // Marks beyond the node count, and nodes beyond the marks, are left as they are.
    for (std::size_t i = 0; i < nodes.size() && i < merged.itemChecks->size(); ++i)
      Mark(tree, nodes[i], (*merged.itemChecks)[i]);
  }
  if (!change.items && !change.selectedIndex) return;
  // merged must carry a selectedIndex here. An index out of range selects a null item, which means
  // no selection.
  const int index = *merged.selectedIndex;
  HTREEITEM item = index >= 0 && index < static_cast<int>(nodes.size()) ? nodes[static_cast<std::size_t>(index)] : nullptr;
  SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

}  // namespace zev::win32
