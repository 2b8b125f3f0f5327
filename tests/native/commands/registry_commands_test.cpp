/*
 * Tests the registry commands and Get INI File Settings against a simulated registry and file
 * system. Seed fills an XP registry with one value of each kind. Check Registry writes either the
 * value or a status word, while Read Registry writes the value or empty text. The WOW64 tests put
 * different values in the 32- and 64-bit views and use Set 64 Bit Mode to choose which view a
 * command sees. Delete builds the same keys in both views and reports in a Remains summary which
 * keys and values survive. That summary is compared as text so a failure names every field.
 */
#include "setup/commands/registry_commands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "command_harness.h"
#include "setup/commands/registry_value_text.h"

namespace zev {
namespace {

using platform::RegistryKey;
using platform::RegistryRoot;
using platform::RegistryValue;
using platform::RegistryView;
using testing::CommandHarness;
using testing::ScriptCommand;
using testing::Set64;
namespace profiles = sim::profiles;

constexpr auto HKLM = RegistryRoot::LocalMachine;
constexpr auto HKCU = RegistryRoot::CurrentUser;

std::vector<std::byte> Bytes(std::initializer_list<unsigned char> values) {
  std::vector<std::byte> bytes;
  for (unsigned char value : values) bytes.push_back(std::byte{value});
  return bytes;
}

// "Check Registry" into C and "Read Registry" into R with the same parameters.
std::vector<ScriptCommand> CheckAndRead(const std::string& root, const std::string& key, const std::string& name) {
  // Both commands take the same parameters, so each row compares the status word with the plain
  // read side by side.
  return {{"Check Registry", {"C", root, key, name}}, {"Read Registry", {"R", root, key, name}}};
}

// Every case reads HKLM\SOFTWARE\Tx on XP, where this is stored.
void Seed(sim::SimRegistry& registry) {
  const RegistryKey tx{HKLM, "SOFTWARE\\Tx"};
  registry.WriteValue(tx, "Text", RegistryValue::String("C:\\Program Files\\Tx"));
  registry.WriteValue(tx, "EmptyText", RegistryValue::String(""));
  registry.WriteValue(tx, "Expand", RegistryValue::ExpandString("%SystemRoot%\\system32"));
  // 4294967295 reads as -1 and 2147483648 as -2147483648, because DWORDs are shown as signed
  // 32-bit numbers.
  registry.WriteValue(tx, "AllBits", RegistryValue::Dword(4294967295u));
  registry.WriteValue(tx, "Largest", RegistryValue::Dword(2147483647u));
  registry.WriteValue(tx, "Smallest", RegistryValue::Dword(2147483648u));
  registry.WriteValue(tx, "Zero", RegistryValue::Dword(0));
  registry.WriteValue(tx, "Bytes", RegistryValue::Binary(Bytes({1, 2})));
  registry.WriteValue(tx, "NoBytes", RegistryValue::Binary({}));
  registry.WriteValue(tx, "Multi", RegistryValue::MultiString({"a", "b"}));
  registry.WriteValue(tx, "Quad", RegistryValue::Qword(7));
  registry.WriteValue(tx, "BigEndian", RegistryValue::Other(5, Bytes({0, 0, 0, 1})));
  // A stored string equal to a status word, which Check returns unchanged.
  registry.WriteValue(tx, "Word", RegistryValue::String("NO$VALUE"));
  registry.CreateKey({HKLM, "SOFTWARE\\Tx\\NoDefault"});
  registry.WriteValue({HKLM, "SOFTWARE\\Tx\\WithDefault"}, "", RegistryValue::String("the default"));
  registry.WriteValue({HKCU, "Software\\Tx"}, "User", RegistryValue::String("user"));
  registry.WriteValue({RegistryRoot::ClassesRoot, ".tx"}, "", RegistryValue::String("TxFile"));
}

TEST(ReadRegistryTest, ValuesAndStatusWords) {
  struct Row {
    const char* root;
    const char* key;
    const char* name;
    const char* checked;
    const char* read;
  } rows[] = {
      {"2", "SOFTWARE\\Tx", "Text", "C:\\Program Files\\Tx", "C:\\Program Files\\Tx"},
      {"2", "SOFTWARE\\Tx", "EmptyText", "", ""},
      // An expandable string is given as stored.
      {"2", "SOFTWARE\\Tx", "Expand", "%SystemRoot%\\system32", "%SystemRoot%\\system32"},
      {"2", "SOFTWARE\\Tx", "AllBits", "-1", "-1"},
      {"2", "SOFTWARE\\Tx", "Largest", "2147483647", "2147483647"},
      {"2", "SOFTWARE\\Tx", "Smallest", "-2147483648", "-2147483648"},
      {"2", "SOFTWARE\\Tx", "Zero", "0", "0"},
      {"2", "SOFTWARE\\Tx", "Bytes", "BINARY$VALUE", ""},
      {"2", "SOFTWARE\\Tx", "NoBytes", "BINARY$VALUE", ""},
      {"2", "SOFTWARE\\Tx", "Multi", "UNKNOWN$TYPE", ""},
      {"2", "SOFTWARE\\Tx", "Quad", "UNKNOWN$TYPE", ""},
      {"2", "SOFTWARE\\Tx", "BigEndian", "UNKNOWN$TYPE", ""},
      {"2", "SOFTWARE\\Tx", "Missing", "NO$VALUE", ""},
      {"2", "SOFTWARE\\Missing", "Text", "NO$KEY", ""},
      {"2", "SOFTWARE\\Tx\\WithDefault", "", "the default", "the default"},
      {"2", "SOFTWARE\\Tx\\NoDefault", "", "NO$VALUE", ""},
      // Read cannot tell a stored status word from a status.
      {"2", "SOFTWARE\\Tx", "Word", "NO$VALUE", ""},
      {"2", "software\\TX", "TEXT", "C:\\Program Files\\Tx", "C:\\Program Files\\Tx"},
      // The key is a path: doubled backslashes collapse.
      {"2", "SOFTWARE\\\\Tx", "Zero", "0", "0"},
      {"1", "Software\\Tx", "User", "user", "user"},
      {"3", "Software\\Tx", "User", "NO$KEY", ""},
      {"0", ".tx", "", "TxFile", "TxFile"},
      {"5", "SOFTWARE\\Tx", "Text", "READ$ERROR", ""},
      {"-1", "SOFTWARE\\Tx", "Text", "READ$ERROR", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.root) + " " + row.key + " \"" + row.name + "\"");
    // Each row gets a fresh harness and seed, so the rows cannot affect one another.
    CommandHarness h;
    Seed(h.machine.registry);
    h.Run(CheckAndRead(row.root, row.key, row.name));
    EXPECT_FALSE(h.RuntimeErrorShown());
    EXPECT_EQ(h.Value("C"), row.checked);
    EXPECT_EQ(h.Value("R"), row.read);
  }
}

TEST(ReadRegistryTest, KeyAndValueNameAreExpanded) {
  CommandHarness h;
  Seed(h.machine.registry);
  h.Run({testing::SetVar("PRODUCT", "Tx"), testing::SetVar("NAME", "Text"),
         {"Read Registry", {"R", "2", "SOFTWARE\\$PRODUCT$", "$NAME$"}}});
  EXPECT_EQ(h.Value("R"), "C:\\Program Files\\Tx");
}

// A value the registry lists but cannot read, such as a DWORD of three bytes.
class DamagedValueRegistry : public sim::SimRegistry {
 public:
  using SimRegistry::SimRegistry;
  std::optional<RegistryValue> ReadValue(const RegistryKey& key, const std::string& name) override {
    if (name == "Damaged") return std::nullopt;
    return SimRegistry::ReadValue(key, name);
  }
};

TEST(ReadRegistryTest, AnUnreadableValueIsAReadError) {
  sim::SimSystemInfo system(profiles::WindowsXpSp2Administrator());
  DamagedValueRegistry registry(system);
  const RegistryKey key{HKLM, "SOFTWARE\\Tx"};
  registry.WriteValue(key, "Damaged", RegistryValue::Dword(1));
  // The value still exists for the registry's other queries, so a failed read is READ$ERROR, while
  // a name that was never written is NO$VALUE.
  EXPECT_EQ(CheckedRegistryValue(registry, key, "Damaged"), "READ$ERROR");
  EXPECT_EQ(CheckedRegistryValue(registry, key, "Absent"), "NO$VALUE");
}

// 7 x64: a 32-bit program whose HKLM\SOFTWARE has two views, each holding its own value.
TEST(ReadRegistryTest, TheTargetPlatformChoosesTheViewUnderWow64) {
  struct Row {
    const char* name;
    sim::OsProfile (*profile)();
    std::optional<ScriptCommand> mode;
    const char* expected;
  } rows[] = {
      {"7 x64, Win32", profiles::Windows7x64, std::nullopt, "32"},
      {"7 x64, x64", profiles::Windows7x64, Set64(false, false, true), "64"},
      {"7 x64, ia64", profiles::Windows7x64, Set64(false, true, false), "64"},
      {"7 x64, back to Win32", profiles::Windows7x64, Set64(true, false, false), "32"},
      // 32-bit Windows has one view, whatever the target.
      {"XP, x64", profiles::WindowsXpSp2Administrator, Set64(false, false, true), "64"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CommandHarness h(row.profile());
    // "32" goes into the Force32 view and "64" into Force64. On XP the two views are one key, so
    // the later write leaves "64" for every target.
    for (auto [view, text] : {std::pair{RegistryView::Force32, "32"}, std::pair{RegistryView::Force64, "64"}})
      h.machine.registry.WriteValue({HKLM, "SOFTWARE\\Tx", view}, "Bits", RegistryValue::String(text));
    std::vector<ScriptCommand> script;
    if (row.mode) script.push_back(*row.mode);
    for (const auto& command : CheckAndRead("2", "SOFTWARE\\Tx", "Bits")) script.push_back(command);
    h.Run(script);
    EXPECT_EQ(h.Value("C"), row.expected);
    EXPECT_EQ(h.Value("R"), row.expected);
  }
}

// What stays of the keys below after one "Delete Registry".
struct Remains {
  // Every field defaults to true, so a row lists only what the delete removed.
  bool oldIn32 = true;  // HKLM\SOFTWARE\Old in the 32-bit (own) view
  bool oldIn64 = true;
  bool deepIn32 = true;  // HKLM\SOFTWARE\Old\Sub\Deep
  bool emptyIn32 = true;  // HKLM\SOFTWARE\Empty, no sub-keys
  bool emptyIn64 = true;
  bool top = true;  // HKCU\TxTop, no sub-keys
  bool valueV = true;  // Old's value "v" in the own view
  bool valueW = true;
  bool defaultValue = true;
};

// Runs the optional mode command and then the delete on the given profile. It reports the 32-bit
// view for Deep and for values, and both views for Old and Empty.
Remains Delete(sim::OsProfile profile, std::optional<ScriptCommand> mode, const ScriptCommand& command) {
  CommandHarness h(std::move(profile));
  sim::SimRegistry& registry = h.machine.registry;
  for (auto view : {RegistryView::Force32, RegistryView::Force64}) {
    registry.WriteValue({HKLM, "SOFTWARE\\Old", view}, "v", RegistryValue::String("1"));
    registry.WriteValue({HKLM, "SOFTWARE\\Old", view}, "w", RegistryValue::String("2"));
    registry.WriteValue({HKLM, "SOFTWARE\\Old", view}, "", RegistryValue::String("d"));
    registry.WriteValue({HKLM, "SOFTWARE\\Old\\Sub\\Deep", view}, "x", RegistryValue::Dword(1));
    registry.CreateKey({HKLM, "SOFTWARE\\Empty", view});
  }
  registry.CreateKey({HKCU, "TxTop"});
  std::vector<ScriptCommand> script;
  if (mode) script.push_back(*mode);
  script.push_back(command);
  h.Run(script);
  EXPECT_FALSE(h.RuntimeErrorShown());
  auto exists = [&](const char* path, RegistryView view) { return registry.KeyExists({HKLM, path, view}); };
  const RegistryKey old32{HKLM, "SOFTWARE\\Old", RegistryView::Force32};
  return {exists("SOFTWARE\\Old", RegistryView::Force32),
          exists("SOFTWARE\\Old", RegistryView::Force64),
          exists("SOFTWARE\\Old\\Sub\\Deep", RegistryView::Force32),
          exists("SOFTWARE\\Empty", RegistryView::Force32),
          exists("SOFTWARE\\Empty", RegistryView::Force64),
          registry.KeyExists({HKCU, "TxTop"}),
          registry.ReadValue(old32, "v").has_value(),
          registry.ReadValue(old32, "w").has_value(),
          registry.ReadValue(old32, "").has_value()};
}

// Each field is written with + for kept and - for removed, so a mismatch shows every field by
// name.
std::string Describe(const Remains& r) {
  std::string text;
  auto add = [&text](const char* name, bool stays) { text += std::string(name) + (stays ? "+ " : "- "); };
  add("old32", r.oldIn32);
  add("old64", r.oldIn64);
  add("deep32", r.deepIn32);
  add("empty32", r.emptyIn32);
  add("empty64", r.emptyIn64);
  add("top", r.top);
  add("v", r.valueV);
  add("w", r.valueW);
  add("default", r.defaultValue);
  return text;
}

ScriptCommand DeleteCommand(const char* root, const char* key, const char* name, bool wholeKey) {
  return {"Delete Registry", {root, key, name, wholeKey ? "TRUE" : "FALSE"}};
}

// "V" deletes v, so value names match without case. The empty name with FALSE deletes the default
// value. A missing key or an unknown root changes nothing and raises no error. On 7 x64 with an
// x64 target, a key with sub-keys and a path without a backslash stay, while a key without
// sub-keys goes from the 64-bit view. A Win32 target deletes only the 32-bit tree, including
// TxTop. The x64 value row leaves the 32-bit v, which is all Remains checks.
TEST(DeleteRegistryTest, ValuesAndKeysInEachMode) {
  const auto x64 = Set64(false, false, true);
  const auto ia64 = Set64(false, true, false);
  struct Row {
    const char* name;
    sim::OsProfile (*profile)();
    std::optional<ScriptCommand> mode;
    ScriptCommand command;
    Remains expected;
  } rows[] = {
      {"XP: one value", profiles::WindowsXpSp2Administrator, std::nullopt,
       DeleteCommand("2", "SOFTWARE\\Old", "V", false), {.valueV = false}},
      {"XP: the default value", profiles::WindowsXpSp2Administrator, std::nullopt,
       DeleteCommand("2", "SOFTWARE\\Old", "", false), {.defaultValue = false}},
      {"XP: a value of a missing key", profiles::WindowsXpSp2Administrator, std::nullopt,
       DeleteCommand("2", "SOFTWARE\\Gone", "v", false), {}},
      // On 32-bit Windows both views are one key.
      {"XP: the whole tree", profiles::WindowsXpSp2Administrator, std::nullopt,
       DeleteCommand("2", "SOFTWARE\\Old", "", true),
       {.oldIn32 = false, .oldIn64 = false, .deepIn32 = false, .valueV = false, .valueW = false,
        .defaultValue = false}},
      {"XP, x64 target: the whole tree", profiles::WindowsXpSp2Administrator, x64,
       DeleteCommand("2", "SOFTWARE\\Old", "", true),
       {.oldIn32 = false, .oldIn64 = false, .deepIn32 = false, .valueV = false, .valueW = false,
        .defaultValue = false}},
      {"XP: a key right under the root", profiles::WindowsXpSp2Administrator, std::nullopt,
       DeleteCommand("1", "TxTop", "", true), {.top = false}},
      {"XP: an unknown root", profiles::WindowsXpSp2Administrator, std::nullopt,
       DeleteCommand("9", "SOFTWARE\\Old", "", true), {}},
      {"7 x64, Win32: the 32-bit tree", profiles::Windows7x64, std::nullopt,
       DeleteCommand("2", "SOFTWARE\\Old", "", true),
       {.oldIn32 = false, .deepIn32 = false, .valueV = false, .valueW = false, .defaultValue = false}},
      {"7 x64, Win32: a 32-bit value", profiles::Windows7x64, std::nullopt,
       DeleteCommand("2", "SOFTWARE\\Old", "w", false), {.valueW = false}},
      {"7 x64, x64: a key with sub-keys stays", profiles::Windows7x64, x64,
       DeleteCommand("2", "SOFTWARE\\Old", "", true), {}},
      {"7 x64, x64: a key without sub-keys, 64-bit view", profiles::Windows7x64, x64,
       DeleteCommand("2", "SOFTWARE\\Empty", "", true), {.emptyIn64 = false}},
      {"7 x64, ia64: a key without sub-keys, 64-bit view", profiles::Windows7x64, ia64,
       DeleteCommand("2", "SOFTWARE\\Empty", "", true), {.emptyIn64 = false}},
      {"7 x64, x64: a path without a backslash stays", profiles::Windows7x64, x64,
       DeleteCommand("1", "TxTop", "", true), {}},
      {"7 x64, x64: a 64-bit value", profiles::Windows7x64, x64,
       DeleteCommand("2", "SOFTWARE\\Old", "v", false), {}},
      {"7 x64, Win32: a key right under the root", profiles::Windows7x64, std::nullopt,
       DeleteCommand("1", "TxTop", "", true), {.top = false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Describe(Delete(row.profile(), row.mode, row.command)), Describe(row.expected));
  }
}

TEST(DeleteRegistryTest, AX64TargetDeletesTheValueOfThe64BitView) {
  CommandHarness h(profiles::Windows7x64());
  const RegistryKey in64{HKLM, "SOFTWARE\\Old", RegistryView::Force64};
  const RegistryKey in32{HKLM, "SOFTWARE\\Old", RegistryView::Force32};
  h.machine.registry.WriteValue(in64, "v", RegistryValue::String("64"));
  h.machine.registry.WriteValue(in32, "v", RegistryValue::String("32"));
  // With an x64 target only the 64-bit view's v is deleted; the 32-bit one stays.
  h.Run({Set64(false, false, true), DeleteCommand("2", "SOFTWARE\\Old", "v", false)});
  EXPECT_FALSE(h.machine.registry.ReadValue(in64, "v"));
  EXPECT_TRUE(h.machine.registry.ReadValue(in32, "v"));
}

TEST(GetIniFileSettingsTest, ReadsTheFileUnlessANameIsMissing) {
  // The text has a line before any section, a nameless entry, and a value padded with spaces and
  // quotes that reads back as C:\Tx.
  const std::string ini = "top=before any section\r\n[Driver]\r\n=nameless\r\nFolder = \"C:\\Tx\" \r\n";
  struct Row {
    const char* file;
    const char* section;
    const char* key;
    const char* expected;
  } rows[] = {
      {"C:\\Windows\\tx.ini", "Driver", "Folder", "C:\\Tx"},
      {"C:\\Windows\\tx.ini", "driver", "FOLDER", "C:\\Tx"},
      {"C:\\Windows\\tx.ini", "Driver", "Missing", ""},
      {"C:\\Windows\\tx.ini", "Missing", "Folder", ""},
      {"C:\\Windows\\missing.ini", "Driver", "Folder", ""},
      // Without a key or section nothing is read, though the file holds such lines.
      {"C:\\Windows\\tx.ini", "Driver", "", ""},
      {"C:\\Windows\\tx.ini", "", "top", ""},
      {"$DIR$\\tx.ini", "$SECTION$", "$KEY$", "C:\\Tx"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.file) + " [" + row.section + "] " + row.key);
    CommandHarness h;
    h.machine.files.WriteText("C:\\Windows\\tx.ini", ini);
    // V is preset to "old", so an empty result proves the command overwrote it.
    h.Run({testing::SetVar("DIR", "C:\\Windows"), testing::SetVar("SECTION", "Driver"),
           testing::SetVar("KEY", "Folder"), testing::SetVar("V", "old"),
           {"Get INI File Settings", {"V", row.file, row.section, row.key}}});
    EXPECT_FALSE(h.RuntimeErrorShown());
    EXPECT_EQ(h.Value("V"), row.expected);
  }
}

}  // namespace
}  // namespace zev
