/*
 * Carries out the feature tree's popup menu actions on the component table and the node images.
 * ApplyFeatureMenuAction reads the tree's paths and images once into TreeNodes. Set changes the
 * table and the image copy together, and for the sub-feature actions it recurses into direct
 * children that are not locked. After either select action, SelectAncestors selects every ancestor
 * node. The images go back to the tree in a single Apply. FeatureMenuAllowed is the test made
 * before the menu opens.
 */
#include "setup/ui/feature_menu.h"

#include <optional>
#include <string>
#include <vector>

#include "setup/platform/text_util.h"

namespace zev::ui {
namespace {

// The tree's nodes (paths, parents first) and their images while an action runs; written back
// to the tree once.
struct TreeNodes {
  std::vector<std::string> paths;
  std::vector<bool> images;
};

void Set(ComponentTable& table, TreeNodes& tree, std::size_t node, bool withSubFeatures, bool select) {
  const std::string& path = tree.paths[node];
  // A grouping node with no component keeps its image and only passes the action on to its
  // children.
  if (table.IsDefined(path)) {
    table.SetSelection(path, select);
    tree.images[node] = select;
  }
  if (!withSubFeatures) return;
  const std::string prefix = path + "\\";
  // The scan runs to the end of the list rather than stopping at the first node outside the
  // subtree.
  for (std::size_t child = node + 1; child < tree.paths.size(); ++child) {
    const std::string& candidate = tree.paths[child];
    const bool below = candidate.size() > prefix.size() && EqualsIgnoreCase(candidate.substr(0, prefix.size()), prefix);
    if (!below) continue;
    // Direct children only; each one takes its own sub-features along.
    if (candidate.find('\\', prefix.size()) != std::string::npos) continue;
    // A locked child, together with everything below it, stays as it is.
    if (!table.IsChoiceLockedWithAncestors(candidate)) Set(table, tree, child, true, select);
  }
}

std::optional<std::size_t> NodeOf(const TreeNodes& tree, const std::string& path) {
  for (std::size_t i = 0; i < tree.paths.size(); ++i)
    if (EqualsIgnoreCase(tree.paths[i], path)) return i;
  return std::nullopt;
}

void SelectAncestors(ComponentTable& table, TreeNodes& tree, std::size_t node) {
  std::string path = tree.paths[node];
  // "A\B\C" cuts to "A\B", then to "A"; each one found is selected without its sub-features.
  for (std::size_t cut = path.rfind('\\'); cut != std::string::npos; cut = path.rfind('\\')) {
    path.resize(cut);
    if (std::optional<std::size_t> ancestor = NodeOf(tree, path)) Set(table, tree, *ancestor, false, true);
  }
}

}  // namespace

bool FeatureMenuAllowed(const FeatureContext& context, const Component& tree, std::size_t node) {
  const ControlState now = context.form.window->Read(tree.Name());
  const std::vector<std::string>& paths = *now.items;
  return node < paths.size() && !context.components.IsChoiceLockedWithAncestors(paths[node]);
}

void ApplyFeatureMenuAction(FeatureContext& context, const Component& tree, std::size_t node,
                            FeatureMenuAction action) {
  const ControlState now = context.form.window->Read(tree.Name());
  // With no images, every node starts unmarked.
  TreeNodes nodes{*now.items, now.itemChecks.value_or(std::vector<bool>(now.items->size(), false))};
  // A node out of range changes nothing, and nothing is applied.
  if (node >= nodes.paths.size()) return;
  ComponentTable& table = context.components;
  switch (action) {
    case FeatureMenuAction::SelectOnly:
      Set(table, nodes, node, false, true);
      SelectAncestors(table, nodes, node);
      break;
    case FeatureMenuAction::SelectWithSubFeatures:
      Set(table, nodes, node, true, true);
      SelectAncestors(table, nodes, node);
      break;
    case FeatureMenuAction::DeselectWithSubFeatures: Set(table, nodes, node, true, false); break;
    case FeatureMenuAction::DeselectOnly: Set(table, nodes, node, false, false); break;
    // None returns before the Apply, so the tree is left untouched.
    case FeatureMenuAction::None: return;
  }
  context.form.window->Apply(tree.Name(), {.itemChecks = nodes.images});
}

}  // namespace zev::ui
