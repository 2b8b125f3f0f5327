#include "plugins/win32/run_time_execute.h"

#include <cstring>
#include <limits>
#include <mutex>
#include <optional>

namespace zev::plugins {
namespace {

std::mutex pendingLock;
std::optional<std::string> pendingResult;

std::int32_t HandOver(char* output) {
  std::optional<std::string> result;
  {
    std::lock_guard guard(pendingLock);
    result.swap(pendingResult);
  }
  // The buffer is the first call's length + 1; without a first call only its first byte is
  // known to exist.
  if (!result) {
    output[0] = '\0';
    return 0;
  }
  std::memcpy(output, result->c_str(), result->size() + 1);
  return static_cast<std::int32_t>(result->size());
}

}  // namespace

std::int32_t RunTimeExecuteWith(PluginWork work, const char* variables, const char* parameters,
                                ZevPluginProgress progress, char* output) noexcept {
  if (output != nullptr) return HandOver(output);
  try {
    std::string result = work(PluginCall{
        .variables = variables ? std::string_view(variables) : std::string_view(),
        .parameters = parameters ? std::string_view(parameters) : std::string_view(),
        .progress = progress,
    });
    if (result.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      return -1;
    const auto length = static_cast<std::int32_t>(result.size());
    std::lock_guard guard(pendingLock);
    pendingResult = std::move(result);
    return length;
  } catch (...) {
    // Out of memory and the like: no result, so the engine keeps its variables.
    std::lock_guard guard(pendingLock);
    pendingResult.reset();
    return -1;
  }
}

}  // namespace zev::plugins
