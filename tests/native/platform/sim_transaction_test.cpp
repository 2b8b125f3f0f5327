// The simulated installer's transaction: recorded calls, scripted messages and codes, and the
// product table it changes.
#include <gtest/gtest.h>

#include "setup/platform/sim/sim_installer.h"
#include "setup/platform/sim/sim_package_sql.h"

namespace zev::sim {
namespace {

namespace install_result = platform::install_result;
namespace install_state = platform::install_state;

constexpr const char* kPackage = "C:\\Setup\\product.msi";
constexpr const char* kProduct = "{6F1A2B3C-4D5E-4F60-8A9B-0C1D2E3F4A5B}";
constexpr std::uint32_t kActionStart = 0x08000000;
constexpr std::uint32_t kError = 0x01000000;

// A package whose Property table names kProduct and whose revision number becomes the installed
// product's PackageCode, as the product-table test's last check shows.
SimPackage ProductPackage() {
  SimPackage package;
  package.tables["Property"] = {{"Property", "Value"}, 1, {{"ProductCode", kProduct}, {"ProductName", "Product"}}};
  package.summary[platform::summary_property::kRevisionNumber] = std::string("{PACKAGE}");
  return package;
}

using Heard = std::vector<std::pair<std::uint32_t, std::string>>;

// Records every message the installer sends and answers each with answer, so a test can make the
// sink cancel.
struct Fixture {
  SimInstaller installer;
  Heard heard;
  int answer = 1;

  // The package is registered under kPackage before any test installs from it.
  Fixture() { installer.AddPackage(kPackage, ProductPackage()); }
  int Install(const std::string& path, const std::string& commandLine) {
    return installer.Install(path, commandLine, [this](std::uint32_t type, std::string_view text) {
      heard.emplace_back(type, std::string(text));
      return answer;
    });
  }
};

// Each Script call queues one result and each Install takes the next; once the queue is empty,
// installs succeed with 0.
TEST(SimTransactionTest, ScriptedCodesComeInOrderAndThenSuccess) {
  struct Case {
    const char* name;
    std::vector<int> script;
    std::vector<int> results;  // one call each
  };
  const Case cases[] = {
      {"BusyTwiceThenDone", {1618, 1618, 0}, {1618, 1618, 0, 0}},
      {"RestartNeeded", {3010}, {3010, 0}},
      {"Failed", {1603}, {1603, 0}},
      {"NothingScripted", {}, {0}},
  };
  for (const Case& c : cases) {
    Fixture f;
    for (int code : c.script) f.installer.Script({{}, code});
    for (int expected : c.results) EXPECT_EQ(f.Install(kPackage, ""), expected) << c.name;
  }
}

TEST(SimTransactionTest, MessagesReachTheSinkUntilItCancels) {
  const Heard script = {{kActionStart, "Action 1: InstallFiles. Copying"}, {kError, "Disk full."}, {kActionStart, "Last"}};
  struct Case {
    const char* name;
    int answer;
    int result;
    std::size_t heard;
  };
  const Case cases[] = {
      {"AllHeard", 1, 1603, 3},
      // The first answer already cancels: nothing more is sent and the user ended it.
      {"CancelledAtFirst", platform::kMessageCancel, install_result::kUserExit, 1},
  };
  // Every scripted message is sent in order before the scripted code is returned, unless an answer
  // cancels.
  for (const Case& c : cases) {
    Fixture f;
    f.answer = c.answer;
    f.installer.Script({script, 1603});
    EXPECT_EQ(f.Install(kPackage, ""), c.result) << c.name;
    // The sink must have heard exactly the first c.heard scripted messages, in their order.
    EXPECT_EQ(f.heard, Heard(script.begin(), script.begin() + static_cast<std::ptrdiff_t>(c.heard))) << c.name;
  }
}

// Success, 3010 included, adds the product and 1603 changes nothing, while a REMOVE=ALL command
// line in any letter case takes the product out when it succeeds.
TEST(SimTransactionTest, OutcomeChangesTheProductTable) {
  struct Case {
    const char* name;
    int scripted;
    const char* commandLine;
    bool installedBefore;
    int state;
  };
  const Case cases[] = {
      {"Installed", 0, "ADDLOCAL=ALL", false, install_state::kDefault},
      {"InstalledNeedingRestart", 3010, "", false, install_state::kDefault},
      {"FailedLeavesItAbsent", 1603, "", false, install_state::kUnknown},
      {"Removed", 0, "remove=all", true, install_state::kUnknown},
      {"FailedRemovalKeepsIt", 1603, "REMOVE=ALL", true, install_state::kDefault},
  };
  for (const Case& c : cases) {
    Fixture f;
    // Present beforehand only in the removal cases.
    if (c.installedBefore) f.installer.AddProduct(kProduct, {});
    f.installer.Script({{}, c.scripted});
    // The path differs from the registered one only in letter case and still finds the package.
    f.Install("c:\\setup\\PRODUCT.MSI", c.commandLine);
    EXPECT_EQ(f.installer.QueryProductState(kProduct), c.state) << c.name;
  }
  Fixture f;
  f.Install(kPackage, "");
  // The installed product's PackageCode comes from the package's revision number.
  EXPECT_EQ(f.installer.GetProductInfo(kProduct, "PackageCode"), "{PACKAGE}");
}

// A path never added and a package marked damaged both fail to open without consuming the queued
// script or sending its message, so the good package afterwards still gets 1603.
TEST(SimTransactionTest, UnopenablePackagesFailWithoutTakingTheScript) {
  Fixture f;
  SimPackage damaged;
  damaged.damaged = true;
  f.installer.AddPackage("C:\\damaged.msi", damaged);
  f.installer.Script({{{kActionStart, "never heard"}}, 1603});
  EXPECT_EQ(f.Install("C:\\missing.msi", ""), install_result::kPackageOpenFailed);
  EXPECT_EQ(f.Install("C:\\damaged.msi", ""), install_result::kPackageOpenFailed);
  EXPECT_TRUE(f.heard.empty());
  EXPECT_EQ(f.Install(kPackage, ""), 1603);
}

TEST(SimTransactionTest, CallsAreRecordedWithTheLogOfTheirTime) {
  Fixture f;
  f.Install(kPackage, "ADDLOCAL=ALL");
  // Logging is turned on after the install, so only the patch records a log path.
  f.installer.EnableLog("C:\\setup.log");
  EXPECT_EQ(f.installer.ApplyPatch("C:\\Setup\\product.msp", "PATCH", nullptr), 0);
  // AddSource is kept in a list of its own, not among the install and patch calls.
  EXPECT_EQ(f.installer.AddSource(kProduct, "", "D:\\Media\\"), 0);
  ASSERT_EQ(f.installer.Calls().size(), 2u);
  const auto& install = f.installer.Calls()[0];
  const auto& patch = f.installer.Calls()[1];
  EXPECT_FALSE(install.patch);
  EXPECT_EQ(install.path + "|" + install.commandLine + "|" + install.logPath, std::string(kPackage) + "|ADDLOCAL=ALL|");
  EXPECT_TRUE(patch.patch);
  EXPECT_EQ(patch.path + "|" + patch.commandLine + "|" + patch.logPath, "C:\\Setup\\product.msp|PATCH|C:\\setup.log");
  ASSERT_EQ(f.installer.Sources().size(), 1u);
  EXPECT_EQ(f.installer.Sources()[0].productCode + "|" + f.installer.Sources()[0].folder,
            std::string(kProduct) + "|D:\\Media\\");
}

// The parser accepts three shapes only. INSERT needs as many values as columns, UPDATE sets one
// column, and SELECT names a single column; both UPDATE and SELECT take an optional WHERE with one
// equality. Keywords may be lowercase and spaces around punctuation are optional; OR, *, a
// trailing semicolon, DELETE and DROP are refused.
TEST(SimPackageSqlTest, OnlyTheEngineShapesParse) {
  struct Case {
    const char* sql;
    bool parses;
  };
  const Case cases[] = {
      {"INSERT INTO `Property` ( `Property` , `Value` ) VALUES ( 'A' , 'b c' )", true},
      {"insert into `Property` (`Property`,`Value`) values ('A','')", true},
      {"UPDATE `Shortcut` SET `Name`='n' WHERE `Directory_`='d'", true},
      {"UPDATE `Shortcut` SET `Name`='n'", true},
      {"SELECT `Attributes` FROM `Component`", true},
      {"SELECT `Value` FROM `Property` WHERE `Property`='X'", true},
      // A value ended early by a quote of its own leaves text the shapes do not allow.
      {"UPDATE `Property` SET `Value`='it's' WHERE `Property`='A'", false},
      {"UPDATE `Property` SET `Value`='x' WHERE `Property`='A' OR `Property`='B'", false},
      {"INSERT INTO `Property` ( `Property` , `Value` ) VALUES ( 'A' , 'b )", false},
      {"INSERT INTO `Property` ( `Property` , `Value` ) VALUES ( 'A' )", false},
      {"INSERT INTO `Property` ( `Property` ) VALUES ( 'A' , 'B' )", false},
      {"INSERT INTO `Property` ( ) VALUES ( )", false},
      {"SELECT * FROM `Property`", false},
      {"SELECT `Value` FROM `Property`;", false},
      {"DELETE FROM `Property` WHERE `Property`='A'", false},
      {"DROP TABLE `Property`", false},
      {"UPDATE `Property SET `Value`='x'", false},
      {"SELECT `Value` FROM `Property` WHERE", false},
      {"", false},
      {"\x01\xff", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePackageStatement(c.sql).has_value(), c.parses) << c.sql;
  // Backquotes and quotes are stripped from names and values, while spaces inside a value are
  // kept.
  const auto insert = ParsePackageStatement("INSERT INTO `T` ( `a` , `b` ) VALUES ( 'x' , 'y z' )");
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->table, "T");
  EXPECT_EQ(insert->columns, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(insert->values, (std::vector<std::string>{"x", "y z"}));
}

}  // namespace
}  // namespace zev::sim
