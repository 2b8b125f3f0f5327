// "Save Feature Selections" and "Load Feature Selections": the engine state file's format
// written from the running script and merged back into another run.
#include <gtest/gtest.h>

#include "command_harness.h"
#include "component_steps.h"

namespace zev {
namespace {

using testing::CommandHarness;
using testing::Define;
using testing::OnName;
using testing::ScriptCommand;
using testing::SetVar;
using List = std::vector<std::string>;


// Expected file for the save test below. The component names come first, then their states, each
// section closed by a "$" line. Next come the lists Help, Tools and Drivers, which the load test
// reads back as deleted, hidden and choice-locked. Then the name and size pairs, then the
// TARGETDIR, ALLUSERS and STARTMENU values, an empty line, the persistent SERIAL with its value,
// and VORN64WOW with the target platform.
const std::string kSavedText =
    "VORN-PREDEF-COMPONENT\r\nDrivers\r\nTools\r\nHelp\r\n$\r\n"
    "TRUE\r\nTRUE\r\nFALSE\r\nTRUE\r\n$\r\n"
    "Help\r\n$\r\n"
    "Tools\r\n$\r\n"
    "Drivers\r\n$\r\n"
    "VORN-PREDEF-COMPONENT\r\n0\r\nDrivers\r\n0\r\nTools\r\n0\r\nHelp\r\n0\r\n$\r\n"
    "C:\\Program Files\\TX880\\\r\nTRUE\r\nTX880 Start\r\n"
    "\r\n"
    "SERIAL\r\nline1$NEWLINE$line2\r\n"
    "VORN64WOW\r\nx64\r\n";

// The file name reaches Save through $FILE$, so its parameter is expanded. C:\Data is created
// beforehand, because a save into a missing folder writes nothing, as the last test shows.
TEST(ComponentSelectionsFileTest, SaveWritesTheTableFoldersPersistentVariablesAndTheTarget) {
  CommandHarness h;
  h.machine.files.CreateFolders("C:\\Data\\");
  h.Run({Define("Drivers", true), Define("Tools", false), Define("Help", true),
         OnName("Delete Component", "Help", ""), OnName("Set Component Visibility", "Tools", "FALSE"),
         OnName("Set Component Choice", "Drivers", "FALSE"),
         SetVar("TARGETDIR", "C:\\Program Files\\TX880\\"), SetVar("ALLUSERS", "TRUE"),
         SetVar("STARTMENU", "TX880 Start"), SetVar("SERIAL$VORN$VORN$TRUE", "line1$NEWLINE$line2"),
         testing::Set64(false, false, true), SetVar("FILE", "C:\\Data\\sel.dat"),
         {"Save Feature Selections", {"$FILE$"}}});
  ASSERT_FALSE(h.RuntimeErrorShown());
  EXPECT_EQ(h.machine.files.ReadText("C:\\Data\\sel.dat"), kSavedText);
}

// Current names keep their spelling and order. Names found in the file, matched ignoring case,
// take its state: tools becomes FALSE and DRIVERS TRUE. Extra, absent from the file, keeps TRUE,
// and Help is not added to the names. The deleted, hidden and locked lists are replaced as a
// whole, so Extra loses its hidden mark. The variables, SERIAL's persistence and the target
// platform are restored.
TEST(ComponentSelectionsFileTest, LoadMergesStatesReplacesTheFlagListsAndRestoresTheRest) {
  CommandHarness h;
  h.machine.files.WriteText("C:\\Data\\sel.dat", kSavedText);
  h.Run({Define("tools", true), Define("Extra", true), Define("DRIVERS", false),
         OnName("Set Component Visibility", "Extra", "FALSE"),
         {"Load Feature Selections", {"C:\\Data\\sel.dat"}}});
  ASSERT_FALSE(h.RuntimeErrorShown());
  const ComponentTable& table = h.context.session.components;
  // Names stay as defined now; only those in the file take its state.
  EXPECT_EQ(table.Names(), (List{"VORN-PREDEF-COMPONENT", "tools", "Extra", "DRIVERS"}));
  EXPECT_EQ(table.States(), (List{"TRUE", "FALSE", "TRUE", "TRUE"}));
  EXPECT_EQ(table.DeletedList(), (List{"Help"}));
  EXPECT_EQ(table.HiddenList(), (List{"Tools"}));
  EXPECT_EQ(table.ChoiceLockedList(), (List{"Drivers"}));
  // The file's sizes are not taken.
  EXPECT_EQ(table.Sizes(), (List{"VORN-PREDEF-COMPONENT", "0", "tools", "0", "Extra", "0", "DRIVERS", "0"}));
  EXPECT_EQ(h.Value("TARGETDIR"), "C:\\Program Files\\TX880\\");
  EXPECT_EQ(h.Value("ALLUSERS"), "TRUE");
  EXPECT_EQ(h.Value("STARTMENU"), "TX880 Start");
  EXPECT_EQ(h.Value("SERIAL"), "line1$NEWLINE$line2");
  EXPECT_EQ(h.context.session.persistentVariables, (List{"SERIAL"}));
  EXPECT_EQ(h.context.session.mode.TargetPlatform(), "x64");
}

// States changed by Set Component State after definition are what gets saved, and on loading they
// override the defaults that the second script defines.
TEST(ComponentSelectionsFileTest, SavedSelectionsComeBackInTheNextRun) {
  CommandHarness saving;
  saving.machine.files.CreateFolders("C:\\Data\\");
  saving.Run({Define("Drivers", false), Define("Tools", true), OnName("Set Component State", "Drivers", "TRUE"),
              OnName("Set Component State", "Tools", "FALSE"), SetVar("TARGETDIR", "D:\\TX\\"),
              {"Save Feature Selections", {"C:\\Data\\sel.dat"}}});
  CommandHarness loading;
  // Copies the saved bytes into the second harness, whose simulated machine starts with its own
  // files.
  loading.machine.files.WriteText("C:\\Data\\sel.dat", saving.machine.files.ReadText("C:\\Data\\sel.dat"));
  loading.Run({Define("Drivers", false), Define("Tools", true), {"Load Feature Selections", {"C:\\Data\\sel.dat"}},
               {"Get Component State", {"Drivers", "DRIVERS_ON"}}, {"Get Component State", {"Tools", "TOOLS_ON"}}});
  EXPECT_EQ(loading.Value("DRIVERS_ON"), "TRUE");
  EXPECT_EQ(loading.Value("TOOLS_ON"), "FALSE");
  EXPECT_EQ(loading.Value("TARGETDIR"), "D:\\TX\\");
}

// Loading a missing file leaves states and TARGETDIR as they were. Saving into a folder that does
// not exist creates no file, and neither command raises a runtime error.
TEST(ComponentSelectionsFileTest, AMissingFileChangesNothingAndAnUncreatableOneIsNotWritten) {
  CommandHarness h;
  h.Run({Define("Tools", false), SetVar("TARGETDIR", "D:\\TX\\"),
         {"Load Feature Selections", {"C:\\Data\\missing.dat"}},
         {"Save Feature Selections", {"Q:\\nowhere\\sel.dat"}}});
  EXPECT_FALSE(h.RuntimeErrorShown());
  EXPECT_EQ(h.context.session.components.States(), (List{"TRUE", "FALSE"}));
  EXPECT_EQ(h.Value("TARGETDIR"), "D:\\TX\\");
  EXPECT_FALSE(h.machine.files.FileExists("Q:\\nowhere\\sel.dat"));
}

}  // namespace
}  // namespace zev
