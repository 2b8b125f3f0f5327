// The installer property stores and the steps every installation-changing command shares,
// driven through stand-in handlers under the catalogue's names.
#include <gtest/gtest.h>

#include "command_harness.h"
#include "setup/engine/installation_change.h"
#include "setup/engine/installer_properties.h"
#include "setup/engine/language_identifiers.h"

namespace zev {
namespace {

using testing::CommandHarness;
using testing::ScriptCommand;
using testing::SetVar;
using List = std::vector<std::string>;

// Takes the command by value and returns the copy with its header set. Property names are built
// from that header: 0A0B0C0D gives A0A0B0C0D and P0A0B0C0D_1.
ScriptCommand WithHeader(ScriptCommand command, const std::string& header) {
  command.header = header;
  return command;
}

// Every headered command first records A<header>=FALSE. A probe that calls ChangeInstallation then
// adds A<header>=TRUE and a P<header>_n pair for each value, while the empty Write Registry probe
// leaves its flag FALSE. runProperties interleaves names and values, whereas packageProperties
// keeps them in two parallel lists. Repeated names such as A0A0B0C0D are kept, not merged.
TEST(InstallerPropertiesTest, EveryHeaderedCommandStartsOffAndAnEnabledOneTurnsOn) {
  CommandHarness h;
  h.AddProbe("Install Files", ChangeInstallation);
  h.AddProbe("Write Registry", [](Command&) {});  // reached, but not switched on
  // The doubled backslash before bin collapses during path expansion, giving C:\Program
  // Files\TX\bin.
  h.Run({SetVar("DIR", "C:\\Program Files\\TX"),
         WithHeader({"Install Files", {"", "", "$DIR$\\\\bin"}}, "0A0B0C0D"),
         WithHeader({"Write Registry", {"", "", "Software\\TX", "Path", "x"}}, "11223344")});
  ASSERT_FALSE(h.RuntimeErrorShown());
  const EngineSession& session = h.context.session;
  EXPECT_EQ(session.runProperties,
            (List{"A0A0B0C0D", "FALSE", "A11223344", "FALSE", "A0A0B0C0D", "TRUE", "P0A0B0C0D_1",
                  "C:\\Program Files\\TX\\bin"}));
  EXPECT_EQ(session.packageProperties.names, (List{"A0A0B0C0D", "A11223344", "A0A0B0C0D", "P0A0B0C0D_1"}));
  EXPECT_EQ(session.packageProperties.values, (List{"FALSE", "FALSE", "TRUE", "C:\\Program Files\\TX\\bin"}));
  EXPECT_EQ(h.context.commandMarks, (List{"SKIP", "TRUE", "FALSE"}));
}

// ChangeInstallation on a command without a header shows a runtime error containing
// kMissingHeaderMessage and stops the script. The next command never runs and no properties are
// recorded.
TEST(InstallerPropertiesTest, ACommandWithoutAHeaderEndsTheRun) {
  CommandHarness h;
  h.AddProbe("Create Folder", ChangeInstallation);
  bool after = false;
  h.AddProbe("After", [&after](Command&) { after = true; });
  h.Run({{"Create Folder", {"C:\\TX"}}, {"After", {}}});
  ASSERT_TRUE(h.RuntimeErrorShown());
  EXPECT_NE(h.machine.windows.messageBoxes[0].text.find(kMissingHeaderMessage), std::string::npos);
  EXPECT_FALSE(after);
  EXPECT_TRUE(h.context.session.runProperties.empty());
}

// Translates by slot into "<text> #<slot>".
class SlotLanguage : public AbsentLanguage {
 public:
  std::string Translate(const std::string& text, const std::string&, int slot) override {
    return text + " #" + std::to_string(slot);
  }
};

// Each row lists which parameter positions become value properties and in what order, numbered
// from _1. Create Shortcut takes positions 3, 1, 5 and 6, and Install Service puts p6 last.
// Advertised File Type and Create ODBC DSN give none. Entries marked "#slot" went through
// SlotLanguage.Translate with that slot, because LANGUAGE is German.
TEST(InstallerPropertiesTest, ValuePropertiesFollowEachCommandsColumns) {
  struct Case {
    const char* command;
    List parameters;
    List values;  // _1, _2 ...
  } cases[] = {
      {"Install Files", {"files", "x", "C:\\TX"}, {"C:\\TX"}},
      {"Install Assembly", {"a", "b", "C:\\GAC"}, {"C:\\GAC"}},
      {"Copy/Move Local Files", {"C:\\From", "x", "C:\\To"}, {"C:\\From", "C:\\To"}},
      {"Delete Files", {"C:\\*.tmp", "", "TRUE"}, {"C:\\*.tmp"}},
      {"Create Folder", {"C:\\TX\\Logs"}, {"C:\\TX\\Logs"}},
      {"Create Shortcut", {"C:\\TX\\tx.exe", "TX", "C:\\Menu", "d", "-q", "C:\\TX"},
       {"C:\\Menu", "C:\\TX\\tx.exe", "-q", "C:\\TX"}},
      {"Advertised Shortcut", {"t", "n", "f", "d", "a", "w"}, {"f", "t", "a", "w"}},
      {"Create File Type", {".tx", "open", "TX file", "4", "5"}, {".tx #1", "open", "TX file #2", "4", "5"}},
      {"Advertised File Type", {"{CLSID}", "x", "desc"}, {}},
      {"Write Registry", {"1", "2", "Software\\TX", "Name", "Data"}, {"Software\\TX", "Name", "Data"}},
      {"Edit INI File", {"C:\\tx.ini", "2", "3", "Sec", "Key", "Val"}, {"C:\\tx.ini", "Sec", "Key", "Val"}},
      {"Set Environment", {"PATH", "C:\\TX"}, {"C:\\TX"}},
      {"Control Service", {"TXService", "1"}, {"TXService #1", "1"}},
      {"Install Service",
       {"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10", "p11", "p12", "p13", "p14", "p15"},
       {"p2", "p4 #1", "p5 #2", "p9 #4", "p10 #5", "p13", "p14", "p15", "p6 #3"}},
      {"Install ODBC Driver", {"1", "2", "3", "C:\\odbc.dll"}, {"C:\\odbc.dll"}},
      {"Create ODBC DSN", {"dsn"}, {}},
  };
  for (const auto& c : cases) {
    CommandHarness h;
    SlotLanguage language;
    h.context.Use(language);
    h.AddProbe(c.command, ChangeInstallation);
    // Padded like the authoring tool's blocks, which carry every position.
    List parameters = c.parameters;
    // Missing positions become empty strings, so every column a command reads exists.
    parameters.resize(15);
    h.Run({SetVar("LANGUAGE", "German"), WithHeader({c.command, parameters}, "CAFE0001")});
    // The streamed message, which reads messageBoxes[0], is only evaluated when the assertion
    // fails, and that is when a box was shown.
    ASSERT_FALSE(h.RuntimeErrorShown()) << c.command << ": " << h.machine.windows.messageBoxes[0].text;
    // Every row starts with the FALSE and then TRUE flag for CAFE0001, followed by one name/value
    // pair per expected value.
    List expected = {"ACAFE0001", "FALSE", "ACAFE0001", "TRUE"};
    for (std::size_t n = 0; n < c.values.size(); ++n) {
      expected.push_back("PCAFE0001_" + std::to_string(n + 1));
      expected.push_back(c.values[n]);
    }
    EXPECT_EQ(h.context.session.runProperties, expected) << c.command;
  }
}

// Values are expanded like paths, so the doubled backslash in DIR collapses to C:\TX. A $NEWLINE$
// that arrives through a variable stays literal text in both stores.
TEST(InstallerPropertiesTest, ValuesGoThroughThePathExpansionAndKeepLineBreaksAsText) {
  CommandHarness h;
  h.AddProbe("Set Environment", ChangeInstallation);
  h.Run({SetVar("DIR", "C:\\\\TX"), SetVar("LINES", "a$NEWLINE$b"),
         WithHeader({"Set Environment", {"", "$DIR$;$LINES$"}}, "00000001")});
  ASSERT_FALSE(h.RuntimeErrorShown());
  EXPECT_EQ(h.context.session.packageProperties.values.back(), "C:\\TX;a$NEWLINE$b");
  EXPECT_EQ(h.context.session.runProperties.back(), "C:\\TX;a$NEWLINE$b");
}

// Takes the first six characters, trims spaces at both ends of that piece ("TX880 " becomes
// "TX880", "  Ab c" becomes "Ab c"), then appends ~1, a bar and the untouched name. An all-space
// piece or an empty name leaves just ~1.
TEST(ShortcutNameTest, SixTrimmedCharactersThenTheWholeName) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"TX880 Control Panel", "TX880~1|TX880 Control Panel"},
      {"Help", "Help~1|Help"},
      {"Abcde Fgh", "Abcde~1|Abcde Fgh"},
      {"  Ab cdef", "Ab c~1|  Ab cdef"},
      {"      Readme", "~1|      Readme"},
      {"", "~1|"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortcutName(c.name), c.expected) << c.name;
}

// Matching ignores case but not spaces, so " German" falls back. Any name not in the table,
// including the empty one, yields 1033.
TEST(LanguageIdentifierTest, NamesCompareIgnoringCaseAndUnknownOnesAreEnglish) {
  struct Case {
    const char* name;
    int id;
  } cases[] = {
      {"German", 1031},          {"GERMAN", 1031},           {"chinese (prc)", 2052},
      {"Chinese (Taiwan)", 1028}, {"Spanish", 3082},         {"Portugese (Portugal)", 2070},
      {"Basque", 1069},          {"Arabic", 1025},           {"Portuguese (Brazil)", 1033},
      {"Klingon", 1033},         {"", 1033},                 {" German", 1033},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageIdentifier(c.name), c.id) << c.name;
}

}  // namespace
}  // namespace zev
