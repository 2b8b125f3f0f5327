#pragma once
// Progress as workers and the script report it: the thread-shared progress variables, which the
// page on screen shows on its next refresh.
#include <cstdint>
#include <string>
#include <string_view>

#include "setup/engine/variables.h"

namespace zev {

// A progress text of "$VORN$" takes every value from the progress variables; "$IGNORE$" leaves
// the text as it is.
inline constexpr std::string_view kProgressFromVariables = "$VORN$";
inline constexpr std::string_view kProgressKeepText = "$IGNORE$";

struct ProgressValues {
  std::string text;
  std::int64_t minimum = 0;
  std::int64_t maximum = 100;
  std::int64_t position = 0;
};

// The progress variables as they stand; a number that does not read is 0.
ProgressValues ProgressFromVariables(const TVariableManager& store);

// Writes the progress variables: the numbers unless the position is -1, the text unless it is
// "$IGNORE$". Any thread.
void ReportProgress(TVariableManager& store, const ProgressValues& values);

}  // namespace zev
