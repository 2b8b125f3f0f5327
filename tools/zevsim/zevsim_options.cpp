#include "tools/zevsim/zevsim_options.h"

#include <algorithm>
#include <map>

#include "setup/platform/sim/sim_os_profiles.h"
#include "tools/zevsim/answer_words.h"

namespace zevsim {
namespace {

namespace profiles = zev::sim::profiles;

struct OsEntry {
  const char* name;
  zev::sim::OsProfile (*make)();
};

constexpr OsEntry kSystems[] = {
    {"xp-sp2", profiles::WindowsXpSp2Administrator},
    {"xp-sp2-limited", profiles::WindowsXpSp2LimitedUser},
    {"2003-sp1", profiles::WindowsServer2003Sp1},
    {"2000", profiles::Windows2000},
    {"vista", profiles::WindowsVista},
    {"7-x64", profiles::Windows7x64},
};

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> SplitAnswers(const std::string& list) {
  std::vector<std::string> answers;
  if (Trimmed(list).empty()) return answers;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::string answer = Trimmed(list.substr(start, comma == std::string::npos ? comma : comma - start));
    if (answer.empty()) throw UsageError("zevsim: --answers: an empty answer in \"" + list + "\"");
    CheckAnswer(answer);
    answers.push_back(answer);
    if (comma == std::string::npos) return answers;
    start = comma + 1;
  }
}

template <typename Value>
Value Choose(const std::string& option, const std::string& value, const std::map<std::string, Value>& choices) {
  const auto found = choices.find(value);
  if (found != choices.end()) return found->second;
  std::string names;
  for (const auto& [name, unused] : choices) names += (names.empty() ? "" : ", ") + name;
  throw UsageError("zevsim: " + option + ": \"" + value + "\" is none of " + names);
}

}  // namespace

std::vector<std::string> OsNames() {
  std::vector<std::string> names;
  for (const OsEntry& entry : kSystems) names.emplace_back(entry.name);
  return names;
}

zev::sim::OsProfile ProfileNamed(const std::string& name) {
  for (const OsEntry& entry : kSystems)
    if (name == entry.name) return entry.make();
  std::string names;
  for (const std::string& known : OsNames()) names += (names.empty() ? "" : ", ") + known;
  throw UsageError("zevsim: --os: \"" + name + "\" is none of " + names);
}

bool IsBoxAnswer(const std::string& answer) { return answer.starts_with(kBoxPrefix); }

void CheckAnswer(const std::string& answer) {
  if (IsBoxAnswer(answer)) {
    if (!BoxAnswerNamed(answer.substr(kBoxPrefix.size())))
      throw UsageError("zevsim: --answers: \"" + answer + "\" names no message box button (" +
                       std::string(kBoxButtonNames) + ")");
    return;
  }
  if (!ParsePageAnswer(answer))
    throw UsageError("zevsim: --answers: \"" + answer + "\" is no answer zevsim knows (" +
                     std::string(kPageAnswerForms) + ")");
}

Options ParseOptions(const std::vector<std::string>& words) {
  const std::vector<std::string> known = {"--os", "--answers", "--device", "--installed", "--args"};
  std::map<std::string, std::string> given;
  Options options;
  bool havePackage = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (std::find(known.begin(), known.end(), word) != known.end()) {
      if (i + 1 == words.size()) throw UsageError("zevsim: " + word + " needs a value");
      if (given.count(word)) throw UsageError("zevsim: " + word + " is given twice");
      given[word] = words[++i];
    } else if (!havePackage && !word.empty() && word.front() != '-') {
      options.package = word;
      havePackage = true;
    } else {
      throw UsageError("zevsim: unknown argument \"" + word + "\"");
    }
  }
  if (!havePackage) throw UsageError("zevsim: no package folder given");
  if (!given.count("--os")) throw UsageError("zevsim: --os is required");
  options.os = given["--os"];
  options.profile = ProfileNamed(options.os);
  if (given.count("--answers")) options.answers = SplitAnswers(given["--answers"]);
  if (given.count("--device"))
    options.device = Choose<Device>("--device", given["--device"], {{"absent", Device::Absent}, {"present", Device::Present}});
  if (given.count("--installed"))
    options.installed = Choose<Installed>("--installed", given["--installed"],
                                          {{"none", Installed::None},
                                           {"older", Installed::Older},
                                           {"legacy-v1", Installed::LegacyV1},
                                           {"same", Installed::Same}});
  options.arguments = given.count("--args") ? given["--args"] : "";
  return options;
}

}  // namespace zevsim
