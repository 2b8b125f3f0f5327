#pragma once
// Foreign code that may fault (a plug-in library, a library's registration entry) is called
// with an exception frame of our own: a fault that the foreign code does not handle itself ends
// the call instead of the process.
#include <functional>

namespace zev::win32 {

// Runs the call on this thread; false when it raised an exception it did not handle. The call
// must not let a C++ exception out.
bool CallGuarded(const std::function<void()>& call) noexcept;

}  // namespace zev::win32
