/*
 * Tests three installer commands through the CommandHarness. Set 64 Bit Mode sets the session's
 * target platform. Is MSI Setup Installed writes TRUE or FALSE into a named variable from the
 * simulated installer's products. Transform Instance gives a new instance new product and revision
 * codes. Each case builds a fresh harness and seeds the simulated machine (products, files,
 * command-line settings). It then runs a short script and reads back the session or the script
 * variables.
 */
#include "setup/commands/installer_commands.h"

#include <gtest/gtest.h>

#include "command_harness.h"

namespace zev {
namespace {

using testing::CommandHarness;
using testing::ScriptCommand;
using testing::Set64;
using testing::SetVar;

// With no command the target stays Win32. Otherwise the last TRUE flag picks the platform: the
// third gives x64, the second ia64 and the first Win32. A call with all flags FALSE keeps the
// earlier target. "-1" counts as true and lower-case "false" as false, while "$YES$" is not
// expanded, so it is not true.
TEST(Set64BitModeTest, TheLastTrueParameterWinsAndNoneKeepsTheTarget) {
  struct Case {
    std::vector<ScriptCommand> commands;
    const char* expected;
  } cases[] = {
      {{}, "Win32"},
      {{Set64(false, false, true)}, "x64"},
      {{Set64(false, true, false)}, "ia64"},
      {{Set64(true, false, true)}, "x64"},
      {{Set64(true, true, false)}, "ia64"},
      {{Set64(false, false, true), Set64(false, false, false)}, "x64"},
      {{Set64(false, false, true), Set64(true, false, false)}, "Win32"},
      {{{"Set 64 Bit Mode", {"FALSE", "-1", "false"}}}, "ia64"},
      // Booleans are read raw: a reference is not true.
      {{SetVar("YES", "TRUE"), {"Set 64 Bit Mode", {"FALSE", "FALSE", "$YES$"}}}, "Win32"},
  };
  for (const auto& c : cases) {
    CommandHarness h;
    h.Run(c.commands);
    EXPECT_EQ(h.context.session.mode.TargetPlatform(), c.expected) << c.commands.size();
  }
}

// The variable is preset to "unset", so a FALSE result proves the command wrote it. Only kDefault
// yields TRUE; every other state, and a product absent from the machine, yields FALSE.
TEST(IsMsiSetupInstalledTest, OnlyTheInstalledStateCountsAsInstalled) {
  const std::string code = "{0D1E2F30-1111-4222-8333-444455556666}";
  struct Case {
    std::optional<int> state;  // nothing: the product is not on the machine
    const char* expected;
  } cases[] = {
      {platform::install_state::kDefault, "TRUE"},
      {platform::install_state::kAdvertised, "FALSE"},
      {platform::install_state::kAbsent, "FALSE"},
      {platform::install_state::kUnknown, "FALSE"},
      {std::nullopt, "FALSE"},
  };
  for (const auto& c : cases) {
    CommandHarness h;
    if (c.state) h.machine.installer.AddProduct(code, {.state = *c.state});
    h.Run({SetVar("INSTALLED", "unset"), {"Is MSI Setup Installed", {code, "INSTALLED"}}});
    // -99 marks the row without a product in a failure message.
    EXPECT_EQ(h.Value("INSTALLED"), c.expected) << c.state.value_or(-99);
  }
}

// The code is expanded from a variable and matched ignoring case, so the lower-case value finds
// the upper-case product. The result variables are named in lower case, do not exist beforehand
// and are read back under upper-case names. A code that differs in one group gives FALSE without a
// runtime error.
TEST(IsMsiSetupInstalledTest, ProductCodeIsExpandedAsAPathAndTheResultCreated) {
  CommandHarness h;
  h.machine.installer.AddProduct("{ABCDEF00-1111-4222-8333-444455556666}", {});
  h.Run({SetVar("CODE", "{abcdef00-1111-4222-8333-444455556666}"),
         {"Is MSI Setup Installed", {"$CODE$", "found"}},
         {"Is MSI Setup Installed", {"{ABCDEF00-0000-4222-8333-444455556666}", "missing"}}});
  EXPECT_EQ(h.Value("FOUND"), "TRUE");
  EXPECT_EQ(h.Value("MISSING"), "FALSE");
  EXPECT_FALSE(h.RuntimeErrorShown());
}

// The product is installed, so the command would otherwise write TRUE; the silent command-line
// override FORCED must still be the value afterwards.
TEST(IsMsiSetupInstalledTest, ResultUsesItsOwnOriginInSilentRuns) {
  // Its origin is not the override origin, so a command-line value survives in silent mode.
  CommandHarness h;
  CommandLineSettings settings;
  settings.silent = true;
  settings.overrides = {"INSTALLED", "FORCED"};
  h.state.SetCommandLine(settings);
  h.machine.installer.AddProduct("{ABCDEF00-1111-4222-8333-444455556666}", {});
  h.Run({SetVar("INSTALLED", "FORCED"),
         {"Is MSI Setup Installed", {"{ABCDEF00-1111-4222-8333-444455556666}", "INSTALLED"}}});
  EXPECT_EQ(h.Value("INSTALLED"), "FORCED");
}

// An installed product whose PackageCode equals the header's revision code makes the run a
// maintenance run. The instance is transformed when NEWINSTANCE is true, either from an installed
// product or set by the script, unless a setup.msp lies beside the program. When transformed, both
// codes change and MAINTENANCE and NEEDSUPGRADE become FALSE. Otherwise the header codes stay and
// MAINTENANCE reflects whether the product was installed.
TEST(TransformInstanceTest, ANewInstanceGetsNewCodesAndIsNoLongerInstalled) {
  const std::string productCode = testing::TestHeader().productCode;
  const std::string revisionCode = testing::TestHeader().revisionCode;
  struct Case {
    const char* what;
    bool installed;  // in this revision: a maintenance run, NEWINSTANCE true from the bootstrap
    std::vector<ScriptCommand> before;
    bool patchBeside;
    bool transformed;
  } cases[] = {
      {"maintenance run", true, {}, false, true},
      {"first installation", false, {}, false, false},
      {"set by the script", false, {SetVar("NEWINSTANCE", "true")}, false, true},
      {"switched off by the script", true, {SetVar("NEWINSTANCE", "FALSE")}, false, false},
      {"a patch beside the program", true, {}, true, false},
  };
  for (const auto& c : cases) {
    CommandHarness h;
    // Only properties is set, and the other product options keep their defaults, which the earlier
    // test shows count as installed.
    if (c.installed) h.machine.installer.AddProduct(productCode, {.properties = {{"PackageCode", revisionCode}}});
    if (c.patchBeside) h.machine.files.WriteText("C:\\Setup\\setup.msp", "patch");
    auto commands = c.before;
    commands.push_back({"Transform Instance", {}});
    h.Run(commands);
    // ASSERT returns from the whole test, so later rows are not run after a runtime error.
    ASSERT_FALSE(h.RuntimeErrorShown()) << c.what;
    EXPECT_EQ(h.context.session.newInstance, c.transformed) << c.what;
    if (c.transformed) {
      EXPECT_EQ(h.Value("PRODUCTCODE"), "{00000001-ABCD-4EF0-8000-00000000000A}") << c.what;
      EXPECT_EQ(h.Value("REVISIONCODE"), "{00000002-ABCD-4EF0-8000-00000000000A}") << c.what;
      EXPECT_EQ(h.Value("MAINTENANCE"), "FALSE") << c.what;
      EXPECT_EQ(h.Value("NEEDSUPGRADE"), "FALSE") << c.what;
    } else {
      EXPECT_EQ(h.Value("PRODUCTCODE"), productCode) << c.what;
      EXPECT_EQ(h.Value("REVISIONCODE"), revisionCode) << c.what;
      EXPECT_EQ(h.Value("MAINTENANCE"), BoolText(c.installed)) << c.what;
    }
  }
}

TEST(TransformInstanceTest, TheNewRevisionMovesTheEngineCache) {
  CommandHarness h;
  // ENGINECACHE is read after the transform and must contain the new revision code, so the cache
  // path follows the current revision.
  h.Run({SetVar("NEWINSTANCE", "TRUE"), {"Transform Instance", {}}, SetVar("CACHE", "$ENGINECACHE$")});
  EXPECT_NE(h.Value("CACHE").find("{00000002-ABCD-4EF0-8000-00000000000A}"), std::string::npos)
      << h.Value("CACHE");
}

}  // namespace
}  // namespace zev
