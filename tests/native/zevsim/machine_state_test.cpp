// What zevsim puts on the simulated machine before a run (--installed) and how it reports the
// machine's changes.
#include <gtest/gtest.h>

#include "support/script_text.h"
#include "support/temp_folder.h"
#include "tools/zevsim/installed_state.h"
#include "tools/zevsim/machine_snapshot.h"

namespace zevsim {
namespace {

using Lines = std::vector<std::string>;
using zev::platform::RegistryKey;
using zev::platform::RegistryRoot;
using zev::platform::RegistryValue;

// Each Installed choice sets the product's install state and package code; Same uses the script's
// revision code as the package code. Only LegacyV1 places a version 1 driver DLL and its ASIO
// registry key.
TEST(ZevsimMachineState, WhatIsInstalledBeforeTheRun) {
  const zev::ScriptLists script = zev::testing::TestScript({});
  struct Case {
    Installed installed;
    const char* os;
    int productState;
    std::optional<std::string> packageCode;
    bool legacy;
    const char* legacyDll;
  } cases[] = {
      {Installed::None, "xp-sp2", zev::platform::install_state::kUnknown, std::nullopt, false,
       "C:\\Program Files\\Corvane\\TX880\\Driver\\TX880asio.dll"},
      {Installed::Older, "xp-sp2", zev::platform::install_state::kDefault, kOlderPackageCode, false,
       "C:\\Program Files\\Corvane\\TX880\\Driver\\TX880asio.dll"},
      {Installed::Same, "xp-sp2", zev::platform::install_state::kDefault, script.revisionCode, false,
       "C:\\Program Files\\Corvane\\TX880\\Driver\\TX880asio.dll"},
      {Installed::LegacyV1, "xp-sp2", zev::platform::install_state::kUnknown, std::nullopt, true,
       "C:\\Program Files\\Corvane\\TX880\\Driver\\TX880asio.dll"},
      // A 32-bit program's program files folder on 64-bit Windows.
      {Installed::LegacyV1, "7-x64", zev::platform::install_state::kUnknown, std::nullopt, true,
       "C:\\Program Files (x86)\\Corvane\\TX880\\Driver\\TX880asio.dll"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.legacyDll);
    // A fresh host folder for each case keeps files written by one case out of the next.
    zev::testing::TempFolder host;
    zev::sim::SimMachine machine(host.path(), ProfileNamed(c.os));
    PrepareInstalled(c.installed, script, machine);
    EXPECT_EQ(machine.installer.QueryProductState(script.productCode), c.productState);
    EXPECT_EQ(machine.installer.GetProductInfo(script.productCode, "PackageCode"), c.packageCode);
    EXPECT_EQ(machine.files.FileExists(c.legacyDll), c.legacy);
    const auto version = machine.facts.FileVersionOf(c.legacyDll);
    // A legacy case fails if the file has no version or if its major version is not 1.
    EXPECT_EQ(version && version->major == 1, c.legacy);
    EXPECT_EQ(machine.registry.KeyExists({RegistryRoot::LocalMachine, "SOFTWARE\\ASIO\\TX880 ASIO driver"}), c.legacy);
  }
}

TEST(ZevsimMachineState, ChangesListWhatWasAddedRemovedAndChangedInNameOrder) {
  const Snapshot before = {{"A\\", {"", ""}}, {"B", {"(1 bytes)", "x 1"}}, {"C", {"(2 bytes)", "y 2"}}, {"E", {"1", "1"}}};
  const Snapshot after = {{"A\\", {"", ""}}, {"C", {"(2 bytes)", "z 2"}}, {"D", {"\"d\"", "d"}}, {"E", {"1", "1"}}};
  EXPECT_EQ(Changes(before, after), (Lines{"- B", "~ C  (2 bytes)", "+ D  \"d\""}));
  EXPECT_EQ(Changes(after, after), Lines{});
  EXPECT_EQ(Changes({}, {{"K\\", {"", ""}}}), Lines{"+ K\\"});
}

// On the 7-x64 profile, a write below HKLM\SOFTWARE lands under Wow6432Node. The snapshot lists
// the key itself with a trailing backslash and calls the unnamed value (default). It escapes CR
// LF, gives each type its own prefix, and sorts entries by name.
TEST(ZevsimMachineState, TheRegistrySnapshotShowsTypedValuesWhereTheSystemKeepsThem) {
  zev::testing::TempFolder host;
  zev::sim::SimMachine machine(host.path(), ProfileNamed("7-x64"));
  const Snapshot before = RegistrySnapshot(machine.registry);
  const RegistryKey key{RegistryRoot::LocalMachine, "SOFTWARE\\Corvane"};
  machine.registry.WriteValue(key, "", RegistryValue::String("line one\r\nline two"));
  machine.registry.WriteValue(key, "Count", RegistryValue::Dword(7));
  machine.registry.WriteValue(key, "Path", RegistryValue::ExpandString("%WINDIR%"));
  machine.registry.WriteValue(key, "Names", RegistryValue::MultiString({"a", "b"}));
  machine.registry.WriteValue(key, "Bytes", RegistryValue::Binary({std::byte{1}, std::byte{0xAB}}));
  EXPECT_EQ(Changes(before, RegistrySnapshot(machine.registry)),
            (Lines{"+ HKLM\\SOFTWARE\\Wow6432Node\\Corvane\\",
                   "+ HKLM\\SOFTWARE\\Wow6432Node\\Corvane\\(default)  \"line one\\r\\nline two\"",
                   "+ HKLM\\SOFTWARE\\Wow6432Node\\Corvane\\Bytes  hex:01,ab",
                   "+ HKLM\\SOFTWARE\\Wow6432Node\\Corvane\\Count  dword:7",
                   "+ HKLM\\SOFTWARE\\Wow6432Node\\Corvane\\Names  multi:\"a\",\"b\"",
                   "+ HKLM\\SOFTWARE\\Wow6432Node\\Corvane\\Path  expand:\"%WINDIR%\""}));
}

// The snapshot reports each new folder on the simulated drives as well as each file with its size.
TEST(ZevsimMachineState, TheDiskSnapshotNamesFilesByTheirWindowsPaths) {
  zev::testing::TempFolder host;
  zev::sim::SimMachine machine(host.path());
  const Snapshot before = DiskSnapshot(host.path());
  machine.files.WriteText("C:\\Program Files\\TX880\\a.txt", "abc");
  machine.files.WriteText("D:\\b.txt", "");
  const Snapshot between = DiskSnapshot(host.path());
  EXPECT_EQ(Changes(before, between),
            (Lines{"+ C:\\Program Files\\", "+ C:\\Program Files\\TX880\\", "+ C:\\Program Files\\TX880\\a.txt  (3 bytes)",
                   "+ D:\\", "+ D:\\b.txt  (0 bytes)"}));
  machine.files.WriteText("C:\\Program Files\\TX880\\a.txt", "xyz");
  machine.files.RemoveFile("D:\\b.txt");
  EXPECT_EQ(Changes(between, DiskSnapshot(host.path())),
            (Lines{"~ C:\\Program Files\\TX880\\a.txt  (3 bytes)", "- D:\\b.txt"}));
}

}  // namespace
}  // namespace zevsim
