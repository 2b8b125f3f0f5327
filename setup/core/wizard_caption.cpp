/*
 * Builds window and page captions that carry the wizard's name, unless vornLogo is exactly "TRUE".
 */
#include "setup/core/wizard_caption.h"

namespace zev {

namespace {

const std::string& WizardName() {
  // Built once, on first use, and shared by both caption functions.
  static const std::string name = std::string("Kestrix") + " Wizard";
  return name;
}

}  // namespace

std::string WizardCaption(const std::string& title, const std::string& vornLogo) {
  if (vornLogo == "TRUE") return title;
  // An empty title gives the wizard's name alone, without the separator.
  return title.empty() ? WizardName() : title + " - " + WizardName();
}

std::string PageCaption(std::string caption, const std::string& vornLogo) {
  const std::string suffix = " - " + WizardName();
  // Only the first occurrence is removed, and a caption that already holds the suffix anywhere is
  // left unchanged.
  std::size_t at = caption.find(suffix);
  if (vornLogo == "TRUE") {
    if (at != std::string::npos) caption.erase(at, suffix.size());
  } else if (at == std::string::npos) {
    caption += suffix;
  }
  return caption;
}

}  // namespace zev
