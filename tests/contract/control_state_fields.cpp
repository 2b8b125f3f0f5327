/*
 * Trims a control state read from a window down to the fields an expected state sets, so a test
 * compares only what it names. It also prints states with only their set fields, so GoogleTest
 * failure messages stay short. FieldsLike copies each optional field through Pick, and PrintTo
 * writes each present field as name=value, with lists going through PrintList.
 */
#include "control_state_fields.h"

namespace zev::ui {
namespace {

// Copies from into into only when like holds a value. If like sets a field that from lacks, into
// stays empty, and the comparison then shows that field as missing.
template <typename T>
void Pick(std::optional<T>& into, const std::optional<T>& from, const std::optional<T>& like) {
  if (like) into = from;
}

template <typename Items>
void PrintList(std::ostream& out, const char* name, const Items& items) {
  out << name << "={";
  // Commas go only between items, so the items a, b and c print as items={a,b,c} with no trailing
  // comma.
  for (std::size_t i = 0; i < items.size(); ++i) out << (i ? "," : "") << items[i];
  out << "} ";
}

}  // namespace

// A ControlState field that is not picked here stays empty in the result, so no comparison made
// through FieldsLike can ever see it.
ControlState FieldsLike(const ControlState& read, const ControlState& like) {
  ControlState picked;
  Pick(picked.text, read.text, like.text);
  Pick(picked.checked, read.checked, like.checked);
  Pick(picked.position, read.position, like.position);
  Pick(picked.minimum, read.minimum, like.minimum);
  Pick(picked.maximum, read.maximum, like.maximum);
  Pick(picked.items, read.items, like.items);
  Pick(picked.selectedIndex, read.selectedIndex, like.selectedIndex);
  Pick(picked.itemChecks, read.itemChecks, like.itemChecks);
  Pick(picked.enabled, read.enabled, like.enabled);
  Pick(picked.visible, read.visible, like.visible);
  Pick(picked.bounds, read.bounds, like.bounds);
  Pick(picked.marquee, read.marquee, like.marquee);
  Pick(picked.selection, read.selection, like.selection);
  return picked;
}

void PrintTo(const ControlState& s, std::ostream* out) {
  *out << "{ ";
  if (s.text) *out << "text=\"" << *s.text << "\" ";
  if (s.checked) *out << "checked=" << *s.checked << " ";
  if (s.position) *out << "position=" << *s.position << " ";
  if (s.minimum) *out << "minimum=" << *s.minimum << " ";
  if (s.maximum) *out << "maximum=" << *s.maximum << " ";
  if (s.items) PrintList(*out, "items", *s.items);
  if (s.selectedIndex) *out << "selected=" << *s.selectedIndex << " ";
  if (s.itemChecks) PrintList(*out, "checks", *s.itemChecks);
  if (s.enabled) *out << "enabled=" << *s.enabled << " ";
  if (s.visible) *out << "visible=" << *s.visible << " ";
  // Bounds print as left,top,widthxheight; for example, bounds=8,28,100x21.
  if (s.bounds) *out << "bounds=" << s.bounds->left << "," << s.bounds->top << "," << s.bounds->width << "x" << s.bounds->height << " ";
  if (s.marquee) *out << "marquee=" << *s.marquee << " ";
  // A selection prints as start+length; for example, selection=2+3 for a start of 2 and a length
  // of 3.
  if (s.selection) *out << "selection=" << s.selection->start << "+" << s.selection->length << " ";
  *out << "}";
}

}  // namespace zev::ui
