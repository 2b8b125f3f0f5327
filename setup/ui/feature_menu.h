#pragma once
// The feature tree's popup menu: what its items do to a node's feature and the features below
// and above it.
#include <cstddef>

#include "setup/ui/feature_controls.h"
#include "setup/ui/image_list_pool.h"

namespace zev::ui {

// Whether the menu may open on the node: not when its component, or an ancestor's, has its
// choice locked.
bool FeatureMenuAllowed(const FeatureContext& context, const Component& tree, std::size_t node);

// Carries the action out on the node of the tree in the table and on the nodes' images.
void ApplyFeatureMenuAction(FeatureContext& context, const Component& tree, std::size_t node,
                            FeatureMenuAction action);

}  // namespace zev::ui
