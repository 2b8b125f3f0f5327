// The registry as the engine relies on it: one table of cases, each a series of calls with the
// answers Windows gives, run against every registry side this program links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <sstream>

#include "contract_params.h"

namespace zev::contract {
namespace {

using platform::Registry;
using platform::RegistryKey;
using platform::RegistryRoot;
using platform::RegistryType;
using platform::RegistryValue;
using platform::RegistryView;

// The machines a case holds on.
enum class Windows { Any, SixtyFourBit, ThirtyTwoBit };

// "HKLM\SOFTWARE\%S%\A": a root, then a path in which %S% stands for the case's scratch key.
struct Key {
  // A key defaults to the Default view unless a view is given. In() replaces the view afterwards.
  Key(std::string spec, RegistryView view = RegistryView::Default) : spec(std::move(spec)), view(view) {}
  // Lets a string literal stand for a Key in a step, as in the MIXEDCASE steps. Without it, the
  // conversion would need two user-defined conversions in a row, which C++ does not allow.
  Key(const char* spec) : Key(std::string(spec)) {}
  std::string spec;
  RegistryView view;
};

// An empty subkey leaves the path alone. User() is the scratch key itself, and User("A") is
// HKCU\Software\%S%\A.
std::string Below(std::string path, const std::string& subkey) {
  return subkey.empty() ? path : path + "\\" + subkey;
}

// The case's scratch key under HKCU\Software, or a subkey of it.
Key User(const std::string& subkey = "") { return {Below("HKCU\\Software\\%S%", subkey)}; }
// The case's scratch key under HKLM\SOFTWARE, or a subkey of it.
Key Machine(const std::string& subkey = "") { return {Below("HKLM\\SOFTWARE\\%S%", subkey)}; }
// Works on a copy of the key, so only the view changes. In(k32, Machine()) keeps Machine()'s spec.
Key In(RegistryView view, Key key) {
  key.view = view;
  return key;
}
// The 32-bit view's HKLM\SOFTWARE\%S% as the 64-bit view names it.
Key MachineWow6432Node() { return {"HKLM\\SOFTWARE\\Wow6432Node\\%S%", RegistryView::Force64}; }

// Short names for the forced views, used throughout the case table.
constexpr auto k32 = RegistryView::Force32;
constexpr auto k64 = RegistryView::Force64;

using Names = std::vector<std::string>;

// One entry per Registry call under contract. RunStep maps each entry to that call and to the
// field of Step it checks.
enum class Call {
  CreateKey,
  WriteValue,
  KeyExists,
  ReadValue,
  DeleteValue,
  DeleteKey,
  DeleteKeyWithoutSubkeys,
  SubkeyNames,
  ValueNames
};

// One call and the answer it must give.
struct Step {
  Call call;
  Key key;
  std::string name;                               // value name
  std::optional<RegistryValue> value;             // written, or expected back (nothing: absent)
  // Defaults to true, so steps built by Creates and Writes expect success without saying so.
  bool answer = true;                             // of the calls answering a bool
  std::optional<std::vector<std::string>> names;  // listing in any order (nothing: no such key)
};

// Each builder fills only the fields its call reads. A Writes step carries the value to write,
// while a Reads step carries the value expected, or nullopt for absent.
Step Creates(Key key) { return {Call::CreateKey, std::move(key)}; }
Step Writes(Key key, std::string name, RegistryValue value) {
  return {Call::WriteValue, std::move(key), std::move(name), std::move(value)};
}
Step Exists(Key key, bool answer) { return {Call::KeyExists, std::move(key), {}, {}, answer}; }
Step Reads(Key key, std::string name, std::optional<RegistryValue> expected) {
  return {Call::ReadValue, std::move(key), std::move(name), std::move(expected)};
}
Step DeletesValue(Key key, std::string name, bool answer) {
  return {Call::DeleteValue, std::move(key), std::move(name), {}, answer};
}
Step DeletesKey(Key key, bool answer) { return {Call::DeleteKey, std::move(key), {}, {}, answer}; }
Step DeletesLeafKey(Key key, bool answer) { return {Call::DeleteKeyWithoutSubkeys, std::move(key), {}, {}, answer}; }
// answer is set only to reach names in aggregate order. Listing steps are checked on names alone.
Step ListsSubkeys(Key key, std::optional<std::vector<std::string>> names) {
  return {Call::SubkeyNames, std::move(key), {}, {}, true, std::move(names)};
}
Step ListsValues(Key key, std::optional<std::vector<std::string>> names) {
  return {Call::ValueNames, std::move(key), {}, {}, true, std::move(names)};
}

// windows names the machines the case holds on. The test skips a case meant for the other kind of
// Windows.
struct Case {
  std::string name;
  Windows windows;
  std::vector<Step> steps;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Each value written under its name and read back unchanged.
std::vector<Step> RoundTrips(const Key& key, const std::vector<std::pair<std::string, RegistryValue>>& values) {
  // Each write is directly followed by its read, so a case of n values has 2n steps.
  std::vector<Step> steps;
  for (const auto& [name, value] : values) {
    steps.push_back(Writes(key, name, value));
    steps.push_back(Reads(key, name, value));
  }
  return steps;
}

// Lets byte data be written as a brace list of small numbers.
std::vector<std::byte> Bytes(std::initializer_list<unsigned char> values) {
  std::vector<std::byte> bytes;
  for (unsigned char value : values) bytes.push_back(std::byte{value});
  return bytes;
}

// The Dword factory fixes the type, and number is then pushed past 32 bits. DwordKeepsItsLow32Bits
// expects 0x1'0000'0005 to read back as 5, its low 32 bits.
RegistryValue DwordWithHighBits() {
  RegistryValue value = RegistryValue::Dword(0);
  value.number = 0x1'0000'0005ull;
  return value;
}

// Steps of a case run in order against one side, and each sees what earlier steps left. So
// OwnViewOfMachineSoftwareIsThe32BitView writes in the Default view and then finds the value in
// the 32-bit view and under Wow6432Node, but not in the 64-bit view.
std::vector<Case> Cases() {
  return {
      {"ValuesOfEveryTypeReadBackAsWritten", Windows::Any,
       RoundTrips(User(), {{"Text", RegistryValue::String("C:\\Program Files\\TX880")},
                          {"EmptyText", RegistryValue::String("")},
                          {"Expand", RegistryValue::ExpandString("%SystemRoot%\\system32")},
                          {"Multi", RegistryValue::MultiString({"one", "two words"})},
                          {"NoStrings", RegistryValue::MultiString({})},
                          {"Dword", RegistryValue::Dword(0x81020304u)},
                          {"Qword", RegistryValue::Qword(0x0102030405060708ull)},
                          {"Binary", RegistryValue::Binary(Bytes({0x00, 0xFF, 0x7F}))},
                          {"NoBytes", RegistryValue::Binary({})},
                          // REG_DWORD_BIG_ENDIAN and REG_NONE: types the engine only names.
                          {"BigEndian", RegistryValue::Other(5, Bytes({0, 0, 0, 7}))},
                          {"None", RegistryValue::Other(0, Bytes({1}))}})},
      {"DwordKeepsItsLow32Bits", Windows::Any,
       {Writes(User(), "Number", DwordWithHighBits()), Reads(User(), "Number", RegistryValue::Dword(5))}},
      // REG_MULTI_SZ data ends at its first empty string.
      {"MultiStringEndsAtItsFirstEmptyString", Windows::Any,
       {Writes(User(), "Multi", RegistryValue::MultiString({"a", "", "b"})),
        Reads(User(), "Multi", RegistryValue::MultiString({"a"}))}},
      {"DefaultValueIsTheEmptyName", Windows::Any,
       {Creates(User()), Reads(User(), "", std::nullopt), ListsValues(User(), Names{}),
        Writes(User(), "", RegistryValue::String("default")), Reads(User(), "", RegistryValue::String("default")),
        ListsValues(User(), Names{""}), DeletesValue(User(), "", true), Reads(User(), "", std::nullopt)}},
      {"MissingKeyAndMissingValueAreBothAbsent", Windows::Any,
       {Creates(User("Present")), Exists(User("Present"), true),
        Exists(User("Missing"), false), Reads(User("Missing"), "v", std::nullopt),
        Reads(User("Present"), "v", std::nullopt),
        ListsSubkeys(User("Missing"), std::nullopt),
        ListsValues(User("Missing"), std::nullopt),
        ListsSubkeys(User("Present"), Names{}), ListsValues(User("Present"), Names{}),
        DeletesValue(User("Missing"), "v", false), DeletesValue(User("Present"), "v", false),
        DeletesKey(User("Missing"), false),
        // Asking must not have created anything.
        Exists(User("Missing"), false)}},
      {"NamesIgnoreCaseAndKeepTheirFirstSpelling", Windows::Any,
       {Writes(User("MixedCase"), "InstallDir", RegistryValue::String("first")),
        Writes("HKCU\\SOFTWARE\\%S%\\MIXEDCASE", "INSTALLDIR", RegistryValue::String("second")),
        Reads("HKCU\\software\\%S%\\mixedcase", "installdir", RegistryValue::String("second")),
        Exists(User("mIXEDcASE"), true), ListsSubkeys(User(), Names{"MixedCase"}),
        ListsValues(User("mixedcase"), Names{"InstallDir"}),
        DeletesValue(User("MixedCase"), "INSTALLdir", true),
        DeletesKey(User("MIXEDCASE"), true), ListsSubkeys(User(), Names{})}},
      {"WritingCreatesMissingParents", Windows::Any,
       {Writes(User("A\\B\\C"), "v", RegistryValue::Dword(1)), Exists(User("A"), true),
        Exists(User("A\\B"), true), ListsValues(User("A"), Names{})}},
      {"ListsDirectSubkeysAndValuesOnly", Windows::Any,
       {Writes(User("One\\Deep"), "v", RegistryValue::Dword(1)),
        Creates(User("Two")), Writes(User(), "x", RegistryValue::String("1")),
        Writes(User(), "Y", RegistryValue::Dword(2)), ListsSubkeys(User(), Names{"One", "Two"}),
        ListsValues(User(), Names{"x", "Y"}), ListsSubkeys(User("One"), Names{"Deep"})}},
      {"DeletingAValueLeavesTheRest", Windows::Any,
       {Writes(User(), "Keep", RegistryValue::Dword(1)), Writes(User(), "Drop", RegistryValue::Dword(2)),
        DeletesValue(User(), "DROP", true), Reads(User(), "Drop", std::nullopt), ListsValues(User(), Names{"Keep"}),
        DeletesValue(User(), "Drop", false), Exists(User(), true), Reads(User(), "Keep", RegistryValue::Dword(1))}},
      {"DeletingAKeyRemovesItsWholeTree", Windows::Any,
       {Writes(User("Tree\\Deep\\Deeper"), "v", RegistryValue::Dword(1)),
        Creates(User("Tree\\Second")), Writes(User("Tree"), "v", RegistryValue::Dword(2)),
        Writes(User("Sibling"), "v", RegistryValue::Dword(3)),
        DeletesKey(User("tree"), true), Exists(User("Tree\\Deep\\Deeper"), false),
        Exists(User("Tree"), false), ListsSubkeys(User(), Names{"Sibling"}),
        Reads(User("Sibling"), "v", RegistryValue::Dword(3)),
        DeletesKey(User("Tree"), false)}},
      {"OnlyAKeyWithoutSubkeysGoesAlone", Windows::Any,
       {Writes(User("Tree\\Deep"), "v", RegistryValue::Dword(1)), Writes(User("Tree"), "v", RegistryValue::Dword(2)),
        DeletesLeafKey(User("Tree"), false), Exists(User("Tree\\Deep"), true),
        Reads(User("Tree"), "v", RegistryValue::Dword(2)), DeletesLeafKey(User("tree\\DEEP"), true),
        Exists(User("Tree\\Deep"), false), DeletesLeafKey(User("Tree\\Deep"), false),
        DeletesLeafKey(User("Tree"), true), Exists(User("Tree"), false)}},
      // A 32-bit program's own view of HKLM\SOFTWARE is the 32-bit one, kept in Wow6432Node.
      {"OwnViewOfMachineSoftwareIsThe32BitView", Windows::SixtyFourBit,
       {Writes(Machine(), "v", RegistryValue::Dword(32)), Reads(In(k32, Machine()), "v", RegistryValue::Dword(32)),
        Exists(In(k64, Machine()), false), Reads(In(k64, Machine()), "v", std::nullopt),
        Reads(MachineWow6432Node(), "v", RegistryValue::Dword(32))}},
      {"MachineSoftwareViewsAreSeparateKeys", Windows::SixtyFourBit,
       {Writes(In(k64, Machine()), "v", RegistryValue::Dword(64)), Reads(Machine(), "v", std::nullopt),
        Writes(In(k32, Machine()), "v", RegistryValue::Dword(32)), Reads(Machine(), "v", RegistryValue::Dword(32)),
        Reads(In(k64, Machine()), "v", RegistryValue::Dword(64)), Creates(In(k64, Machine("Only64"))),
        ListsSubkeys(In(k64, Machine()), Names{"Only64"}), ListsSubkeys(In(k32, Machine()), Names{}),
        DeletesKey(In(k64, Machine()), true), Exists(In(k64, Machine()), false),
        Reads(In(k32, Machine()), "v", RegistryValue::Dword(32))}},
      {"AKeyWithoutSubkeysGoesFromItsOwnView", Windows::SixtyFourBit,
       {Creates(In(k64, Machine("Leaf"))), Creates(In(k32, Machine("Leaf"))),
        DeletesLeafKey(In(k64, Machine("Leaf")), true), Exists(In(k64, Machine("Leaf")), false),
        Exists(In(k32, Machine("Leaf")), true)}},
      {"ViewsAreOneOn32BitWindows", Windows::ThirtyTwoBit,
       {Writes(In(k64, Machine()), "v", RegistryValue::Dword(64)),
        Reads(In(k32, Machine()), "v", RegistryValue::Dword(64)),
        Reads(Machine(), "v", RegistryValue::Dword(64)), Exists(MachineWow6432Node(), false)}},
      {"CurrentUserSoftwareIsSharedByTheViews", Windows::Any,
       {Writes(In(k64, User()), "v", RegistryValue::Dword(64)), Reads(In(k32, User()), "v", RegistryValue::Dword(64)),
        Reads(User(), "v", RegistryValue::Dword(64))}},
  };
}

// Renders a value for failure messages. Bytes print as decimal numbers, and Other shows its type
// code, held in number. For example, Other(5, {0, 0, 0, 7}) prints "Type 5 0 0 0 7".
std::string Describe(const std::optional<RegistryValue>& value) {
  if (!value) return "absent";
  std::ostringstream out;
  switch (value->type) {
    case RegistryType::String: out << "String \"" << value->text << '"'; break;
    case RegistryType::ExpandString: out << "ExpandString \"" << value->text << '"'; break;
    case RegistryType::MultiString:
      out << "MultiString";
      for (const std::string& text : value->strings) out << " \"" << text << '"';
      break;
    case RegistryType::Dword: out << "Dword " << value->number; break;
    case RegistryType::Qword: out << "Qword " << value->number; break;
    case RegistryType::Binary:
    case RegistryType::Other:
      out << (value->type == RegistryType::Binary ? "Binary" : "Type " + std::to_string(value->number));
      for (std::byte b : value->bytes) out << ' ' << std::to_integer<int>(b);
      break;
  }
  return out.str();
}

// nullopt prints as "no such key", so a missing key is told apart from an existing key with no
// entries, which prints "{ }".
std::string Describe(const std::optional<std::vector<std::string>>& names) {
  if (!names) return "no such key";
  std::string text = "{";
  for (const std::string& name : *names) text += " \"" + name + "\"";
  return text + " }";
}

// Both listings are sorted before comparing, so tables may list names in any order. nullopt passes
// through unsorted and stays unequal to an empty list.
std::optional<std::vector<std::string>> Sorted(std::optional<std::vector<std::string>> names) {
  if (names) std::sort(names->begin(), names->end());
  return names;
}

// Puts the scratch name in for %S% and then splits off the root. The prefixes are matched exactly,
// trailing backslash included. With scratch name T1, "HKLM\SOFTWARE\%S%\A" becomes LocalMachine
// and "SOFTWARE\T1\A". Any other root gives nullopt.
std::optional<RegistryKey> Resolve(const Key& key, const std::string& scratchName) {
  const std::string spec = Replaced(key.spec, "%S%", scratchName);
  const std::pair<std::string, RegistryRoot> roots[] = {{"HKCU\\", RegistryRoot::CurrentUser},
                                                        {"HKLM\\", RegistryRoot::LocalMachine}};
  for (const auto& [prefix, root] : roots) {
    if (spec.starts_with(prefix)) return RegistryKey{root, spec.substr(prefix.size()), key.view};
  }
  return std::nullopt;
}

// The suffix for the step trace. Default adds nothing.
const char* ViewName(RegistryView view) {
  switch (view) {
    case RegistryView::Force32: return " (32-bit view)";
    case RegistryView::Force64: return " (64-bit view)";
    case RegistryView::Default: break;
  }
  return "";
}

// Makes the one registry call the step names and checks its answer against the step. key has
// already been resolved from the step's spec.
void RunStep(Registry& registry, const Step& step, const RegistryKey& key) {
  switch (step.call) {
    case Call::CreateKey: EXPECT_EQ(registry.CreateKey(key), step.answer) << "CreateKey"; break;
    case Call::WriteValue:
      EXPECT_EQ(registry.WriteValue(key, step.name, *step.value), step.answer) << "WriteValue";
      break;
    case Call::KeyExists: EXPECT_EQ(registry.KeyExists(key), step.answer) << "KeyExists"; break;
    // The braces give read its own scope inside the switch.
    case Call::ReadValue: {
      const auto read = registry.ReadValue(key, step.name);
      // The optionals are compared with ==, so an expected absent value fails against any value
      // read, and the reverse.
      EXPECT_TRUE(read == step.value) << "ReadValue \"" << step.name << "\" gave " << Describe(read)
                                      << ", expected " << Describe(step.value);
      break;
    }
    case Call::DeleteValue:
      EXPECT_EQ(registry.DeleteValue(key, step.name), step.answer) << "DeleteValue \"" << step.name << '"';
      break;
    case Call::DeleteKey: EXPECT_EQ(registry.DeleteKey(key), step.answer) << "DeleteKey"; break;
    case Call::DeleteKeyWithoutSubkeys:
      EXPECT_EQ(registry.DeleteKeyWithoutSubkeys(key), step.answer) << "DeleteKeyWithoutSubkeys";
      break;
    case Call::SubkeyNames:
    case Call::ValueNames: {
      // One branch serves both listings. Only the call and the label in the message differ.
      const bool subkeys = step.call == Call::SubkeyNames;
      const auto names = Sorted(subkeys ? registry.SubkeyNames(key) : registry.ValueNames(key));
      EXPECT_TRUE(names == Sorted(step.names)) << (subkeys ? "SubkeyNames" : "ValueNames") << " gave "
                                               << Describe(names) << ", expected " << Describe(step.names);
      break;
    }
  }
}

class RegistryContract : public ContractTest<RegistrySide, Case> {};

TEST_P(RegistryContract, Holds) {
  const auto& [maker, contractCase] = GetParam();
  const auto side = maker.make();
  // The side reports which kind of Windows it models; that decides which of the case's windows
  // values apply.
  const Windows machine = side->SixtyFourBitWindows() ? Windows::SixtyFourBit : Windows::ThirtyTwoBit;
  if (contractCase.windows != Windows::Any && contractCase.windows != machine)
    GTEST_SKIP() << "the case is about the other kind of Windows";
  // Steps run in table order, since later steps check what earlier ones left.
  for (std::size_t index = 0; index < contractCase.steps.size(); ++index) {
    const Step& step = contractCase.steps[index];
    // Any failure in this step reports its 1-based number and its key as written, view included.
    SCOPED_TRACE("step " + std::to_string(index + 1) + ": " + step.key.spec + ViewName(step.key.view));
    // %S% is replaced by the side's scratch name, so every case works under its side's own scratch
    // key.
    const auto key = Resolve(step.key, side->ScratchName());
    // ASSERT ends the case at the first unknown root, because later steps would rest on a step
    // that never ran.
    ASSERT_TRUE(key) << "the case names an unknown root";
    RunStep(side->Registry(), step, *key);
  }
}

// Pairs every registry side with every case. Cases for the other kind of Windows are skipped at
// run time rather than left out here.
INSTANTIATE_TEST_SUITE_P(, RegistryContract, EachSideWithEachCase(RegistrySides(), Cases()),
                         SideAndCaseName());

}  // namespace
}  // namespace zev::contract
