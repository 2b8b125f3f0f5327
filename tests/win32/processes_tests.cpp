// The real Processes implementation: programs opened and started with their exit codes, windows
// asked to close, registration and plug-in calls into libraries that fault.
#include "setup/platform/win32/win32_processes.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "setup/platform/win32/win32_guarded_call.h"
#include "test_support.h"

namespace zev::win32 {
namespace {

// The plug-in library is looked up in a plugins folder beside the test executable, so these tests
// need that library deployed there.
std::string FaultingPlugin() { return test::FolderOf(test::OwnExecutablePath()) + "\\plugins\\faulting_plugin.dll"; }

// Builds an absolute path to cmd.exe from the system folder, so the tests never rely on a PATH
// search. The zeroed buffer keeps the string empty if the call fails.
std::string Cmd() {
  char folder[MAX_PATH] = {};
  GetSystemDirectoryA(folder, MAX_PATH);
  return std::string(folder) + "\\cmd.exe";
}

TEST(Win32Processes, ShellOpenWaitsForTheExitCode) {
  Win32Processes processes;
  // cmd's "/c exit 5" sets the exit code that ShellOpen waits for and returns. A program that
  // cannot be opened gives no value rather than an error code.
  EXPECT_EQ(processes.ShellOpen({Cmd(), "/c exit 5", "", true, true}), 5u);
  EXPECT_EQ(processes.ShellOpen({"C:\\nowhere\\missing.exe", "", "", true, true}), std::nullopt);
}

TEST(Win32Processes, StartReportsTheExitCodeOrTheFailingStep) {
  Win32Processes processes;
  // Start takes a whole command line, so the program path is quoted inside it in case the system
  // folder holds spaces.
  const platform::ProcessOutcome started = processes.Start({"\"" + Cmd() + "\" /c exit 4", 0, {}, {}, true});
  EXPECT_EQ(started.step, platform::ProcessOutcome::Step::Started);
  EXPECT_EQ(started.exitCode, 4u);
  // Only the given variables reach the program.
  const std::string block = std::string("ZEVTEST=9") + '\0' + '\0';
  // cmd expands %ZEVTEST% before exiting, so exit code 9 shows the block reached the child.
  EXPECT_EQ(processes.Start({"\"" + Cmd() + "\" /c exit %ZEVTEST%", 0, block, {}, true}).exitCode, 9u);
  const platform::ProcessOutcome missing = processes.Start({"\"C:\\nowhere\\missing.exe\"", 0, {}, {}, true});
  // A program that does not exist fails at process creation, and the outcome carries the system
  // error code.
  EXPECT_EQ(missing.step, platform::ProcessOutcome::Step::CreateFailed);
  EXPECT_EQ(missing.error, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
}

// Counts WM_CLOSE in a property of the window itself. Returning 0 without default handling keeps
// the window alive, so the count can still be read after the close request.
LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // GetPropA gives null for an unset property, so the first close stores 1.
    SetPropA(window, "closes", reinterpret_cast<HANDLE>(reinterpret_cast<INT_PTR>(GetPropA(window, "closes")) + 1));
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(Win32Processes, TopLevelWindowsAndCloseRequests) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = CountingProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "ZevCloseProbe";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowA("ZevCloseProbe", "Close probe 1", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                              windowClass.hInstance, nullptr);
  ASSERT_TRUE(window);
  Win32Processes processes;
  bool found = false;
  // The probe window is never shown, yet the test expects it in the list.
  for (const platform::TopLevelWindow& shown : processes.TopLevelWindows())
    if (shown.handle == reinterpret_cast<platform::WindowHandle>(window)) {
      found = true;
      EXPECT_EQ(shown.className, "ZevCloseProbe");
      EXPECT_EQ(shown.title, "Close probe 1");
    }
  EXPECT_TRUE(found);
  processes.RequestClose(reinterpret_cast<platform::WindowHandle>(window));
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(GetPropA(window, "closes")), 1);
  // Window properties are to be removed before the window is destroyed.
  RemovePropA(window, "closes");
  DestroyWindow(window);
}

platform::PluginOutcome Call(Win32Processes& processes, const std::string& mode, std::int32_t& state,
                             std::function<int(int, const std::string&)> progress = {}) {
  // The same state cell is passed by address on every call, so whatever the plug-in keeps there
  // carries over from one call to the next.
  return processes.CallPlugin({FaultingPlugin(), 0, "A,1", mode, std::move(progress), &state});
}

TEST(Win32Processes, PluginCallsThatFaultEndAsFailed) {
  Win32Processes processes;
  std::int32_t state = 0;
  struct Case {
    const char* mode;
    std::optional<std::string> result;
    bool secondRaised;
  } cases[] = {
      {"fault first", std::nullopt, false},
      {"raise", std::nullopt, false},
      {"fault second", std::nullopt, true},
      {"none", std::nullopt, false},
      {"count", "A,1,COUNT,2", false},
      {"count", "A,1,COUNT,4", false},  // the cell lives on: each call of a pair counts
  };
  // The cases share one state cell and run in order, so reordering them changes the expected
  // counts.
  for (const Case& c : cases) {
    // Labels failures by mode, which matters because "count" appears twice.
    SCOPED_TRACE(c.mode);
    const platform::PluginOutcome outcome = Call(processes, c.mode, state);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.secondCallRaised, c.secondRaised);
  }
  // After all that the process's own exceptions still work.
  EXPECT_THROW(throw std::runtime_error("still fine"), std::runtime_error);
}

TEST(Win32Processes, ThePluginsProgressReachesTheCaller) {
  Win32Processes processes;
  std::int32_t state = 0;
  std::vector<std::string> reports;
  const platform::PluginOutcome outcome = Call(processes, "progress", state, [&](int percent, const std::string& text) {
    reports.push_back(std::to_string(percent) + " " + text);
    return 0;
  });
  EXPECT_EQ(outcome.result, "A,1,ANSWER,0");
  // This plug-in works in both calls of the pair.
  EXPECT_EQ(reports, (std::vector<std::string>{"50 half way", "50 half way"}));
}

TEST(Win32Processes, RegistrationThatFaultsFailsAndAMissingLibraryToo) {
  Win32Processes processes;
  // A library whose registration entry faults reports failure rather than bringing the process
  // down.
  EXPECT_FALSE(processes.RegisterLibrary(FaultingPlugin(), true));
  EXPECT_FALSE(processes.RegisterLibrary(FaultingPlugin(), false));  // no DllUnregisterServer
  EXPECT_FALSE(processes.RegisterLibrary("C:\\nowhere\\missing.dll", true));
  EXPECT_FALSE(processes.RegisterTypeLibrary("C:\\nowhere\\missing.tlb", true));
  EXPECT_FALSE(processes.StartProgramRegistration("C:\\nowhere\\missing.exe", true));
}

TEST(Win32Processes, GuardedCallsNestAndReturn) {
  int depth = 0;
  // The outer call returns true because its own body completed. The inner call returns false
  // because its body hit an access violation. A depth of 3 proves the code after the inner fault
  // still ran.
  EXPECT_TRUE(CallGuarded([&] {
    ++depth;
    EXPECT_FALSE(CallGuarded([&] {
      ++depth;
      // The volatile pointer keeps the compiler from dropping the null write.
      volatile int* nowhere = nullptr;
      *nowhere = 2;
    }));
    ++depth;
  }));
  EXPECT_EQ(depth, 3);
}

}  // namespace
}  // namespace zev::win32
