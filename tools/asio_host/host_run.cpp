/*
 * Gives both host programs their arguments and one run from session to exit code.
 * CommandLineArguments splits the process's UTF-16 command line and drops the program name.
 * RunAndReport supplies a hang handler when the config has none, runs an AsioSession that takes
 * over the driver, and prints either the report or the failure.
 */
#include "host_run.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <exception>

#include "host_report.h"

namespace tx880::asio_host {

std::vector<std::wstring> CommandLineArguments() {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> args;
  // If splitting fails, the arguments are simply empty.
  if (argv == nullptr) return args;
  for (int i = 1; i < count; ++i) args.emplace_back(argv[i]);
  LocalFree(argv);
  return args;
}

int RunAndReport(IASIO* driver, const SessionConfig& config, DeviceCheck& check) {
  SessionConfig run = config;
  if (!run.onHang) {
    // A driver call that never comes back leaves nothing to report but that.
    run.onHang = [seconds = run.hangSeconds](const std::string& step) {
      std::printf("hang: %s did not return within %g s\nresult: FAILED (hang)\n", step.c_str(),
                  seconds);
      std::fflush(stdout);
      // The handler prints its own result line and then ends the process, because the hung driver
      // call never returns to the session.
      TerminateProcess(GetCurrentProcess(), kExitFailed);
    };
  }
  try {
    // The session owns the driver from here on, and its destructor releases it even when Run
    // throws.
    AsioSession session(driver);
    const SessionReport report = session.Run(run, check);
    std::fputs(FormatReport(report).c_str(), stdout);
    std::fflush(stdout);
    return report.Good() ? kExitGood : kExitFailed;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "asio_host: %s\n", failure.what());
    return kExitFailed;
  }
}

}  // namespace tx880::asio_host
