#include "setup/commands/component_commands.h"

#include "setup/engine/engine_state_store.h"

namespace zev {
namespace {

ComponentTable& Components(Command& c) { return c.Context().session.components; }

// Parameter 1 in the active language, so the table holds the names the user sees.
std::string ComponentName(Command& c) { return c.Translated(1, 1); }

void DefineComponent(Command& c) {
  const std::string name = ComponentName(c);
  const std::string description = c.Translated(3, 2);
  ComponentTable& table = Components(c);
  // The script sized the untranslated name; the translated one carries that size.
  if (c.LanguageActive()) {
    if (const std::int64_t size = table.SizeOf(c.Text(1)); size != 0) table.AppendSize(name, size);
  }
  table.Define(name, c.Bool(2), description);
}

void GetComponentState(Command& c) {
  if (c.ResultName(2).empty()) return;
  c.Store(2, BoolText(Components(c).IsSelected(ComponentName(c))));
}

void SetComponentState(Command& c) { Components(c).SetSelection(ComponentName(c), c.Bool(2)); }

void GetComponentSpace(Command& c) {
  if (c.ResultName(2).empty()) return;
  const std::string name = ComponentName(c);
  const ComponentTable& table = Components(c);
  c.Store(2, std::to_string(name.empty() ? table.TotalSize() : table.SizeOf(name)));
}

void SetComponentSpace(Command& c) {
  const std::string name = ComponentName(c);
  const auto size = TextToInt64(c.Text(2));
  if (size && Components(c).IsDefined(name)) Components(c).SetSize(name, *size);
}

void SetComponentChoice(Command& c) { Components(c).SetChoiceAllowed(ComponentName(c), c.Bool(2)); }

void SetComponentVisibility(Command& c) { Components(c).SetVisible(ComponentName(c), c.Bool(2)); }

void DeleteComponent(Command& c) { Components(c).Delete(ComponentName(c)); }

// The selections in the engine state file's form, the data folder line left empty; a file that
// cannot be created is left alone.
void SaveFeatureSelections(Command& c) { EngineStateStore(c.Context()).Write(c.Text(1), DataFolderLine::Empty); }

// The saved selections of the components defined now, the three flag lists, the folders and the
// persistent variables; a missing or unreadable file changes nothing.
void LoadFeatureSelections(Command& c) {
  EngineStateStore(c.Context()).Load(c.Text(1), ComponentLoad::Merge);
}

const CommandSpec kComponentCommands[] = {
    {"Define Component", DefineComponent},
    {"Get Component State", GetComponentState},
    {"Set Component State", SetComponentState},
    {"Get Component Space", GetComponentSpace},
    {"Set Component Space", SetComponentSpace},
    {"Set Component Choice", SetComponentChoice},
    {"Set Component Visibility", SetComponentVisibility},
    {"Delete Component", DeleteComponent},
    {"Save Feature Selections", SaveFeatureSelections},
    {"Load Feature Selections", LoadFeatureSelections},
};

}  // namespace

std::span<const CommandSpec> ComponentCommands() { return kComponentCommands; }

}  // namespace zev
