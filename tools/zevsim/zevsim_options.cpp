/*
 * Parses the command-line words into Options and gives the names used to print them. Each
 * enumerated option is looked up in a name table, --os becomes a profile, and --answers is split
 * and checked answer by answer. ParseOptions first collects each known option's value at most once
 * and one package word, then resolves the values. Any bad word, value or answer throws UsageError.
 */
#include "tools/zevsim/zevsim_options.h"

#include <algorithm>
#include <map>
#include <utility>

#include "setup/platform/sim/sim_os_profiles.h"
#include "tools/zevsim/answer_words.h"

namespace zevsim {
namespace {

namespace profiles = zev::sim::profiles;

// An OS name and the function that builds its profile.
struct OsEntry {
  const char* name;
  zev::sim::OsProfile (*make)();
};

// This order is the order OsNames returns and the error message lists.
constexpr OsEntry kSystems[] = {
    {"xp-sp2", profiles::WindowsXpSp2Administrator},
    {"xp-sp2-limited", profiles::WindowsXpSp2LimitedUser},
    {"2003-sp1", profiles::WindowsServer2003Sp1},
    {"2000", profiles::Windows2000},
    {"vista", profiles::WindowsVista},
    {"7-x64", profiles::Windows7x64},
};

// Only spaces are trimmed, not tabs. For example, "  a b " gives "a b", and all spaces give "".
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// For example, "next, check:X" gives {"next", "check:X"}. A blank list gives no answers, but
// "next,,back" or a trailing comma throws.
std::vector<std::string> SplitAnswers(const std::string& list) {
  std::vector<std::string> answers;
  if (Trimmed(list).empty()) return answers;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    // When no comma is left, substr(start, npos) takes the rest of the list.
    const std::string answer = Trimmed(list.substr(start, comma == std::string::npos ? comma : comma - start));
    if (answer.empty()) throw UsageError("zevsim: --answers: an empty answer in \"" + list + "\"");
    CheckAnswer(answer);
    answers.push_back(answer);
    if (comma == std::string::npos) return answers;
    start = comma + 1;
  }
}

constexpr std::pair<const char*, Device> kDevices[] = {
    {"absent", Device::Absent}, {"present", Device::Present}, {"after-retry", Device::AfterRetry}};
constexpr std::pair<const char*, OlderRemoval> kOlderRemovals[] = {
    {"done", OlderRemoval::Done}, {"error", OlderRemoval::Error}, {"reboot", OlderRemoval::Reboot}};
// The bool is whether registration fails, which is stored in registrationFails.
constexpr std::pair<const char*, bool> kRegistrations[] = {{"works", false}, {"fails", true}};
// Internet Explorer 5.01 without its service pack (shdocvw.dll 5.0.2919.6306), one short of
// what setups of this kind require.
constexpr std::pair<const char*, bool> kInternetExplorers[] = {{"current", false}, {"5.01", true}};
constexpr std::pair<const char*, Installed> kInstalled[] = {
    {"none", Installed::None}, {"older", Installed::Older}, {"legacy-v1", Installed::LegacyV1},
    {"legacy-v2", Installed::LegacyV2}, {"same", Installed::Same}};

// Matching is exact and letter case counts. The list of names is built while searching, so it is
// complete when no name matched, the only case where it is used.
template <typename Value, std::size_t n>
Value Choose(const std::string& option, const std::string& value, const std::pair<const char*, Value> (&choices)[n]) {
  std::string names;
  for (const auto& [name, choice] : choices) {
    if (value == name) return choice;
    names += (names.empty() ? "" : ", ") + std::string(name);
  }
  throw UsageError("zevsim: " + option + ": \"" + value + "\" is none of " + names);
}

// A value missing from the table prints as "?".
template <typename Value, std::size_t n>
std::string NameOf(Value value, const std::pair<const char*, Value> (&choices)[n]) {
  for (const auto& [name, choice] : choices)
    if (choice == value) return name;
  return "?";
}

}  // namespace

std::string DeviceName(Device device) { return NameOf(device, kDevices); }
std::string InstalledName(Installed installed) { return NameOf(installed, kInstalled); }
std::string OlderRemovalName(OlderRemoval removal) { return NameOf(removal, kOlderRemovals); }

std::vector<std::string> OsNames() {
  std::vector<std::string> names;
  for (const OsEntry& entry : kSystems) names.emplace_back(entry.name);
  return names;
}

// Each call builds a fresh profile from the entry's function.
zev::sim::OsProfile ProfileNamed(const std::string& name) {
  for (const OsEntry& entry : kSystems)
    if (name == entry.name) return entry.make();
  std::string names;
  for (const std::string& known : OsNames()) names += (names.empty() ? "" : ", ") + known;
  throw UsageError("zevsim: --os: \"" + name + "\" is none of " + names);
}

bool IsBoxAnswer(const std::string& answer) { return answer.starts_with(kBoxPrefix); }
bool IsFolderAnswer(const std::string& answer) { return answer.starts_with(kFolderPrefix); }

// A box answer must name a button after its prefix, and a folder answer must have text after its
// prefix. Anything else must parse as a page answer.
void CheckAnswer(const std::string& answer) {
  if (IsBoxAnswer(answer)) {
    if (!BoxAnswerNamed(answer.substr(kBoxPrefix.size())))
      throw UsageError("zevsim: --answers: \"" + answer + "\" names no message box button (" +
                       std::string(kBoxButtonNames) + ")");
    return;
  }
  if (IsFolderAnswer(answer)) {
    if (answer.size() == kFolderPrefix.size()) throw UsageError("zevsim: --answers: \"" + answer + "\" names no folder");
    return;
  }
  if (!ParsePageAnswer(answer))
    throw UsageError("zevsim: --answers: \"" + answer + "\" is no answer zevsim knows (" +
                     std::string(kPageAnswerForms) + ")");
}

Options ParseOptions(const std::vector<std::string>& words) {
  const std::vector<std::string> known = {"--os",   "--answers",       "--device",       "--installed",
                                          "--args", "--older-removal", "--registration", "--ie"};
  std::map<std::string, std::string> given;
  Options options;
  bool havePackage = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // The word after an option is always taken as its value, even if it starts with "-".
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
  // The profile is built before --ie is read, because --ie changes it.
  options.profile = ProfileNamed(options.os);
  if (given.count("--answers")) options.answers = SplitAnswers(given["--answers"]);
  if (given.count("--device")) options.device = Choose("--device", given["--device"], kDevices);
  if (given.count("--installed")) options.installed = Choose("--installed", given["--installed"], kInstalled);
  options.arguments = given.count("--args") ? given["--args"] : "";
  if (given.count("--older-removal"))
    options.olderRemoval = Choose("--older-removal", given["--older-removal"], kOlderRemovals);
  if (given.count("--registration"))
    options.registrationFails = Choose("--registration", given["--registration"], kRegistrations);
  // --ie 5.01 overwrites the Internet Explorer version of whichever profile --os chose. The value
  // "current" leaves it as it is.
  if (given.count("--ie") && Choose("--ie", given["--ie"], kInternetExplorers)) {
    options.profile.internetExplorer = {5, 0, 2919, 6306};
    options.profile.internetExplorerVersion = "5.00.2919.6306";
  }
  return options;
}

}  // namespace zevsim
