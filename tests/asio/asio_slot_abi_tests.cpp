// Every IASIO slot from 3 to 23 called the way a host compiled by another compiler calls it:
// through the raw table with hand-written calls. On i686 the call is __thiscall (this in ECX,
// arguments on the stack, the callee pops them), so the stub also checks that each method left
// the stack exactly as a host expects; doubles take two stack words. On x86_64 each argument
// goes into both its integer and its floating-point register, so a method reads a double from
// XMM as the one convention wants, whatever it was declared as.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "KsAsioDriver/driver/asio_abi.h"
#include "driver_fixture.h"
#include "driver_test_host.h"

#if defined(__i386__)
// long AbiCall(void* method, void* self, const uint32_t* words, int count, int* stackDelta):
// pushes the words (last first), calls with `self` in ECX and reports how far the stack pointer
// is from where it was before the pushes (0 when the callee popped exactly its arguments).
asm(R"(
    .text
    .globl _AbiCall
_AbiCall:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 16(%ebp), %esi
    movl 20(%ebp), %ecx
    movl %esp, %ebx
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  movl 12(%ebp), %ecx
    call *8(%ebp)
    movl %esp, %edx
    subl %ebx, %edx
    movl %ebx, %esp
    movl 24(%ebp), %ecx
    movl %edx, (%ecx)
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");
extern "C" long AbiCall(void* method, void* self, const std::uint32_t* words, int count,
                        int* stackDelta);
#elif defined(__x86_64__)
// long AbiCall(void* method, void* self, const uint64_t* args /* 4 */): `self` in RCX, the
// arguments in RDX/XMM1, R8/XMM2, R9/XMM3 and the fourth on the stack above the shadow space.
asm(R"(
    .text
    .globl AbiCall
AbiCall:
    pushq %rbp
    movq %rsp, %rbp
    subq $48, %rsp
    movq %rcx, %rax
    movq %rdx, %rcx
    movq 24(%r8), %r10
    movq %r10, 32(%rsp)
    movq 0(%r8), %rdx
    movq %rdx, %xmm1
    movq 16(%r8), %r9
    movq %r9, %xmm3
    movq 8(%r8), %r8
    movq %r8, %xmm2
    call *%rax
    movq %rbp, %rsp
    popq %rbp
    ret
)");
extern "C" long AbiCall(void* method, void* self, const std::uint64_t* args);
#endif

namespace tx880::asio::test {
namespace {

using Arg = std::variant<const void*, long, double>;

struct SlotAnswer {
  long result;
  int stackDelta;  // bytes the callee left on the stack or took from it (i686); 0 otherwise
};

// Calls table slot `slot` of the driver with the arguments, as a foreign host would.
SlotAnswer CallSlot(IASIO* driver, int slot, const std::vector<Arg>& args) {
  void* method = (*reinterpret_cast<void***>(driver))[slot];
#if defined(__i386__)
  std::vector<std::uint32_t> words;
  for (const Arg& arg : args) {
    if (const auto* pointer = std::get_if<const void*>(&arg)) {
      words.push_back(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(*pointer)));
    } else if (const auto* value = std::get_if<long>(&arg)) {
      words.push_back(static_cast<std::uint32_t>(*value));
    } else {
      std::uint32_t halves[2];
      std::memcpy(halves, &std::get<double>(arg), sizeof halves);
      words.insert(words.end(), halves, halves + 2);
    }
  }
  int stackDelta = -1;
  const long result =
      AbiCall(method, driver, words.data(), static_cast<int>(words.size()), &stackDelta);
  return {result, stackDelta};
#else
  std::uint64_t registers[4] = {};
  for (std::size_t i = 0; i < args.size() && i < 4; ++i) {
    if (const auto* pointer = std::get_if<const void*>(&args[i])) {
      registers[i] = reinterpret_cast<std::uintptr_t>(*pointer);
    } else if (const auto* value = std::get_if<long>(&args[i])) {
      registers[i] = static_cast<std::uint64_t>(static_cast<std::int64_t>(*value));
    } else {
      std::memcpy(&registers[i], &std::get<double>(args[i]), sizeof(double));
    }
  }
  return {AbiCall(method, driver, registers), 0};
#endif
}

// What a host holds for the calls: the structures the driver fills.
struct HostData {
  char name[32] = {};
  char error[124] = {};
  long inputs = 0, outputs = 0;
  long inputLatency = 0, outputLatency = 0;
  long minSize = 0, maxSize = 0, preferred = 0, granularity = 0;
  double rate = 0;
  ASIOClockSource clock{};
  long clocks = 0;
  ASIOChannelInfo channel{1, ASIOTrue, ASIOFalse, 0, 0, {}};
  ASIOBufferInfo buffers[2] = {Input(0), Output(1)};
  ASIOSamples position{};
  ASIOTimeStamp stamp{};
};

struct SlotCase {
  int slot;
  const char* name;
  std::vector<Arg> args;
  long result;
  std::function<void(const HostData&)> check;
};

TEST_F(DriverTest, EverySlotAnswersAForeignHostsCall) {
  DriverRef owner;
  IASIO* driver = owner.Get();
  HostData d;
  ASIOCallbacks* callbacks = host.Callbacks();
  constexpr long kIgnored = LONG_MIN;  // slots without a result
  // In the order a host goes: set up, create buffers, stream, stop, tear down.
  const SlotCase cases[] = {
      {3, "init", {static_cast<const void*>(nullptr)}, ASIOTrue, nullptr},
      {4, "getDriverName", {d.name}, kIgnored,
       [](const HostData& h) { EXPECT_STREQ(h.name, "TX880 ASIO"); }},
      {5, "getDriverVersion", {}, 2, nullptr},
      {6, "getErrorMessage", {d.error}, kIgnored,
       [](const HostData& h) { EXPECT_STREQ(h.error, ""); }},
      {9, "getChannels", {&d.inputs, &d.outputs}, ASE_OK,
       [](const HostData& h) { EXPECT_EQ(h.inputs * 10 + h.outputs, 22); }},
      {10, "getLatencies", {&d.inputLatency, &d.outputLatency}, ASE_OK,
       [](const HostData& h) { EXPECT_EQ(h.inputLatency + h.outputLatency, 2 * 1591); }},
      {11, "getBufferSize", {&d.minSize, &d.maxSize, &d.preferred, &d.granularity}, ASE_OK,
       [](const HostData& h) {
         EXPECT_EQ(std::vector<long>({h.minSize, h.maxSize, h.preferred, h.granularity}),
                   std::vector<long>({64, 2048, 512, -1}));
       }},
      {12, "canSampleRate 44100", {44100.0}, ASE_OK, nullptr},
      {12, "canSampleRate 48000", {48000.0}, ASE_NoClock, nullptr},
      {13, "getSampleRate", {&d.rate}, ASE_OK,
       [](const HostData& h) { EXPECT_EQ(h.rate, 44100.0); }},
      {14, "setSampleRate 44100", {44100.0}, ASE_OK, nullptr},
      {14, "setSampleRate 44100.5", {44100.5}, ASE_NoClock, nullptr},
      {15, "getClockSources", {&d.clock, &d.clocks}, ASE_OK,
       [](const HostData& h) {
         EXPECT_EQ(h.clocks, 1);
         EXPECT_STREQ(h.clock.name, "Internal");
       }},
      {16, "setClockSource 0", {0L}, ASE_OK, nullptr},
      {16, "setClockSource 1", {1L}, ASE_NotPresent, nullptr},
      {18, "getChannelInfo", {&d.channel}, ASE_OK,
       [](const HostData& h) {
         EXPECT_STREQ(h.channel.name, "USB In 2");
         EXPECT_EQ(h.channel.type, ASIOSTInt24LSB);
       }},
      {19, "createBuffers", {d.buffers, 2L, 64L, callbacks}, ASE_OK,
       [](const HostData& h) {
         EXPECT_NE(h.buffers[0].buffers[1], nullptr);
         EXPECT_NE(h.buffers[1].buffers[1], nullptr);
       }},
      {22, "future kAsioCanTimeInfo", {static_cast<long>(kAsioCanTimeInfo), nullptr},
       ASE_SUCCESS, nullptr},
      {22, "future kAsioCanTimeCode", {static_cast<long>(kAsioCanTimeCode), nullptr},
       ASE_NotPresent, nullptr},
      {23, "outputReady", {}, ASE_NotPresent, nullptr},
      {7, "start", {}, ASE_OK, nullptr},
      {17, "getSamplePosition", {&d.position, &d.stamp}, ASE_OK, nullptr},
      {8, "stop", {}, ASE_OK, nullptr},
      {20, "disposeBuffers", {}, ASE_OK, nullptr},
      {21, "controlPanel", {}, ASE_SUCCESS, nullptr},  // no display here: no dialog shows
  };
  // The same calls from inside a switch, where the position counts the halves handed over and
  // the panel is refused.
  SlotAnswer insidePosition{};
  SlotAnswer insidePanel{};
  ASIOSamples position{};
  ASIOTimeStamp stamp{};
  host.onSwitch = [&](int number) {
    if (number != 2) return;
    insidePosition = CallSlot(driver, 17, {&position, &stamp});
    insidePanel = CallSlot(driver, 21, {});
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(std::string("slot ") + std::to_string(c.slot) + " " + c.name);
    const SlotAnswer answer = CallSlot(driver, c.slot, c.args);
    EXPECT_EQ(answer.stackDelta, 0) << "the arguments were not popped as a host expects";
    if (c.result != kIgnored) {
      EXPECT_EQ(answer.result, c.result);
    }
    if (c.check) c.check(d);
    if (c.slot == 7) {
      ASSERT_TRUE(host.WaitForSwitches(3));  // primed: the position is 3 halves
    }
  }
  // Read after stop: the switch's writes are complete.
  EXPECT_EQ(d.position.lo, 3u * 64u);
  EXPECT_EQ(insidePosition.result, ASE_OK);
  EXPECT_EQ(insidePosition.stackDelta, 0);
  EXPECT_EQ(position.lo, 3u * 64u);
  EXPECT_EQ(insidePanel.result, ASE_InvalidMode);
  EXPECT_EQ(insidePanel.stackDelta, 0);
}

}  // namespace
}  // namespace tx880::asio::test
