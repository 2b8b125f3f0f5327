#pragma once
// What a progress refresh does to the page on screen: texts that show variables follow them,
// the progress text and the progress bars show the reported progress.
#include "setup/engine/progress_report.h"
#include "setup/engine/variables.h"
#include "setup/ui/dialog_form.h"
#include "setup/ui/page_texts.h"

namespace zev::ui {

// The controls of the page, as Prepare walks them. `values` holds the text and numbers to show.
void RefreshPageProgress(DialogForm& form, const Variables& variables, const ProgressValues& values,
                         const TextRefresher& refresh);

}  // namespace zev::ui
