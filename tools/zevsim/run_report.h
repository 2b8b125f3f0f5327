#pragma once
// What one zevsim run showed, one list of lines per kind, and its printed form.
#include <ostream>
#include <string>
#include <vector>

namespace zevsim {

struct Options;

struct RunReport {
  // "welcome: next", a page and the answers given on it, in the order shown; a page left
  // without an answer (a modeless one) stands alone.
  std::vector<std::string> pages;
  // "\"caption\": \"text\" [yes/no] -> yes", in order.
  std::vector<std::string> messageBoxes;
  std::vector<std::string> plugins;
  // Products, transactions and the package properties the run set.
  std::vector<std::string> installer;
  std::vector<std::string> registry;
  std::vector<std::string> files;
  // Why the run was stopped before its end; empty when it ran to its end.
  std::string stopped;
  std::vector<std::string> unusedAnswers;
  int exitCode = 0;
};

void PrintReport(const Options& options, const RunReport& report, std::ostream& out);

}  // namespace zevsim
