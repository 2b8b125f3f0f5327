#pragma once
// Calls an exported function with the standard calling convention and up to
// kMaxDllCallArguments 32-bit arguments, its return register read as 32 bits.
#include <windows.h>

#include <cstdint>
#include <span>

namespace zev::plugins {

// False when there are more arguments than kMaxDllCallArguments (nothing is called).
bool CallStdcall(FARPROC function, std::span<const std::uintptr_t> arguments,
                 std::uint32_t& result);

}  // namespace zev::plugins
