/*
 * Runs scripts in a CacheHarness and reads the simulated registry and files back to check how a
 * product is registered and unregistered. Registration writes an uninstall entry named TX880 Test
 * and an installer entry named by the product code. It also writes an identity key whose default
 * value is the cache folder, plus an instance.dat file in that cache. The parameterized test
 * checks which registry root and cache folder each OS profile and ALLUSERS value select. Removal
 * must delete only this product's keys, in both roots.
 */
#include "setup/install/product_registration.h"

#include <gtest/gtest.h>

#include <optional>

#include "cache_harness.h"

namespace zev::install {
namespace {

using platform::RegistryKey;
using platform::RegistryRoot;
using platform::RegistryValue;
using namespace testing;
namespace profiles = sim::profiles;

// The uninstall entry is named after the product title; the installer entry and the identity key
// are named after kProductCode.
const std::string kEntry = std::string(kUninstallKey) + "TX880 Test";
const std::string kInstallerEntry = std::string(kUninstallKey) + kProductCode;
const std::string kIdentity = std::string(kIdentCacheKey) + kProductCode;

// Returns nullopt when the value is missing. A value of another type fails the test, but its text
// is still returned.
std::optional<std::string> Text(CacheHarness& h, const RegistryKey& key, const std::string& name) {
  auto value = h.machine.registry.ReadValue(key, name);
  if (!value) return std::nullopt;
  EXPECT_EQ(value->type, platform::RegistryType::String) << name;
  return value->text;
}

TEST(ProductRegistrationTest, TheEntryPointsAtTheCachedProgramAndCarriesTheProductInformation) {
  CacheHarness h(profiles::WindowsXpSp2Administrator());
  ScriptHeader header = testing::TestHeader();
  header.productInformation = {"Corvane Audio", "support@corvane.test", "http://corvane.test/help",
                               "http://corvane.test/update", "Drivers for the TX880", "2.1"};
  // The double backslash shows the location is expanded as a path.
  h.Run({SetVar("TARGETDIR", R"(C:\Audio\\TX880\)"), SetVar("MSIFILE", R"(C:\Temp\zev1\TX880 Driver.msi)"), kInstalled},
        header);
  const std::string cache = h.CacheFolder(true);
  const RegistryKey entry{RegistryRoot::LocalMachine, kEntry};
  // The UninstallString passes REMOVE=TRUE MODIFY=FALSE to the quoted cached setup program.
  // InstallLocation shows the doubled backslash of TARGETDIR collapsed.
  const std::pair<const char*, std::string> expected[] = {
      {"DisplayIcon", cache + "setup.exe"},
      {"DisplayName", "TX880 Test"},
      {"UninstallString", "\"" + cache + "setup.exe\" REMOVE=TRUE MODIFY=FALSE"},
      {"ModifyPath", cache + "setup.exe"},
      {"Publisher", "Corvane Audio"},
      {"Contact", "support@corvane.test"},
      {"HelpLink", "http://corvane.test/help"},
      {"URLUpdateInfo", "http://corvane.test/update"},
      {"Comments", "Drivers for the TX880"},
      {"InstallLocation", R"(C:\Audio\TX880\)"},
  };
  for (const auto& [name, text] : expected) EXPECT_EQ(Text(h, entry, name), text) << name;
  // The count check means the entry holds these ten values and nothing more. So the sixth item of
  // productInformation, 2.1, is not written into this entry.
  EXPECT_EQ(h.machine.registry.ValueNames(entry)->size(), std::size(expected));
  // Named after the package, not after the setup program.
  EXPECT_EQ(Text(h, {RegistryRoot::LocalMachine, kInstallerEntry}, "UninstallString"), cache + "TX880 Driver.exe");
  // The identity key's default value holds the cache folder. instance.dat holds the product code,
  // kRevision and the title, each followed by CR LF.
  EXPECT_EQ(Text(h, {RegistryRoot::LocalMachine, kIdentity}, ""), cache);
  EXPECT_EQ(h.machine.files.ReadText(cache + "instance.dat"),
            std::string(kProductCode) + "\r\n" + kRevision + "\r\nTX880 Test\r\n");
}

// One platform case: the OS profile, an optional ALLUSERS value, and where registration and the
// cache are expected to land.
struct RootCase {
  const char* name;
  sim::OsProfile (*profile)();
  const char* allUsers;  // nothing: the system's default
  RegistryRoot root;
  // The expected cache is this folder plus kRevision and a backslash.
  const char* cacheRoot;
  bool installerEntry;  // Windows 2000 and later
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const RootCase& c, std::ostream* out) { *out << c.name; }

class RegistrationRootTest : public ::testing::TestWithParam<RootCase> {};

TEST_P(RegistrationRootTest, FollowsAllUsersAndTheSystem) {
  const RootCase& c = GetParam();
  CacheHarness h(c.profile());
  std::vector<ScriptCommand> commands;
  if (c.allUsers) commands.push_back(SetVar("ALLUSERS", c.allUsers));
  commands.push_back(kInstalled);
  h.Run(commands);
  const std::string cache = std::string(c.cacheRoot) + kRevision + "\\";
  // The opposite root is checked too, so registration written to both roots would fail.
  const RegistryRoot other = c.root == RegistryRoot::LocalMachine ? RegistryRoot::CurrentUser : RegistryRoot::LocalMachine;
  EXPECT_EQ(Text(h, {c.root, kEntry}, "DisplayIcon"), cache + "setup.exe");
  EXPECT_EQ(Text(h, {c.root, kIdentity}, ""), cache);
  EXPECT_TRUE(h.machine.files.FileExists(cache + "setup.exe"));
  EXPECT_EQ(Text(h, {c.root, kInstallerEntry}, "UninstallString").has_value(), c.installerEntry);
  EXPECT_FALSE(h.machine.registry.KeyExists({other, kEntry}));
  EXPECT_FALSE(h.machine.registry.KeyExists({other, kIdentity}));
}

// An administrator registers per machine unless ALLUSERS is FALSE, and a limited user registers
// per user by default. Windows 98 stays per machine even with ALLUSERS FALSE, with its cache under
// Common Files.
INSTANTIATE_TEST_SUITE_P(
    Machines, RegistrationRootTest,
    ::testing::Values(
        RootCase{"PerMachine", profiles::WindowsXpSp2Administrator, nullptr, RegistryRoot::LocalMachine,
                 R"(C:\Documents and Settings\All Users\Application Data\)", true},
        RootCase{"PerUserByAnAdministrator", profiles::WindowsXpSp2Administrator, "FALSE", RegistryRoot::CurrentUser,
                 R"(C:\Documents and Settings\User\Local Settings\Application Data\)", true},
        RootCase{"LimitedUser", profiles::WindowsXpSp2LimitedUser, nullptr, RegistryRoot::CurrentUser,
                 R"(C:\Documents and Settings\User\Local Settings\Application Data\)", true},
        RootCase{"Windows2000", profiles::Windows2000, nullptr, RegistryRoot::LocalMachine,
                 R"(C:\Documents and Settings\All Users\Application Data\)", true},
        // No per-user registration on Windows 9x, and no installer entry to point at the cache.
        RootCase{"Windows98", profiles::Windows98, "FALSE", RegistryRoot::LocalMachine,
                 R"(C:\Program Files\Common Files\)", false}),
    [](const auto& info) { return info.param.name; });

TEST(ProductRegistrationTest, UnregisteringTouchesOnlyThisProduct) {
  CacheHarness h(profiles::WindowsXpSp2Administrator());
  const std::string otherEntry = std::string(kUninstallKey) + "Other Product";
  const std::string otherIdentity = std::string(kIdentCacheKey) + "{OTHER}";
  // Both roots receive this product's keys and another product's. Removal can then be checked to
  // reach both roots and to spare the other product.
  for (RegistryRoot root : {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser}) {
    h.machine.registry.WriteValue({root, otherEntry}, "DisplayName", RegistryValue::String("Other Product"));
    h.machine.registry.WriteValue({root, otherIdentity}, "", RegistryValue::String(R"(C:\Other\)"));
    h.machine.registry.WriteValue({root, kEntry}, "DisplayName", RegistryValue::String("TX880 Test"));
    h.machine.registry.WriteValue({root, kIdentity}, "", RegistryValue::String(R"(C:\Cache\)"));
  }
  // A script that emptied the names must not take the parent keys with it.
  h.Run({SetVar("TITLE", ""), SetVar("PRODUCTCODE", ""), kRemoved});
  for (RegistryRoot root : {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser}) {
    EXPECT_TRUE(h.machine.registry.KeyExists({root, kEntry}));
    EXPECT_TRUE(h.machine.registry.KeyExists({root, kIdentity}));
  }
  // With the names from the header back in place, removal deletes this product's entry and
  // identity key from both roots.
  h.Run({kRemoved});
  for (RegistryRoot root : {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser}) {
    EXPECT_FALSE(h.machine.registry.KeyExists({root, kEntry}));
    EXPECT_FALSE(h.machine.registry.KeyExists({root, kIdentity}));
    EXPECT_TRUE(h.machine.registry.KeyExists({root, otherEntry}));
    EXPECT_TRUE(h.machine.registry.KeyExists({root, otherIdentity}));
  }
}

}  // namespace
}  // namespace zev::install
