#pragma once
// The fonts and brushes a form's controls draw with: one of each per distinct font plan and
// colour, owned by the form and deleted after its windows are gone.
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "setup/platform/win32/unique_handles.h"
#include "setup/ui/form_plan.h"

namespace zev::win32 {

// The colour as the screen shows it: system colours through GetSysColor. kNoColour has no
// value of its own; it comes out as the window colour.
COLORREF ColourRef(ui::Colour colour);

class FormGdi {
 public:
  FormGdi() = default;
  FormGdi(const FormGdi&) = delete;
  FormGdi& operator=(const FormGdi&) = delete;

  // The font for the plan (its colour aside); Error when the system cannot make it.
  HFONT Font(const ui::FontPlan& font);
  HBRUSH Brush(ui::Colour colour);
  // The height of a line of text in the font, in pixels.
  int LineHeight(const ui::FontPlan& font);

 private:
  using FontKey = std::tuple<std::string, int, std::optional<int>, bool, bool, bool>;
  std::map<FontKey, UniqueFont> fonts_;
  std::map<COLORREF, UniqueBrush> brushes_;
};

}  // namespace zev::win32
