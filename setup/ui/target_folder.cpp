#include "setup/ui/target_folder.h"

#include "setup/platform/text_util.h"

namespace zev::ui {
namespace {

// "C:\A\B\" -> "C:\A\"; "C:\" and names without a backslash have no parent. A drive is the
// top even when it stands inside a path ("C:\A\D:\"): the walk up must end there, or a target
// on a missing drive would keep it climbing on the same name for ever.
std::string ParentFolder(std::string folder) {
  while (!folder.empty() && folder.back() == '\\') folder.pop_back();
  if (folder.empty() || folder.back() == ':') return {};
  return FolderOf(folder);
}

void CollectTargetEdits(const Component& c, std::vector<const Component*>& edits) {
  if (EqualsIgnoreCase(c.ClassName(), "TEdit") && c.IntegerOr("Tag", 0) == 2) edits.push_back(&c);
  for (const Component& child : c.Children()) CollectTargetEdits(child, edits);
}

}  // namespace

TargetSplit SplitAtDeepestExisting(const std::string& target, platform::FileSystem& files) {
  std::string folder = target;
  while (!folder.empty() && !files.FolderExists(folder)) {
    std::string parent = ParentFolder(folder);
    if (parent.empty()) break;
    folder = parent;
  }
  TargetSplit split;
  split.existing = folder;
  if (target.size() >= folder.size()) split.tail = target.substr(folder.size());
  return split;
}

std::string NewTargetText(const std::string& targetAtShow, const std::string& tail,
                          const std::string& chosen) {
  if (targetAtShow.empty()) return chosen;
  if (targetAtShow.size() >= chosen.size() && EqualsIgnoreCase(targetAtShow.substr(0, chosen.size()), chosen))
    return targetAtShow;
  return WithTrailingBackslash(chosen) + tail;
}

std::vector<const Component*> TargetEdits(const DialogForm& form) {
  std::vector<const Component*> edits;
  for (const Component& c : form.model.root.Children()) CollectTargetEdits(c, edits);
  return edits;
}

}  // namespace zev::ui
