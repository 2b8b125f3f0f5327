#pragma once
#include "setup/platform/system_facts.h"
// The controls that show the component table: the feature list (a check list with Tag 1), the
// feature tree (a tree view with Tag 1) and the information texts (static texts with Tags 2 to
// 6) about the component the user last picked.
#include <cstdint>
#include <string>
#include <vector>

#include "setup/core/engine_messages.h"
#include "setup/engine/component_table.h"
#include "setup/engine/variables.h"
#include "setup/ui/dialog_form.h"

namespace zev::ui {

struct FeatureContext {
  DialogForm& form;
  ComponentTable& components;
  const EngineMessages& messages;
  Variables& variables;
  // The free space of the target folder's drive.
  platform::SystemFacts& facts;
};

bool IsFeatureTree(const Component& control);

// A feature tree's node images (ControlState::itemChecks): marked for the nodes whose component
// is selected; a node that only groups others has no component and is not marked.
std::vector<bool> FeatureNodeImages(const ComponentTable& table, const std::vector<std::string>& nodes);

// Prepare: Tag-1 check lists and tree views filled from the table.
void FillFeatureControls(FeatureContext& context);

// The user checked or unchecked an item of a Tag-1 check list: every component under each item
// follows its check (unless it or an ancestor has its choice locked), then the items show the
// table again.
void ApplyFeatureChecks(FeatureContext& context, const Component& list);

// The user picked an item of a Tag-1 check list or a node of a Tag-1 tree: it becomes the
// focused component (a tree node by its path from the root).
void FocusFeature(FeatureContext& context, const Component& control);

// The static texts with Tags 2 to 6; one that cannot be computed is emptied.
void RefreshInformationTexts(FeatureContext& context);

// "1,234 bytes", "12,345 KB", "1,234 MB": bytes below 1 MiB, kilobytes below 1 GiB, megabytes
// above; a negative size keeps its sign.
std::string SizeText(std::int64_t bytes, const EngineMessages& messages);

}  // namespace zev::ui
