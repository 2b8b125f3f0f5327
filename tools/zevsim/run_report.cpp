/*
 * Prints a RunReport as a header line naming the package, OS, device and installed state, then
 * bracketed sections in a fixed order, ending with the exit code.
 */
#include "tools/zevsim/run_report.h"

#include "tools/zevsim/zevsim_options.h"

namespace zevsim {
namespace {

// An empty list prints "(none)", so each of these sections always appears.
void Section(std::ostream& out, const char* title, const std::vector<std::string>& lines) {
  out << "[" << title << "]\n";
  if (lines.empty()) out << "  (none)\n";
  for (const std::string& line : lines) out << "  " << line << "\n";
}

}  // namespace

void PrintReport(const Options& options, const RunReport& report, std::ostream& out) {
  out << "zevsim " << options.package.string() << " on " << options.os << ", device " << DeviceName(options.device)
      << ", installed " << InstalledName(options.installed) << "\n";
  Section(out, "pages", report.pages);
  Section(out, "message boxes", report.messageBoxes);
  Section(out, "plug-ins", report.plugins);
  Section(out, "installer", report.installer);
  Section(out, "registry changes", report.registry);
  Section(out, "file changes", report.files);
  // These two sections appear only when the run stopped early or answers went unused.
  if (!report.stopped.empty()) Section(out, "stopped", {report.stopped});
  if (!report.unusedAnswers.empty()) Section(out, "answers not asked for", report.unusedAnswers);
  out << "[exit code]\n  " << report.exitCode << "\n";
}

}  // namespace zevsim
