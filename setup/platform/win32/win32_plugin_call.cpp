// The plug-in libraries' one export, called in two steps: the first call does the work and
// answers the length of the result text (-1: none), the second writes the text into a buffer of
// that length and a terminating zero.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "setup/platform/win32/dynamic_function.h"
#include "setup/platform/win32/unique_handles.h"
#include "setup/platform/win32/win32_guarded_call.h"
#include "setup/platform/win32/win32_processes.h"

namespace zev::win32 {
namespace {

using ProgressCallback = int(__stdcall*)(int percent, const char* text);
using RunTimeExecute = int(__stdcall*)(HWND owner, const char* variables, const char* parameters,
                                       ProgressCallback progress, std::int32_t* state, char* output);

// The progress callback has no context argument: the call in progress on this thread is it.
thread_local const platform::PluginCall* tCall;

int __stdcall ReportPluginProgress(int percent, const char* text) {
  if (!tCall || !tCall->progress) return 1;
  try {
    return tCall->progress(percent, text ? text : "");
  } catch (...) {
    return 0;
  }
}

class CallScope {
 public:
  explicit CallScope(const platform::PluginCall& call) : outer_(tCall) { tCall = &call; }
  ~CallScope() { tCall = outer_; }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  const platform::PluginCall* outer_;
};

}  // namespace

platform::PluginOutcome Win32Processes::CallPlugin(const platform::PluginCall& call) {
  UniqueModule library(LoadLibraryA(call.library.c_str()));
  const RunTimeExecute execute = FindFunction<RunTimeExecute>(library.Get(), "RunTimeExecute");
  if (!execute) return {};
  CallScope scope(call);
  const HWND owner = reinterpret_cast<HWND>(call.owner);
  int length = -1;
  if (!CallGuarded([&] {
        length = execute(owner, call.variables.c_str(), call.parameters.c_str(), &ReportPluginProgress, call.state,
                         nullptr);
      }))
    return {};
  // Any other negative length cannot be a buffer's either.
  if (length < 0) return {};
  std::vector<char> buffer;
  try {
    buffer.resize(static_cast<std::size_t>(length) + 1);
  } catch (const std::bad_alloc&) {
    return {};
  }
  if (!CallGuarded([&] {
        execute(owner, call.variables.c_str(), call.parameters.c_str(), &ReportPluginProgress, call.state,
                buffer.data());
      }))
    return {std::nullopt, true};
  return {std::string(buffer.data(), strnlen(buffer.data(), buffer.size())), false};
}

}  // namespace zev::win32
