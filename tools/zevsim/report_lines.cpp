/*
 * Turns what the simulated machine recorded into report lines: the pages shown with the answers
 * given on each, every message box with its answer, and the installer's product state,
 * transactions and changed package properties. PageLines merges the window events with the taken
 * answers by event index, while MessageBoxLines pairs boxes with box answers by their order.
 * InstallerLines skips the installer calls made before view.firstCall and compares the package's
 * Property rows with those from before the run.
 */
#include "tools/zevsim/report_lines.h"

#include "setup/startup/startup_forms.h"
#include "tools/zevsim/answer_words.h"
#include "tools/zevsim/report_text.h"

namespace zevsim {
namespace {

using zev::platform::MessageButtons;

// A value outside the six listed cases falls through to "?".
const char* ButtonsText(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return "ok";
    case MessageButtons::OkCancel: return "ok/cancel";
    case MessageButtons::AbortRetryIgnore: return "abort/retry/ignore";
    case MessageButtons::YesNoCancel: return "yes/no/cancel";
    case MessageButtons::YesNo: return "yes/no";
    case MessageButtons::RetryCancel: return "retry/cancel";
  }
  return "?";
}

// One report line being built: a page and the answers taken while it was the last page seen.
struct PageLine {
  std::string page;
  std::vector<std::string> answers;
};

// The separator goes only between items, so {"a", "b"} with ", " gives "a, b" and an empty list
// gives "".
std::string Joined(const std::vector<std::string>& items, const char* separator) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
  return text;
}

// Name/value pairs from the "Property" table. A package without that table yields no rows, and
// rows with fewer than two cells are skipped.
std::vector<std::pair<std::string, std::string>> PropertyRows(const zev::sim::SimPackage& package) {
  std::vector<std::pair<std::string, std::string>> rows;
  const auto table = package.tables.find("Property");
  if (table == package.tables.end()) return rows;
  for (const auto& row : table->second.rows)
    if (row.size() >= 2) rows.emplace_back(row[0], row[1]);
  return rows;
}

}  // namespace

// Answers are flushed onto the last page line before event i is looked at, so an answer belongs to
// the page shown before its event index. For example, take the events "show welcome", "show
// welcome", "show license" and the answer next at index 2 on welcome. It gives the lines "welcome:
// next" and "license", because the second show of welcome adds no line.
std::vector<std::string> PageLines(const std::vector<std::string>& events, const std::vector<AnswerScript::Taken>& taken) {
  std::vector<PageLine> lines;
  // An answer whose page differs from the last line's page opens a new line, so a page with no
  // recorded show still appears.
  auto answerOn = [&lines](const AnswerScript::Taken& answer) {
    if (lines.empty() || lines.back().page != answer.where) lines.push_back({answer.where, {}});
    lines.back().answers.push_back(answer.answer);
  };
  auto nextAnswer = taken.begin();
  // The extra pass with i == events.size() flushes answers taken after the last event.
  for (std::size_t i = 0; i <= events.size(); ++i) {
    // Box answers are left to MessageBoxLines.
    for (; nextAnswer != taken.end() && nextAnswer->eventIndex <= i; ++nextAnswer)
      if (!nextAnswer->box) answerOn(*nextAnswer);
    // The 5 in the next line is the length of "show ".
    if (i == events.size() || !events[i].starts_with("show ")) continue;
    const std::string page = events[i].substr(5);
    // Start-up's own windows are no pages of the wizard.
    if (page == zev::kSplashForm || page == zev::kPreparationForm) continue;
    // A page is shown twice as it becomes the displayed one (before and after the previous
    // one hides).
    if (lines.empty() || lines.back().page != page || !lines.back().answers.empty()) lines.push_back({page, {}});
  }
  std::vector<std::string> text;
  for (const PageLine& line : lines)
    text.push_back(line.answers.empty() ? line.page : line.page + ": " + Joined(line.answers, ", "));
  return text;
}

// Box answers are matched to boxes by position. A box beyond the scripted box answers shows the
// answer recorded on the box itself. For example, with two boxes and one box answer, the second
// box prints its recorded answer.
std::vector<std::string> MessageBoxLines(const std::vector<zev::sim::MessageBoxRecord>& boxes,
                                         const std::vector<AnswerScript::Taken>& taken) {
  std::vector<std::string> answers;
  for (const AnswerScript::Taken& answer : taken)
    if (answer.box) answers.push_back(answer.answer);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const std::string answer = i < answers.size() ? answers[i] : BoxAnswerName(boxes[i].answer);
    lines.push_back(Quote(boxes[i].caption) + ": " + Quote(boxes[i].text) + " [" + ButtonsText(boxes[i].buttons) +
                    "] -> " + answer);
  }
  return lines;
}

// Only install_state::kDefault counts as installed. A missing PackageCode prints as "?".
std::string ProductState(zev::sim::SimInstaller& installer, const std::string& productCode) {
  if (installer.QueryProductState(productCode) != zev::platform::install_state::kDefault) return "not installed";
  return "installed (package " + installer.GetProductInfo(productCode, "PackageCode").value_or("?") + ")";
}

std::vector<std::string> InstallerLines(zev::sim::SimInstaller& installer, const InstallerView& view) {
  std::vector<std::string> lines;
  lines.push_back("product " + view.productCode + ": " + view.productBefore + " -> " +
                  ProductState(installer, view.productCode));
  // Transactions are numbered from 1, counting only the calls of this run.
  int number = 0;
  const auto& calls = installer.Calls();
  // Clamping firstCall to calls.size() makes a count past the end give no transactions instead of
  // an iterator beyond end.
  for (auto at = calls.begin() + static_cast<std::ptrdiff_t>(std::min(view.firstCall, calls.size())); at != calls.end(); ++at) {
    const zev::sim::SimInstaller::Call& call = *at;
    lines.push_back("transaction " + std::to_string(++number) + ": " + (call.patch ? "patch " : "install ") + call.path);
    if (!call.commandLine.empty()) lines.push_back("  command line: " + Escaped(call.commandLine));
    for (const auto& [name, value] : call.properties) lines.push_back("  property " + name + "=" + Escaped(value));
    if (!call.logPath.empty()) lines.push_back("  log: " + call.logPath);
  }
  // Without a package at packagePath, no property lines are added.
  const zev::sim::SimPackage* after = installer.Package(view.packagePath);
  if (!after) return lines;
  const auto before = PropertyRows(view.packageBefore);
  // A row is printed when no earlier row has the same name and value, so new and changed
  // properties show. Properties that were removed do not show.
  for (const auto& row : PropertyRows(*after)) {
    bool same = false;
    for (const auto& old : before) same = same || old == row;
    if (!same) lines.push_back("package property " + row.first + " = " + Quote(row.second));
  }
  return lines;
}

}  // namespace zevsim
