// A plug-in library that misbehaves as its parameter text asks: it faults in its first or second
// call, raises an exception that cannot be continued, or asks its progress callback. Also a
// library whose registration entry faults.
#include <windows.h>

#include <cstring>
#include <string>

namespace {

using ProgressCallback = int(__stdcall*)(int percent, const char* text);

void Fault() {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}

}  // namespace

extern "C" __declspec(dllexport) int __stdcall RunTimeExecute(HWND, const char* variables, const char* parameters,
                                                               ProgressCallback progress, int* state, char* output) {
  const std::string mode = parameters;
  if (mode == "fault first" || (mode == "fault second" && output)) Fault();
  if (mode == "raise") RaiseException(0xE0535A01, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  if (mode == "none") return -1;
  std::string result = variables;
  if (mode == "progress") result += ",ANSWER," + std::to_string(progress(50, "half way"));
  if (mode == "count") result += ",COUNT," + std::to_string(++*state);
  if (!output) return static_cast<int>(result.size());
  std::memcpy(output, result.c_str(), result.size() + 1);
  return 0;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
  Fault();
  return S_OK;
}
