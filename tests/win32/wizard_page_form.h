#pragma once
// A wizard page as a setup author draws one: a white header with a bold title, a subtitle and a
// picture above a line, a page control with two sheets holding one of most kinds of control,
// and Back, Next and Cancel at the bottom right. Shown under Xvfb for the screenshot test.
#include <string>
#include <vector>

#include "setup/ui/form_model.h"

namespace zev::win32::test {

inline constexpr char kWizardCaption[] = "TX880 Driver Setup";

ui::FormModel WizardPageForm();

// The tree's nodes, which the program gives at run time.
std::vector<std::string> WizardFeatures();

}  // namespace zev::win32::test
