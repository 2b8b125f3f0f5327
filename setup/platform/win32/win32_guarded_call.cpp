#include "setup/platform/win32/win32_guarded_call.h"

#include <windows.h>

#include <cstring>

namespace zev::win32 {

#if defined(__i386__)
namespace {

// An exception registration record as the system chains them from fs:0.
struct Registration {
  Registration* next;
  void* handler;
};

// Where a faulted call goes back to, per thread (plug-ins run on worker threads).
thread_local void* tRecovery[5];
thread_local Registration* tOwnFrame;

Registration* ChainHead() {
  Registration* head;
  __asm__ __volatile__("movl %%fs:0, %0" : "=r"(head));
  return head;
}

void SetChainHead(Registration* head) { __asm__ __volatile__("movl %0, %%fs:0" : : "r"(head) : "memory"); }

[[noreturn]] __attribute__((noinline)) void ResumeAfterFault() { __builtin_longjmp(tRecovery, 1); }

// The foreign frames above ours run their clean-up and leave the chain. RtlUnwind keeps none
// of the registers a caller expects kept, so this function saves and restores them itself.
__attribute__((noinline)) void UnwindTo(Registration* frame, EXCEPTION_RECORD* record) {
  RtlUnwind(frame, nullptr, record, nullptr);
  __asm__ __volatile__("" ::: "ebx", "esi", "edi", "memory");
}

// Reached only when every frame of the foreign code declined the exception: those frames are
// unwound, and the call ends at the recovery point (a fault may not be continuable, so the
// faulting code is never resumed).
extern "C" EXCEPTION_DISPOSITION __cdecl GuardFrameHandler(EXCEPTION_RECORD* record, void*, CONTEXT*, void*) {
  if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return ExceptionContinueSearch;
  UnwindTo(tOwnFrame, record);
  ResumeAfterFault();
}

// Separate so that the setjmp frame holds nothing the longjmp could leave stale.
__attribute__((noinline)) bool GuardedRun(const std::function<void()>& call) {
  static_assert(sizeof(void*) == 4);
  if (__builtin_setjmp(tRecovery) != 0) {
    // The unwind left our frame at the head of the chain; it goes with the call.
    SetChainHead(tOwnFrame->next);
    return false;
  }
  call();
  return true;
}

}  // namespace

bool CallGuarded(const std::function<void()>& call) noexcept {
  void* outerRecovery[5];
  std::memcpy(outerRecovery, tRecovery, sizeof tRecovery);
  Registration* const outerFrame = tOwnFrame;
  Registration frame{ChainHead(), reinterpret_cast<void*>(&GuardFrameHandler)};
  tOwnFrame = &frame;
  SetChainHead(&frame);
  const bool returned = GuardedRun(call);
  if (returned) SetChainHead(frame.next);
  tOwnFrame = outerFrame;
  std::memcpy(tRecovery, outerRecovery, sizeof tRecovery);
  return returned;
}

#else

// The 64-bit builds carry no foreign code of this kind; table-based unwinding would need its
// own handler.
bool CallGuarded(const std::function<void()>& call) noexcept {
  call();
  return true;
}

#endif

}  // namespace zev::win32
