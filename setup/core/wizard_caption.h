#pragma once
#include <string>

namespace zev {

// The caption of every message box and wizard window. With the logo switched off ("TRUE",
// exactly) the title stands alone; otherwise the title is followed by the wizard's name.
std::string WizardCaption(const std::string& title, const std::string& vornLogo);

// A wizard page's caption: with the logo switched off the wizard's name is taken out of it,
// otherwise it ends with the wizard's name once.
std::string PageCaption(std::string caption, const std::string& vornLogo);

}  // namespace zev
