#pragma once
#include <windows.h>

namespace zev::win32 {

// Registers a window class of this program once; later calls with the same procedure do
// nothing. Error when the system refuses, or the name is taken by another procedure.
void EnsureWindowClass(const char* name, WNDPROC procedure, HBRUSH background = nullptr);

}  // namespace zev::win32
