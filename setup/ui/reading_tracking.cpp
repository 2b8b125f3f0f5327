/*
 * Decides when a page's tracked memo and rich edit count as read, storing the mark in the
 * component model by setting MaxLength to kReadMark. StartReadingTracking picks the controls and
 * checks them at once. NoteScrolled rechecks the control that scrolled, and StopReadingTracking
 * forgets the names.
 */
#include "setup/ui/reading_tracking.h"

#include "setup/platform/text_util.h"

namespace zev::ui {
namespace {

bool IsRead(const Component& c) { return c.IntegerOr("MaxLength", 0) == kReadMark; }

// Read once the end is in view: the distance from the first line shown to the last is within
// one page (or negative).
bool EndInView(const VerticalScroll& scroll) {
  // With maximum 100, position 80 and page 25, the distance 20 is within 25, so the end counts as
  // in view.
  return !scroll.hasBar || scroll.maximum - scroll.position <= scroll.page;
}

bool MarkIfRead(DialogForm& form, const std::string& name) {
  Component* c = form.model.root.FindComponent(name);
  // A control that is already marked gives false, so each control reports becoming read only once.
  if (!c || IsRead(*c) || !EndInView(form.window->VerticalScrollOf(name))) return false;
  c->Set("MaxLength", kReadMark);
  return true;
}

void Find(DialogForm& form, const Component& c) {
  // An empty Hint, meaning no bound variable, is what counts as read-only here; the first such
  // control in pre-order wins.
  const bool readOnly = c.TextOr("Hint", "").empty();
  if (readOnly && form.trackedMemo.empty() && EqualsIgnoreCase(c.ClassName(), "TMemo")) form.trackedMemo = c.Name();
  if (readOnly && form.trackedRichEdit.empty() && EqualsIgnoreCase(c.ClassName(), "TRichEdit"))
    form.trackedRichEdit = c.Name();
  for (const Component& child : c.Children()) Find(form, child);
}

}  // namespace

void StartReadingTracking(DialogForm& form) {
  for (const Component& c : form.model.root.Children()) Find(form, c);
  for (const std::string* name : {&form.trackedMemo, &form.trackedRichEdit})
    if (!name->empty()) MarkIfRead(form, *name);
}

bool NoteScrolled(DialogForm& form, const std::string& control) {
  const bool tracked = (!form.trackedMemo.empty() && EqualsIgnoreCase(control, form.trackedMemo)) ||
                       (!form.trackedRichEdit.empty() && EqualsIgnoreCase(control, form.trackedRichEdit));
  return tracked && MarkIfRead(form, control);
}

void StopReadingTracking(DialogForm& form) {
  form.trackedMemo.clear();
  form.trackedRichEdit.clear();
}

}  // namespace zev::ui
