#pragma once
// The installation folder as a page's folder choosers change it: the part of TARGETDIR that
// does not exist yet follows the folder the user picks.
#include <string>
#include <vector>

#include "setup/engine/variables.h"
#include "setup/platform/file_system.h"
#include "setup/ui/dialog_form.h"

namespace zev::ui {

struct TargetSplit {
  std::string existing;  // the deepest folder of the target that exists (the target itself when it does)
  std::string tail;      // the rest: for C:\Program Files\Corvane\TX880\ with only
                         // C:\Program Files\ existing, "Corvane\TX880\"
};

TargetSplit SplitAtDeepestExisting(const std::string& target, platform::FileSystem& files);

// The text a chosen folder gives the target: the folder itself when there was no target, the
// target unchanged when the folder leads to it, otherwise the folder with the target's tail.
std::string NewTargetText(const std::string& targetAtShow, const std::string& tail,
                          const std::string& chosen);

// The page's TEdits with Tag 2: the ones that show the installation folder.
std::vector<const Component*> TargetEdits(const DialogForm& form);

}  // namespace zev::ui
