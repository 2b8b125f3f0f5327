// zevsim: runs a package folder's setup on a simulated Windows machine and reports the pages,
// message boxes, plug-in calls, installer transactions and the registry and file changes.
// See docs/zevsim.md. Exit code: the setup's; 2 for bad arguments, an unreadable package, or a
// run the answers could not carry to its end (message on stderr).
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/tool_main.h"
#include "tools/zevsim/sim_run.h"

namespace {

constexpr const char* kUsage =
    "usage: zevsim PACKAGE --os xp-sp2|xp-sp2-limited|2003-sp1|2000|vista|7-x64\n"
    "              [--answers ANSWER,...] [--device present|absent|after-retry]\n"
    "              [--installed none|older|legacy-v1|legacy-v2|same] [--args \"NAME=VALUE ...\"]\n"
    "              [--older-removal done|error|reboot] [--registration works|fails] [--ie current|5.01]\n"
    "answers: next, back, cancel, a button's caption (install), check:NAME, uncheck:NAME,\n"
    "         click:NAME, radio:NAME, type:NAME=TEXT, box:ok|cancel|abort|retry|ignore|yes|no,\n"
    "         folder:PATH\n";

int Run(const std::vector<std::string>& words) {
  const zevsim::Options options = zevsim::ParseOptions(words);
  const zevsim::RunReport report = zevsim::RunPackage(options);
  zevsim::PrintReport(options, report, std::cout);
  std::cout.flush();
  if (!report.stopped.empty()) std::cerr << "zevsim: the run stopped: " << report.stopped << "\n";
  return report.exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::ToolMain<zevsim::UsageError>(
      argc, argv, "zevsim", kUsage, [](const std::vector<std::string>& words) { return std::optional(words); }, Run);
}
