/*
 * Tests how PlatformMode records the target platform chosen by "Set 64 Bit Mode", and how its
 * registry view flag and file system redirection are scoped around commands. The first two tests
 * check the defaults and the flag-to-view mapping directly. The scope tests build a simulated
 * machine from an OS profile, open RegistryViewScope and RedirectionScope, and compare the state
 * inside the scopes with the state after them. The harness tests put a probe in place of a
 * catalogue command, so the probe sees whatever the command's r and v scopes set up, both when it
 * returns and when it throws.
 */
#include "setup/engine/platform_mode.h"

#include <gtest/gtest.h>

#include "command_harness.h"
#include "setup/engine/catalogue.h"
#include "setup/platform/error.h"

namespace zev {
namespace {

using testing::CommandHarness;
using testing::Set64;

// A fresh mode targets Win32 with flag 0, and flag 0 maps to the default view.
TEST(PlatformModeTest, StartsAsWin32WithoutAView) {
  PlatformMode mode;
  EXPECT_EQ(mode.TargetPlatform(), "Win32");
  EXPECT_TRUE(mode.TargetsWin32());
  EXPECT_EQ(mode.RegistryViewFlag(), 0u);
  EXPECT_EQ(mode.RegistryView(), platform::RegistryView::Default);
}

TEST(PlatformModeTest, FlagMapsToTheSeamsView) {
  struct Case {
    unsigned flag;
    platform::RegistryView view;
  } cases[] = {
      {0, platform::RegistryView::Default},
      {0x100, platform::RegistryView::Force64},
      {0x200, platform::RegistryView::Force32},
  };
  // The flag is streamed on failure, so a failing row names itself.
  for (const auto& c : cases) EXPECT_EQ(RegistryViewOf(c.flag), c.view) << c.flag;
}

struct ScopeCase {
  const char* profile;
  bool wow64;
  const char* target;
  unsigned flagInside;
  unsigned flagAfter;
  bool redirectionOffInside;
};

// On the WOW64 profile, Win32 holds 0x200 (Force32) both inside and after the scopes. x64 and ia64
// switch to 0x100 (Force64) and turn redirection off only inside the scopes, and return to 0x200
// afterwards. Without WOW64 the flag stays 0 and redirection is never turned off, whatever the
// target.
const ScopeCase kScopeCases[] = {
    {"Windows 7 x64", true, "Win32", 0x200, 0x200, false},
    {"Windows 7 x64", true, "x64", 0x100, 0x200, true},
    {"Windows 7 x64", true, "ia64", 0x100, 0x200, true},
    {"Windows XP", false, "Win32", 0, 0, false},
    {"Windows XP", false, "x64", 0, 0, false},
};

// true picks the Windows 7 x64 profile; false picks Windows XP.
sim::OsProfile ProfileOf(bool wow64) {
  return wow64 ? sim::profiles::Windows7x64() : sim::OsProfile::WindowsXp();
}

TEST(PlatformScopesTest, ViewFlagAndRedirectionFollowTargetAndWow64) {
  for (const auto& c : kScopeCases) {
    sim::SimSystemInfo system(ProfileOf(c.wow64));
    sim::SimMachineInfo machine(system);
    PlatformMode mode;
    mode.SetTargetPlatform(c.target);
    {
      // Both scopes live in this inner block, so their destructors run at the closing brace,
      // before the checks on the state afterwards.
      RegistryViewScope view(mode, machine);
      RedirectionScope redirection(mode, machine);
      EXPECT_EQ(mode.RegistryViewFlag(), c.flagInside) << c.profile << " " << c.target;
      EXPECT_EQ(machine.fsRedirectionOff, c.redirectionOffInside) << c.profile << " " << c.target;
    }
    EXPECT_EQ(mode.RegistryViewFlag(), c.flagAfter) << c.profile << " " << c.target;
    // In every row redirection must be back on once the scopes have ended.
    EXPECT_FALSE(machine.fsRedirectionOff) << c.profile << " " << c.target;
  }
}

struct Seen {
  // 0xFFFF is a value no case expects, so a probe that never ran fails the flag check.
  unsigned flag = 0xFFFF;
  bool redirectionOff = false;
};

// A catalogue command whose scopes are the ones asked for; the probe takes its handler's place.
std::string CommandWithScopes(CommandScopes scopes) {
  // Each r/v combination maps to one catalogue command; RunProbe then checks that the catalogue
  // entry really carries those scopes.
  if (scopes.r && scopes.v) return "Get System Settings";
  if (scopes.r) return "Get Environment";
  if (scopes.v) return "Read Registry";
  return "Check Process";
}

// Runs a probe in a catalogue command's place after "Set 64 Bit Mode" selected the target.
Seen RunProbe(CommandHarness& h, CommandScopes scopes, const std::string& target, bool fail) {
  Seen seen;
  const std::string name = CommandWithScopes(scopes);
  const CatalogueEntry* entry = FindInCatalogue(name);
  EXPECT_TRUE(entry && entry->scopes.r == scopes.r && entry->scopes.v == scopes.v) << name;
  // The probe records the flag and the redirection state at the moment the command body would run.
  // It throws when fail is set, so the scopes must also unwind on an error.
  h.AddProbe(name, [&h, &seen, fail](Command&) {
    seen.flag = h.context.session.mode.RegistryViewFlag();
    seen.redirectionOff = h.machine.machine.fsRedirectionOff;
    if (fail) throw Error("probe failed");
  });
  // Set64 takes its booleans in the order Win32, ia64, x64, as derived here from the target text.
  h.Run({Set64(target == "Win32", target == "ia64", target == "x64"), {name, {}}});
  return seen;
}

TEST(PlatformScopesTest, CommandsMarkedRAndVGetBothScopesAndLeaveThemEvenWhenTheyFail) {
  for (bool fail : {false, true}) {
    for (const auto& c : kScopeCases) {
      CommandHarness h(ProfileOf(c.wow64));
      Seen seen = RunProbe(h, {.r = true, .v = true}, c.target, fail);
      std::string label = std::string(c.profile) + " " + c.target + (fail ? " failing" : "");
      EXPECT_EQ(seen.flag, c.flagInside) << label;
      EXPECT_EQ(seen.redirectionOff, c.redirectionOffInside) << label;
      EXPECT_EQ(h.context.session.mode.RegistryViewFlag(), c.flagAfter) << label;
      EXPECT_FALSE(h.machine.machine.fsRedirectionOff) << label;
      // Redirection must be paused exactly once when the rows expect it off inside, and never
      // otherwise.
      EXPECT_EQ(h.machine.machine.fsRedirectionPauses, c.redirectionOffInside ? 1 : 0) << label;
      // A thrown probe must surface as a runtime error, while the checks above show that the
      // scopes were restored regardless.
      EXPECT_EQ(h.RuntimeErrorShown(), fail) << label;
    }
  }
}

// With an x64 target on 7 x64, only the v scope sets flag 0x100 and only the r scope turns
// redirection off. A command with neither sees flag 0 and redirection on.
TEST(PlatformScopesTest, EachFlagBringsOnlyItsOwnScope) {
  struct Case {
    CommandScopes flags;
    unsigned flagInside;
    bool redirectionOff;
  } cases[] = {
      {{}, 0, false},
      {{.r = true}, 0, true},
      {{.v = true}, 0x100, false},
  };
  for (const auto& c : cases) {
    CommandHarness h(sim::profiles::Windows7x64());
    Seen seen = RunProbe(h, c.flags, "x64", false);
    EXPECT_EQ(seen.flag, c.flagInside) << c.flags.r << c.flags.v;
    EXPECT_EQ(seen.redirectionOff, c.redirectionOff) << c.flags.r << c.flags.v;
  }
}

}  // namespace
}  // namespace zev
