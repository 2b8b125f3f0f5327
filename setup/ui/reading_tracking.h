#pragma once
// Whether the user has scrolled a licence or readme to its end: the read-only memo and rich edit
// of a page are followed, and once read their MaxLength becomes the largest 32-bit integer, which
// rules can test.
#include <string>

#include "setup/ui/dialog_form.h"

namespace zev::ui {

inline constexpr std::int64_t kReadMark = 2147483647;

// Prepare: the first read-only memo and rich edit of the page become its tracked ones; a
// tracked text that cannot be scrolled (no vertical bar, or all of it in view) counts as read at
// once.
void StartReadingTracking(DialogForm& form);

// The user scrolled the control: true when that made a tracked text read.
bool NoteScrolled(DialogForm& form, const std::string& control);

// Unbind: nothing is followed until the next prepare.
void StopReadingTracking(DialogForm& form);

}  // namespace zev::ui
