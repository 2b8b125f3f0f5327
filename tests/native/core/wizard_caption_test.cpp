/*
 * Tests WizardCaption, which appends the wizard suffix to a title unless the logo switch is
 * exactly TRUE. It also tests PageCaption, which applies the same switch to a page caption that
 * may already carry the suffix.
 */
#include "setup/core/wizard_caption.h"

#include <gtest/gtest.h>

namespace zev {
namespace {

TEST(WizardCaption, TitleAndLogoSwitch) {
  struct Case {
    const char* title;
    const char* logo;
    const char* caption;
  } cases[] = {
      {"", "", "Kestrix Wizard"},
      {"TX880 Driver", "", "TX880 Driver - Kestrix Wizard"},
      {"TX880 Driver", "FALSE", "TX880 Driver - Kestrix Wizard"},
      {"TX880 Driver", "TRUE", "TX880 Driver"},
      // Only the exact upper-case text switches the logo off.
      {"TX880 Driver", "true", "TX880 Driver - Kestrix Wizard"},
      {"TX880 Driver", "-1", "TX880 Driver - Kestrix Wizard"},
      {"", "TRUE", ""},
  };
  // An empty title with TRUE gives an empty caption, not the bare wizard name.
  for (const auto& c : cases)
    EXPECT_EQ(WizardCaption(c.title, c.logo), c.caption) << c.title << " / " << c.logo;
}

TEST(WizardCaption, PageCaptionCarriesTheWizardNameOnceOrNotAtAll) {
  struct Case {
    const char* caption;
    const char* logo;
    const char* shown;
  } cases[] = {
      {"Setup", "", "Setup - Kestrix Wizard"},
      {"Setup - Kestrix Wizard", "", "Setup - Kestrix Wizard"},
      {"Setup - Kestrix Wizard", "TRUE", "Setup"},
      {"Setup", "TRUE", "Setup"},
      {"", "FALSE", " - Kestrix Wizard"},
      {"A - Kestrix Wizard (2)", "TRUE", "A (2)"},
  };
  // With TRUE, the suffix is removed wherever it stands, so "A - ... (2)" becomes "A (2)". Without
  // TRUE, the suffix is added only when absent, and an empty caption still gets it with its
  // leading " - ".
  for (const auto& c : cases) EXPECT_EQ(PageCaption(c.caption, c.logo), c.shown) << c.caption << " / " << c.logo;
}

}  // namespace
}  // namespace zev
