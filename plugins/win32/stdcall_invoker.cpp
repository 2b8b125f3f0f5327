#include "plugins/win32/stdcall_invoker.h"

#include <array>
#include <utility>

#include "plugins/core/dll_call_request.h"

namespace zev::plugins {
namespace {

static_assert(sizeof(std::uintptr_t) == 4, "stdcall argument slots are 32-bit on i686");

template <std::size_t>
using Slot = std::uintptr_t;

// One caller per argument count: the function pointer type has exactly that many 32-bit
// parameters, so the callee's own clean-up of its arguments matches what was pushed.
template <std::size_t... Index>
std::uint32_t CallWith(FARPROC function, [[maybe_unused]] std::span<const std::uintptr_t> arguments,
                       std::index_sequence<Index...>) {
  using Function = std::uint32_t(WINAPI*)(Slot<Index>...);
  const auto typed = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(function));
  return typed(arguments[Index]...);
}

using Caller = std::uint32_t (*)(FARPROC, std::span<const std::uintptr_t>);

template <std::size_t Count>
std::uint32_t CallerFor(FARPROC function, std::span<const std::uintptr_t> arguments) {
  return CallWith(function, arguments, std::make_index_sequence<Count>());
}

template <std::size_t... Count>
constexpr std::array<Caller, sizeof...(Count)> MakeCallers(std::index_sequence<Count...>) {
  return {&CallerFor<Count>...};
}

constexpr auto kCallers = MakeCallers(std::make_index_sequence<kMaxDllCallArguments + 1>());

}  // namespace

bool CallStdcall(FARPROC function, std::span<const std::uintptr_t> arguments,
                 std::uint32_t& result) {
  if (arguments.size() >= kCallers.size()) return false;
  result = kCallers[arguments.size()](function, arguments);
  return true;
}

}  // namespace zev::plugins
