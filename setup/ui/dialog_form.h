#pragma once
// One wizard page: the form loaded from a dialog file for one "Display Dialog" command, its
// window and what the page keeps between displays.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "setup/platform/ui_loop.h"
#include "setup/platform/window_system.h"
#include "setup/ui/form_model.h"
#include "setup/ui/page_rules.h"

namespace zev::ui {

inline constexpr int kResultRunning = -1;
inline constexpr int kResultCancel = 2;
inline constexpr int kResultNext = 6;
inline constexpr int kResultBack = 7;
inline constexpr int kResultCustom = 8;

struct DialogForm {
  std::string fileName;  // the dialog file's name without its folder (the form's Hint)
  FormModel model{Component("TForm", "")};
  std::unique_ptr<platform::DialogWindow> window;  // none until the page is first prepared
  platform::DialogEvents events;                   // what the window tells the pool
  // Every second, also while hidden: the page follows the workers' progress while one runs.
  platform::Timer progressTimer;
  // While the form is displayed a close request is refused.
  bool closable = true;
  // Between Prepare and Unbind the controls' handlers act; before and after they do nothing.
  bool bound = false;
  int resultCode = kResultRunning;
  std::string customResult;  // the name of the Tag-5 control that ended the page
  // The controls Tab stops at, in the order it walks them through the containers.
  std::vector<std::string> tabSequence;
  std::string rules;         // comma text of the rules file
  std::vector<PageRule> parsedRules;
  // The component the user last picked in a feature list or tree (a tree path with "\\"
  // between the levels); the information texts describe it.
  std::string focusedComponent;
  // The read-only memo and rich edit whose reading is followed, empty when none is.
  std::string trackedMemo;
  std::string trackedRichEdit;
  // TARGETDIR split when the page was shown: its deepest existing folder and the rest.
  std::string targetAtShow;
  std::string targetTail;
  // The folder (a drive's root for drive boxes) each folder control shows, by control name in
  // upper case; a control that has shown none has no entry. Kept between displays.
  std::map<std::string, std::string> folderLocations;
};

}  // namespace zev::ui
