/*
 * Moves progress between a ProgressValues record and the shared variable store, in both
 * directions. Reading turns the stored number texts into integers. Writing honours the two marker
 * texts that pull values from the store or keep the current text.
 */
#include "setup/engine/progress_report.h"

#include <charconv>

namespace zev {
namespace {

std::int64_t Number(const TVariableManager& store, std::string_view name) {
  const std::string text = store.Get(name);
  std::int64_t value = 0;
  // The whole text must parse as a number: "12x", "" and an out-of-range value all give 0.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

ProgressValues ProgressFromVariables(const TVariableManager& store) {
  return {store.Get(kProgressTextVariable), Number(store, kProgressMinVariable),
          Number(store, kProgressMaxVariable), Number(store, kProgressVariable)};
}

void ReportProgress(TVariableManager& store, const ProgressValues& reported) {
  ProgressValues values = reported;
  // With "$VORN$" all four values, the text included, come from the store. The write below then
  // stores them back as read, except that unreadable numbers become "0".
  if (values.text == kProgressFromVariables) values = ProgressFromVariables(store);
  // A position of -1, whether reported or read from the store, leaves all three numbers untouched.
  if (values.position != -1) {
    store.Set(kProgressMaxVariable, std::to_string(values.maximum));
    store.Set(kProgressMinVariable, std::to_string(values.minimum));
    store.Set(kProgressVariable, std::to_string(values.position));
  }
  if (values.text != kProgressKeepText) store.Set(kProgressTextVariable, values.text);
}

}  // namespace zev
