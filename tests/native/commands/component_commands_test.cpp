/*
 * Tests of the component commands, run as scripts through CommandHarness with component sizes
 * supplied by the script header. Define Component builds entries, and the Get commands report
 * state or space into variables. Other commands change an entry's state, size, visibility or
 * choice, or delete it. Results are read either from those variables or directly from the
 * session's ComponentTable, whose names, states, sizes and flag lists are compared as whole
 * vectors. In every expected name list VORN-PREDEF-COMPONENT comes first, ahead of the script's
 * own components. Cases that loop use a fresh harness for each case, so table contents never carry
 * over.
 */
#include "setup/commands/component_commands.h"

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

// Both wrappers pass the component name and the name of the variable that receives the result.
ScriptCommand State(const std::string& name, const std::string& result) {
  return OnName("Get Component State", name, result);
}
ScriptCommand Space(const std::string& name, const std::string& result) {
  return OnName("Get Component Space", name, result);
}

// Starts from TestHeader and replaces only its component sizes, a list of name and size text
// pairs.
ScriptHeader HeaderWithSizes(std::vector<TextPair> sizes) {
  ScriptHeader header = testing::TestHeader();
  header.componentSizes = std::move(sizes);
  return header;
}

// Each case ends with a state query on "Drivers", matched ignoring case. Set Component State does
// not define a missing name. The last case shows that Set still changes a deleted entry, and that
// defining the name again revives it with the TRUE that Set gave, not its own FALSE.
TEST(ComponentStateTest, OnlyADefinedSelectedComponentThatIsNotDeletedIsTrue) {
  struct Case {
    const char* what;
    std::vector<ScriptCommand> commands;
    const char* expected;
  } cases[] = {
      {"never defined", {}, "FALSE"},
      {"selected", {Define("Drivers", true)}, "TRUE"},
      {"not selected", {Define("Drivers", false)}, "FALSE"},
      {"other letter case", {Define("DRIVERS", true)}, "TRUE"},
      {"deleted while selected", {Define("Drivers", true), OnName("Delete Component", "Drivers")}, "FALSE"},
      {"selected by Set", {Define("Drivers", false), OnName("Set Component State", "drivers", "TRUE")}, "TRUE"},
      {"deselected by Set", {Define("Drivers", true), OnName("Set Component State", "Drivers", "FALSE")}, "FALSE"},
      {"Set on an undefined name defines nothing",
       {OnName("Set Component State", "Drivers", "TRUE")}, "FALSE"},
      {"deleted, selected, then defined again",
       {Define("Drivers", false), OnName("Delete Component", "Drivers"),
        OnName("Set Component State", "Drivers", "TRUE"), Define("Drivers", false)}, "TRUE"},
  };
  for (const auto& c : cases) {
    CommandHarness h;
    auto commands = c.commands;
    commands.push_back(State("Drivers", "STATE"));
    h.Run(commands);
    EXPECT_EQ(h.Value("STATE"), c.expected) << c.what;
  }
}

// Redefining as "DRIVERS" keeps the first spelling and the FALSE state, takes the new description
// with $NEWLINE$ turned into CR LF, and clears the deleted mark.
TEST(DefineComponentTest, ASecondDefinitionKeepsTheFirstFlagUpdatesTheDescriptionAndRevives) {
  CommandHarness h;
  h.Run({Define("Drivers", false, "Old"), OnName("Delete Component", "Drivers"),
         Define("DRIVERS", true, "New$NEWLINE$text")});
  const ComponentTable& table = h.context.session.components;
  EXPECT_EQ(table.Names(), (List{"VORN-PREDEF-COMPONENT", "Drivers"}));
  EXPECT_EQ(table.States(), (List{"TRUE", "FALSE"}));
  EXPECT_FALSE(table.IsDeleted("Drivers"));
  EXPECT_EQ(table.Description("Drivers"), "New\r\ntext");
}

// "Audio Drivers" already has a pair under "AUDIO DRIVERS", so it gets none. Tools, defined twice
// in different case, gets a single "0" pair under its first spelling.
TEST(DefineComponentTest, SizePairsAreAddedOnlyForNamesWithoutOneIgnoringCase) {
  CommandHarness h;
  h.Run({Define("Audio Drivers", true), Define("Tools", true), Define("TOOLS", true)},
        HeaderWithSizes({{"VORN-PREDEF-COMPONENT", "297472"}, {"AUDIO DRIVERS", "0"}}));
  EXPECT_EQ(h.context.session.components.Sizes(),
            (List{"VORN-PREDEF-COMPONENT", "297472", "AUDIO DRIVERS", "0", "Tools", "0"}));
}

// Translates every component name into "<name> (de)" and descriptions into "<text> [de]".
class GermanNames : public AbsentLanguage {
 public:
  // Slot 1 is used for the name and slot 2 for the description, as the expected names and
  // description show.
  std::string Translate(const std::string& text, const std::string&, int slot) override {
    return text + (slot == 1 ? " (de)" : " [de]");
  }
};

// With a language active, names are stored translated. The size is found through the script's
// name, ignoring case (DRIVERS 5000), and copied under the translated name. Get Component Space
// and Get Component State still find the entry by its untranslated name "Drivers".
TEST(DefineComponentTest, WithALanguageTheTranslatedNameCarriesTheScriptsSize) {
  CommandHarness h;
  GermanNames language;
  h.context.Use(language);
  h.Run({SetVar("LANGUAGE", "German"), Define("Drivers", true, "All drivers"), Define("Tools", true),
         Space("Drivers", "SIZE"), State("Drivers", "STATE")},
        HeaderWithSizes({{"VORN-PREDEF-COMPONENT", "1"}, {"DRIVERS", "5000"}, {"TOOLS", "0"}}));
  const ComponentTable& table = h.context.session.components;
  EXPECT_EQ(table.Names(), (List{"VORN-PREDEF-COMPONENT", "Drivers (de)", "Tools (de)"}));
  EXPECT_EQ(table.Description("Drivers (de)"), "All drivers [de]");
  // A size of 0 is not carried over: the translated name gets its own 0 pair.
  EXPECT_EQ(table.Sizes(), (List{"VORN-PREDEF-COMPONENT", "1", "DRIVERS", "5000", "TOOLS", "0",
                                 "Drivers (de)", "5000", "Tools (de)", "0"}));
  EXPECT_EQ(h.Value("SIZE"), "5000");
  EXPECT_EQ(h.Value("STATE"), "TRUE");
}

// An empty name asks for the total of selected, not deleted entries, the predefined one included.
// Selected ones: 297472 + 1000 + 20 = 298492, with unselected Help left out. A hidden Drivers
// still counts (298472), and so does a locked Tools (297492). Deselecting the predefined entry
// leaves 0.
TEST(ComponentSpaceTest, TheTotalCountsSelectedComponentsNotDeletedHiddenOnesIncluded) {
  const ScriptHeader header = HeaderWithSizes(
      {{"VORN-PREDEF-COMPONENT", "297472"}, {"Drivers", "1000"}, {"Tools", "20"}, {"Help", "3"}});
  struct Case {
    const char* what;
    std::vector<ScriptCommand> commands;
    const char* expected;
  } cases[] = {
      {"only the predefined component", {}, "297472"},
      {"selected ones", {Define("Drivers", true), Define("Tools", true), Define("Help", false)}, "298492"},
      {"deleted", {Define("Drivers", true), OnName("Delete Component", "drivers")}, "297472"},
      {"hidden", {Define("Drivers", true), OnName("Set Component Visibility", "Drivers", "FALSE")}, "298472"},
      {"locked", {Define("Tools", true), OnName("Set Component Choice", "Tools", "FALSE")}, "297492"},
      {"deselected", {Define("Drivers", true), OnName("Set Component State", "Drivers", "FALSE")}, "297472"},
      {"predefined deselected", {OnName("Set Component State", "VORN-PREDEF-COMPONENT", "FALSE")}, "0"},
  };
  for (const auto& c : cases) {
    CommandHarness h;
    auto commands = c.commands;
    commands.push_back(Space("", "TOTAL"));
    h.Run(commands, header);
    EXPECT_EQ(h.Value("TOTAL"), c.expected) << c.what;
  }
}

// Set Component Space replaces the size of a defined name matched ignoring case. 8589934592, past
// 32 bits, and the expanded $BYTES$ are taken. "4 KB", a value past 64 bits and an empty text
// leave the header's 1000.
TEST(ComponentSpaceTest, SetReplacesTheFirstEqualPairOnlyForDefinedNamesAndIntegerSizes) {
  struct Case {
    const char* what;
    std::vector<ScriptCommand> commands;
    const char* expected;
  } cases[] = {
      {"script size", {}, "1000"},
      {"set in other letter case", {OnName("Set Component Space", "DRIVERS", "4096")}, "4096"},
      {"64-bit size", {OnName("Set Component Space", "Drivers", "8589934592")}, "8589934592"},
      {"expanded size", {SetVar("BYTES", "77"), OnName("Set Component Space", "Drivers", "$BYTES$")}, "77"},
      {"not an integer", {OnName("Set Component Space", "Drivers", "4 KB")}, "1000"},
      {"beyond 64 bits", {OnName("Set Component Space", "Drivers", "99999999999999999999")}, "1000"},
      {"empty", {OnName("Set Component Space", "Drivers", "")}, "1000"},
  };
  for (const auto& c : cases) {
    CommandHarness h;
    auto commands = c.commands;
    // Define goes first in every case, so the name is defined before Set runs.
    commands.insert(commands.begin(), Define("Drivers", true));
    commands.push_back(Space("Drivers", "SIZE"));
    h.Run(commands, HeaderWithSizes({{"VORN-PREDEF-COMPONENT", "0"}, {"Drivers", "1000"}}));
    EXPECT_EQ(h.Value("SIZE"), c.expected) << c.what;
  }

  // Extras is never defined, so Set adds no pair for it, Space reports 0, and the sizes stay as
  // the header gave them.
  CommandHarness undefined;
  undefined.Run({OnName("Set Component Space", "Extras", "5"), Space("Extras", "SIZE")});
  EXPECT_EQ(undefined.Value("SIZE"), "0");
  EXPECT_EQ(undefined.context.session.components.Sizes(), (List{"VORN-PREDEF-COMPONENT", "0"}));
}

TEST(ComponentSpaceTest, ABadSizeFailsOnlyWhenItIsAskedFor) {
  // "12k" is not an integer size. Queries whose result name is empty raise no error over it;
  // asking for it into SIZE ends the run with a runtime error.
  const ScriptHeader header = HeaderWithSizes({{"VORN-PREDEF-COMPONENT", "0"}, {"Drivers", "12k"}});
  CommandHarness unasked;
  unasked.Run({Define("Drivers", true), Space("Drivers", ""), Space("", "")}, header);
  EXPECT_FALSE(unasked.RuntimeErrorShown());

  CommandHarness asked;
  asked.Run({Define("Drivers", true), Space("Drivers", "SIZE")}, header);
  EXPECT_TRUE(asked.RuntimeErrorShown());
}

// The same steps run against both commands through a pointer to the matching ComponentTable list
// getter. FALSE adds a defined name once, in its defined spelling, and TRUE removes it in any
// letter case. An undefined name is not added, and the list follows the order of the calls.
TEST(ComponentFlagsTest, ChoiceAndVisibilityListsHoldEachDefinedNameOnce) {
  using Lists = const List& (ComponentTable::*)() const;
  struct Case {
    const char* command;
    Lists list;
  } commands[] = {{"Set Component Choice", &ComponentTable::ChoiceLockedList},
                  {"Set Component Visibility", &ComponentTable::HiddenList}};
  struct Step {
    const char* what;
    std::vector<std::pair<std::string, std::string>> calls;  // name, flag
    List expected;
  } steps[] = {
      {"true for a name not in the list", {{"Tools", "TRUE"}}, {}},
      {"false twice", {{"Tools", "FALSE"}, {"TOOLS", "FALSE"}}, {"Tools"}},
      {"false, then true in other case", {{"Tools", "FALSE"}, {"tools", "TRUE"}}, {}},
      {"false for an undefined name", {{"Extras", "FALSE"}}, {}},
      {"two names", {{"Help", "FALSE"}, {"Tools", "FALSE"}}, {"Help", "Tools"}},
  };
  for (const auto& command : commands) {
    for (const auto& step : steps) {
      CommandHarness h;
      std::vector<ScriptCommand> script = {Define("Tools", true), Define("Help", true)};
      for (const auto& [name, flag] : step.calls) script.push_back(OnName(command.command, name, flag));
      h.Run(script);
      EXPECT_EQ((h.context.session.components.*command.list)(), step.expected)
          << command.command << ": " << step.what;
    }
  }
}

// Deleting Tools twice in different case lists it once, and Extras, never defined, is not listed.
TEST(ComponentFlagsTest, DeletingAddsADefinedNameOnce) {
  CommandHarness h;
  h.Run({Define("Tools", true), OnName("Delete Component", "Tools"), OnName("Delete Component", "TOOLS"),
         OnName("Delete Component", "Extras")});
  EXPECT_EQ(h.context.session.components.DeletedList(), (List{"Tools"}));
}

// The ancestor checks follow backslash-separated parents. Tools\Extras takes Tools' hidden and
// locked flags, matched ignoring case, while its own hidden flag stays unset. Toolset, which only
// shares the leading letters, takes nothing.
TEST(ComponentFlagsTest, AParentsFlagsReachItsChildren) {
  CommandHarness h;
  h.Run({Define("Tools", true), Define("Tools\\Extras", true), Define("Toolset", true),
         OnName("Set Component Visibility", "Tools", "FALSE"),
         OnName("Set Component Choice", "Tools", "FALSE")});
  const ComponentTable& table = h.context.session.components;
  EXPECT_TRUE(table.IsHiddenWithAncestors("Tools\\Extras"));
  EXPECT_TRUE(table.IsChoiceLockedWithAncestors("tools\\extras"));
  EXPECT_FALSE(table.IsHidden("Tools\\Extras"));
  EXPECT_FALSE(table.IsHiddenWithAncestors("Toolset"));
}

// Empty result names make both Get commands store nothing and raise no error.
TEST(ComponentStateTest, AnEmptyResultParameterWritesNothing) {
  CommandHarness h;
  h.Run({Define("Drivers", true), State("Drivers", ""), Space("Drivers", "")});
  EXPECT_FALSE(h.RuntimeErrorShown());
  EXPECT_FALSE(h.Exists(""));
}

}  // namespace
}  // namespace zev
