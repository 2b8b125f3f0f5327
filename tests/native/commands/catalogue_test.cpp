// Every name of the catalogue either has its handler in this build or says, when a script
// reaches it, that it is not available; no built-in name succeeds silently.
#include "setup/engine/catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "command_harness.h"
#include "setup/commands/component_commands.h"
#include "setup/commands/installer_commands.h"
#include "setup/commands/message_commands.h"
#include "setup/commands/reboot_commands.h"
#include "setup/commands/registry_commands.h"
#include "setup/commands/string_commands.h"
#include "setup/commands/system_info_commands.h"
#include "setup/commands/system_settings_commands.h"
#include "setup/engine/script_runner.h"

namespace zev {
namespace {

using testing::CommandHarness;

// Builds the message box text a script shows for a name with no handler; the line is the command's
// position in the script, counted from one, and the header is split from it by two carriage
// returns.
std::string NotAvailable(const std::string& name, int line) {
  return "Runtime error in setup script:\r\rLine " + std::to_string(line) + ": '" + name +
         "' is not available in this build";
}

TEST(CatalogueTest, NamesAreUniqueAndFoundExactly) {
  std::set<std::string_view> seen;
  for (const auto& entry : Catalogue()) {
    // insert's second member is false for a repeated name, so a duplicate fails here; the look-up
    // must give back this very entry, not an equal one.
    EXPECT_TRUE(seen.insert(entry.name).second) << entry.name;
    EXPECT_EQ(FindInCatalogue(entry.name), &entry);
  }
  EXPECT_EQ(FindInCatalogue("label"), nullptr);
  // A trailing space is not trimmed, so the look-up matches the whole name only.
  EXPECT_EQ(FindInCatalogue("Read Registry "), nullptr);
}

TEST(CatalogueTest, TheCompilePassMarksAndTheCatalogueAgree) {
  for (const auto& entry : Catalogue())
    EXPECT_EQ(ChangesInstallation(entry.name), entry.changesInstallation) << entry.name;
  EXPECT_FALSE(ChangesInstallation("Install Driver"));
}

TEST(CatalogueTest, EveryHandlerBelongsToItsFamilyInTheCatalogue) {
  struct Family {
    std::span<const CommandSpec> table;
    CommandFamily family;
  } families[] = {{FlowCommands(), CommandFamily::Flow},
                  {ComponentCommands(), CommandFamily::Components},
                  {InstallerCommands(), CommandFamily::Installer},
                  {RebootCommands(), CommandFamily::Reboot},
                  {MessageCommands(), CommandFamily::Dialogs},
                  {RegistryCommands(), CommandFamily::Registry},
                  {SystemInfoCommands(), CommandFamily::SystemInfo},
                  {SystemSettingsCommands(), CommandFamily::SystemInfo},
                  {StringCommands(), CommandFamily::SystemInfo}};
  // SystemSettingsCommands and StringCommands are both filed under SystemInfo in the table above.
  for (const auto& f : families) {
    for (const auto& spec : f.table) {
      const CatalogueEntry* entry = FindInCatalogue(spec.name);
      // ASSERT stops this test at the first missing name, so the next line never reads through a
      // null entry.
      ASSERT_NE(entry, nullptr) << spec.name;
      EXPECT_EQ(entry->family, f.family) << spec.name;
    }
  }
}

// Parameters that pass every check of the compile pass, so that the command itself is reached;
// as many as any command reads, so no look-up runs past the end of the script.
const std::vector<std::string> kPassingParameters = {"TARGETDIR", "TRUE", "TRUE", "TITLE", "",
                                                     "", "", "", "", ""};

TEST(CatalogueTest, EveryNameIsHandledOrReportedAsNotAvailable) {
  CommandHarness built;
  for (const auto& entry : Catalogue()) {
    const std::string name(entry.name);
    // built is only asked which names have a handler; those names are skipped here.
    if (built.host.Commands().Find(name)) continue;
    // A fresh harness for each name, so only this name's message boxes are counted.
    CommandHarness h;
    bool after = false;
    h.AddProbe("After", [&after](Command&) { after = true; });
    h.Run({testing::SetVar("A", "1"), {name, kPassingParameters}, {"After", {}}});
    ASSERT_EQ(h.machine.windows.messageBoxes.size(), 1u) << name;
    EXPECT_EQ(h.machine.windows.messageBoxes[0].text, NotAvailable(name, 2));
    EXPECT_FALSE(after) << name << ": the script went on";
  }
}

TEST(CatalogueTest, NamesOutsideTheCatalogueDoNothing) {
  CommandHarness h;
  bool after = false;
  h.AddProbe("After", [&after](Command&) { after = true; });
  // The lower-case name and the unknown one are both passed over with no runtime error, so names
  // are matched with their letter case.
  h.Run({{"read registry", {"X", "0", "Key", "Value"}}, {"Frobnicate", {}}, {"After", {}}});
  EXPECT_FALSE(h.RuntimeErrorShown());
  EXPECT_TRUE(after);
}

TEST(CatalogueTest, APluginCommandWithoutPluginLibrariesSaysSo) {
  CommandHarness h;
  AbsentPlugins none;
  // With AbsentPlugins in place, the plug-in command is reported as not available, as a built-in
  // name without a handler would be.
  h.context.Use(none);
  h.Run({{"Call DLL Function", {"params", "UsbPresence.dll"}}}, testing::TestHeader({"call dll function"}));
  ASSERT_EQ(h.machine.windows.messageBoxes.size(), 1u);
  EXPECT_EQ(h.machine.windows.messageBoxes[0].text, NotAvailable("Call DLL Function", 1));
}

}  // namespace
}  // namespace zev
