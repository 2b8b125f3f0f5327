#include "setup/platform/win32/win32_vm_probes.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <mutex>

// Each probe is a small function of its own, so the faulting instruction has a known address
// and length. cdecl: zev_vmware_probe(std::uint32_t* ebx) returns nothing and stores EBX after
// the backdoor call; zev_virtual_pc_probe() executes the private instruction.
extern "C" {
void zev_vmware_probe(std::uint32_t* ebxOut);
void zev_virtual_pc_probe();
extern const char zev_vmware_instruction[];
extern const char zev_virtual_pc_instruction[];
}

#if defined(__i386__)
asm(R"(
  .text
  .globl _zev_vmware_probe
  .globl _zev_vmware_instruction
_zev_vmware_probe:
  pushl %ebx
  movl $0x564D5868, %eax
  xorl %ebx, %ebx
  movl $10, %ecx
  movl $0x5658, %edx
_zev_vmware_instruction:
  inl %dx, %eax
  movl 8(%esp), %ecx
  movl %ebx, (%ecx)
  popl %ebx
  ret

  .globl _zev_virtual_pc_probe
  .globl _zev_virtual_pc_instruction
_zev_virtual_pc_probe:
  pushl %ebx
  xorl %ebx, %ebx
  movl $1, %eax
_zev_virtual_pc_instruction:
  .byte 0x0F, 0x3F, 0x07, 0x0B
  popl %ebx
  ret
)");
#endif

namespace zev::win32 {
namespace {

#if defined(__i386__)
constexpr std::uint32_t kVmwareMagic = 0x564D5868;

struct Probe {
  const void* instruction;
  DWORD length;
};

// One probe at a time: the handler knows which instruction may fault.
std::mutex probeMutex;
std::atomic<const Probe*> activeProbe{nullptr};
std::atomic<bool> faulted{false};

LONG CALLBACK SkipProbeFault(EXCEPTION_POINTERS* info) {
  const Probe* probe = activeProbe.load();
  if (!probe || info->ExceptionRecord->ExceptionAddress != probe->instruction) return EXCEPTION_CONTINUE_SEARCH;
  faulted = true;
  info->ContextRecord->Eip += probe->length;
  return EXCEPTION_CONTINUE_EXECUTION;
}

// Runs the probe with its fault caught; true when the instruction ran without one.
template <typename Run>
bool RunsWithoutFault(const Probe& probe, Run run) {
  std::lock_guard lock(probeMutex);
  PVOID handler = AddVectoredExceptionHandler(1, SkipProbeFault);
  if (!handler) return false;
  faulted = false;
  activeProbe = &probe;
  run();
  activeProbe = nullptr;
  RemoveVectoredExceptionHandler(handler);
  return !faulted;
}
#endif

}  // namespace

bool VmwareBackdoorAnswers() {
#if defined(__i386__)
  static const Probe probe{zev_vmware_instruction, 1};
  std::uint32_t ebx = 0;
  const bool ran = RunsWithoutFault(probe, [&ebx] { zev_vmware_probe(&ebx); });
  return ran && ebx == kVmwareMagic;
#else
  return false;
#endif
}

bool VirtualPcInstructionRuns() {
#if defined(__i386__)
  static const Probe probe{zev_virtual_pc_instruction, 4};
  return RunsWithoutFault(probe, [] { zev_virtual_pc_probe(); });
#else
  return false;
#endif
}

}  // namespace zev::win32
