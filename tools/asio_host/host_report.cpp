/*
 * Turns a session report into the text that asio_host prints: one line per fact in a fixed order,
 * ending with the result line. Channels, VerdictLine and Format each shape a single piece.
 * FormatReport adds the optional lines only when their counts are non-zero and takes the result
 * from the report's Faults, so the last line reads ok exactly when that list is empty.
 */
#include "host_report.h"

#include <cstdio>

namespace tx880::asio_host {

namespace {

std::string Channels(const std::vector<ChannelUse>& channels) {
  if (channels.empty()) return "none";
  std::string text;
  for (const ChannelUse& use : channels) {
    if (!text.empty()) text += ",";
    text += std::to_string(use.deviceChannel);
  }
  // The bit width comes from the first channel alone. Example: channels 0 and 1 of 3 bytes each
  // give "0,1 (24-bit)".
  return text + " (" + std::to_string(channels.front().bytes * 8) + "-bit)";
}

std::string VerdictLine(const char* what, const CheckResult& result) {
  // Any verdict other than Intact or Damaged reads "not checked".
  const char* verdict = result.verdict == Verdict::Intact    ? "yes"
                        : result.verdict == Verdict::Damaged ? "NO"
                                                             : "not checked";
  std::string line = std::string(what) + ": " + verdict;
  if (!result.detail.empty()) line += " (" + result.detail + ")";
  return line + "\n";
}

// Formats two doubles into 160 bytes. snprintf cuts longer text short instead of writing past the
// buffer.
std::string Format(const char* format, double a, double b) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

}  // namespace

std::string FormatReport(const SessionReport& report) {
  std::string text;
  text += "driver: " + report.driverName + " (version " + std::to_string(report.driverVersion) + ")\n";
  text += "buffer: " + std::to_string(report.bufferSize) + " frames at " +
          Format("%.0f Hz (%.3f ms)", report.sampleRate, report.periodMs) + "\n";
  text += "inputs: " + Channels(report.inputs) + "\n";
  text += "outputs: " + Channels(report.outputs) + "\n";
  text += "switches: " + std::to_string(report.switches) + "\n";
  // Timing depends on the machine's load: figures, not part of the result.
  text += "missed periods: " + std::to_string(report.missedPeriods) + " (timing, not judged)\n";
  text += Format("time between switches: longest %.3f ms, mean %.3f ms", report.longestGapMs,
                 report.meanGapMs) +
          " (longest before switch " + std::to_string(report.longestGapSwitch) + ")\n";
  text += Format("time in bufferSwitch: mean %.1f us, max %.1f us\n", report.meanCallbackUs,
                 report.maxCallbackUs);
  if (report.halfErrors != 0) text += "switches to the wrong half: " + std::to_string(report.halfErrors) + "\n";
  if (report.switchesAfterStop != 0) {
    text += "switches after stop returned: " + std::to_string(report.switchesAfterStop) + "\n";
  }
  if (report.resetRequests != 0) text += "driver asked for a reset: " + std::to_string(report.resetRequests) + " times\n";
  if (!report.hang.empty()) text += "hang: " + report.hang + "\n";
  text += VerdictLine("output reached the device intact", report.output);
  text += VerdictLine("input reached the host intact", report.input);
  const std::vector<std::string> faults = report.Faults();
  if (faults.empty()) return text + "result: ok\n";
  std::string list;
  // The faults are joined with commas, for example "result: FAILED (hang, output damaged)".
  for (const std::string& fault : faults) list += (list.empty() ? "" : ", ") + fault;
  return text + "result: FAILED (" + list + ")\n";
}

}  // namespace tx880::asio_host
