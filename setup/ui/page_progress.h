#pragma once
// What a progress refresh does to the page on screen: texts that show variables follow them,
// the progress text and the progress bars show the reported progress.
#include "setup/engine/progress_report.h"
#include "setup/engine/variables.h"
#include "setup/ui/dialog_form.h"
#include "setup/ui/control_binding.h"

namespace zev::ui {

// How a Tag-1 bar shows PROGRESSMODE "MARQUEE": with the system's marquee style (XP and later),
// or, before XP, stepped by one on every tenth refresh (one count for the whole program).
struct MarqueeState {
  bool nativeStyle = true;
  int refreshes = 0;
};

// The controls of the page, as Prepare walks them. `values` holds the text and numbers to show.
void RefreshPageProgress(DialogForm& form, const Variables& variables, const ProgressValues& values,
                         const TextRefresher& refresh, MarqueeState& marquee);

}  // namespace zev::ui
