#include "setup/ui/target_folder.h"

#include "setup/platform/text_util.h"
#include "setup/ui/control_binding.h"

namespace zev::ui {
namespace {

// "C:\A\B\" -> "C:\A\"; "C:\" and names without a backslash have no parent.
std::string ParentFolder(const std::string& folder) {
  std::string trimmed = folder;
  while (!trimmed.empty() && trimmed.back() == '\\') trimmed.pop_back();
  std::size_t slash = trimmed.find_last_of('\\');
  if (slash == std::string::npos) return {};
  return trimmed.substr(0, slash + 1);
}

void WriteEdits(const Component& c, DialogForm& form, const std::string& text, Variables& variables,
                bool updating) {
  if (EqualsIgnoreCase(c.ClassName(), "TEdit") && c.IntegerOr("Tag", 0) == 2) {
    form.window->Apply(c.Name(), {.text = text});
    const std::string bound = BoundVariable(c);
    if (!updating && !bound.empty()) variables.SetVariable(bound, text, "Edit1Change");
  }
  for (const Component& child : c.Children()) WriteEdits(child, form, text, variables, updating);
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
  std::string text = chosen;
  if (text.empty() || text.back() != '\\') text += '\\';
  return text + tail;
}

void WriteTargetEdits(DialogForm& form, const std::string& text, Variables& variables, bool updating) {
  for (const Component& c : form.model.root.Children()) WriteEdits(c, form, text, variables, updating);
}

}  // namespace zev::ui
