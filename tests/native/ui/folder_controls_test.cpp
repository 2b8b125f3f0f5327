// Folder controls on a wizard page (file, directory and drive lists, shell tree, list and
// combo) and the masked edit that passes the focus on: what they show from the simulated disks
// and what the user's choice writes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "setup/ui/edit_mask.h"
#include "wizard_run.h"

namespace zev::ui {
namespace {

using namespace ui::testing;
using Strings = std::vector<std::string>;

// Only the C:\Program Files part of this target exists on the simulated disk, so it is the
// target's deepest existing folder. The two lower levels are the missing part that a Tag-1 control
// moves.
constexpr const char* kTarget = R"(C:\Program Files\Corvane\TX880\)";

// C: with Program Files (one sub-folder, one file) and a second drive D: with D:\Apps\Tools.
void LayOutDisks(sim::SimFileSystem& files) {
  // The simulated D: is given a host folder through HostPath before CreateFolders places
  // D:\Apps\Tools on it.
  files.CreateFolders(R"(C:\Program Files\Common Files)");
  files.WriteText(R"(C:\Program Files\readme.txt)", "read me");
  std::filesystem::create_directories(files.HostPath("D:"));
  files.CreateFolders(R"(D:\Apps\Tools)");
}

// Builds one object block of a text form with a 300 by 40 size. The Hint line, written only when
// non-empty, holds what the control is bound to, followed by its Tag.
std::string Control(const std::string& name, const std::string& className, const std::string& hint, int tag,
                    int top) {
  return "  object " + name + ": " + className + "\n" + "    Left = 10\n    Top = " + std::to_string(top) +
         "\n    Width = 300\n    Height = 40\n" + (hint.empty() ? "" : "    Hint = '" + hint + "'\n") +
         "    Tag = " + std::to_string(tag) + "\n  end\n";
}

// A page with the folder control "Chooser" and the Tag-2 edit that shows TARGETDIR.
std::string ChooserPage(const std::string& className, const std::string& hint, int tag) {
  // The chooser sits at top 40 and the Tag-2 Target edit at 200. Target is bound through its hint
  // to TARGETDIR, so it shows the target.
  return PageFile("folder", 400, 300,
                  Control("Chooser", className, hint, tag, 40) + Control("Target", "TEdit", "TARGETDIR", 2, 200));
}

// What a list-like control displays: its items and the selected index. The defaulted == lets
// EXPECT_EQ compare whole values.
struct Shown {
  Strings items;
  int selected = -1;
  bool operator==(const Shown&) const = default;
};

// gtest finds this PrintTo through argument-dependent lookup, so a failure prints items separated
// by "|" and then the index.
void PrintTo(const Shown& s, std::ostream* out) {
  *out << "{";
  for (const std::string& item : s.items) *out << item << "|";
  *out << " selected " << s.selected << "}";
}

// A control that reports no selectedIndex reads as -2, so it cannot pass for the -1 that means
// nothing selected.
Shown ShownBy(const SimDialogWindow& w, const std::string& control) {
  const ControlState state = w.Read(control);
  return {state.items.value_or(Strings{}), state.selectedIndex.value_or(-2)};
}

// The user picks the item with that text.
void Pick(SimDialogWindow& w, const std::string& control, const std::string& item) {
  // Dereferences items, so the control must report a list. The first item with the given text is
  // selected by its index.
  const Strings items = *w.Read(control).items;
  auto found = std::find(items.begin(), items.end(), item);
  ASSERT_NE(found, items.end()) << item;
  w.UserSelect(control, static_cast<int>(found - items.begin()));
}

// Also a WizardRun, so the fixture's own h gets the disks. Looping tests build a fresh WizardRun
// for each row, so they call LayOutDisks again, and no page or variable carries over between rows.
class FolderControlsTest : public ::testing::Test, public WizardRun {
 protected:
  FolderControlsTest() { LayOutDisks(h.machine.files); }
};

// A bound row sets CHOICE and gives the control the hint $CHOICE$; an unbound row has Tag 1 and
// starts from TARGETDIR instead. Traced for the directory list: D:\Apps lists its ancestors and
// subfolders with itself selected at 1, doubled and trailing backslashes still find D:\Apps\Tools
// at 2, and a missing folder gives an empty list. Tag 1 opens at C:\Program Files, the target's
// deepest existing folder. The drive box selects the value's drive in any letter case, even when
// the folder is missing, and shows -1 only for an unknown drive. The shell tree names a drive root
// without its backslash.
TEST_F(FolderControlsTest, PrepareShowsTheBoundFolderOrTheTargetsDeepestExistingFolder) {
  const Strings cDrive{R"(C:\)", R"(C:\Program Files)", R"(C:\Program Files\Common Files)"};
  const Strings dDrive{R"(D:\)", R"(D:\Apps)", R"(D:\Apps\Tools)"};
  const Strings drives{R"(C:\)", R"(D:\)"};
  struct Case {
    const char* className;
    std::string value;  // empty: the control is not bound, Tag 1 instead
    Shown shown;
  } cases[] = {
      {"TFileListBox", R"(C:\Program Files\readme.txt)", {{"readme.txt"}, -1}},
      {"TFileListBox", R"(C:\Missing\readme.txt)", {{}, -1}},
      {"TFileListBox", "", {{"readme.txt"}, -1}},
      {"TDirectoryListBox", R"(D:\Apps)", {dDrive, 1}},
      {"TDirectoryListBox", R"(D:\Apps\\Tools\)", {{R"(D:\)", R"(D:\Apps)", R"(D:\Apps\Tools)"}, 2}},
      {"TDirectoryListBox", R"(D:\Nowhere)", {{}, -1}},
      {"TDirectoryListBox", "", {cDrive, 1}},
      {"TDriveComboBox", R"(d:\not\there)", {drives, 1}},
      {"TDriveComboBox", R"(Q:\Apps)", {drives, -1}},
      {"TDriveComboBox", "", {drives, 0}},
      {"TPTShellTree", R"(D:\Apps)", {{"D:", R"(D:\Apps)", R"(D:\Apps\Tools)"}, 1}},
      {"TPTShellTree", R"(D:\Nowhere)", {{}, -1}},
      {"TPTShellTree", "", {{"C:", R"(C:\Program Files)", R"(C:\Program Files\Common Files)"}, 1}},
      {"TPTShellList", R"(D:\Apps\Tools)", {{"Tools"}, -1}},
      {"TPTShellList", R"(Q:\Apps\Tools)", {{}, -1}},
      {"TPTShellList", "", {{"Common Files", "readme.txt"}, -1}},
      {"TPTShellCombo", R"(D:\Apps)", {{R"(C:\)", R"(D:\)", R"(D:\Apps)"}, 2}},
      {"TPTShellCombo", R"(D:\Nowhere)", {drives, -1}},
      {"TPTShellCombo", "", {drives, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " " + (c.value.empty() ? "Tag 1" : c.value));
    WizardRun fresh;
    LayOutDisks(fresh.h.machine.files);
    fresh.WritePage("folder", ChooserPage(c.className, c.value.empty() ? "" : "$CHOICE$", c.value.empty() ? 1 : 0));
    Shown shown;
    fresh.h.machine.windows.user.steps = {[&](SimDialogWindow& w) {
      shown = ShownBy(w, "Chooser");
      w.UserClick("Next");
    }};
    fresh.RunScript({SetVar("TARGETDIR", kTarget), SetVar("CHOICE", c.value), Page("folder")});
    EXPECT_EQ(shown, c.shown);
    // Preparing a control only displays, so TARGETDIR keeps the value the script set.
    EXPECT_EQ(fresh.h.Value("TARGETDIR"), kTarget) << "showing a folder changes no variable";
  }
}

TEST_F(FolderControlsTest, ThePickedItemGoesBackAndATag1ControlMovesTheTargetsMissingPart) {
  struct Case {
    const char* className;
    int tag;
    std::string picked;
    std::string value;   // CHOICE afterwards
    std::string target;  // TARGETDIR afterwards
    std::optional<Shown> after;  // what the control shows then; C:\ holds the harness's own folders
  } cases[] = {
      {"TFileListBox", 1, "readme.txt", R"(C:\Program Files\readme.txt)", kTarget, Shown{{"readme.txt"}, 0}},
      {"TDirectoryListBox", 1, R"(C:\Program Files\Common Files)", R"(C:\Program Files\Common Files)",
       R"(C:\Program Files\Common Files\Corvane\TX880\)",
       Shown{{R"(C:\)", R"(C:\Program Files)", R"(C:\Program Files\Common Files)"}, 2}},
      {"TDirectoryListBox", 1, R"(C:\)", R"(C:\)", kTarget, std::nullopt},
      {"TDriveComboBox", 1, R"(D:\)", R"(D:\)", R"(D:\Corvane\TX880\)", Shown{{R"(C:\)", R"(D:\)"}, 1}},
      {"TDriveComboBox", 0, R"(D:\)", R"(D:\)", kTarget, Shown{{R"(C:\)", R"(D:\)"}, 1}},
      {"TPTShellTree", 1, R"(C:\Program Files\Common Files)", R"(C:\Program Files\Common Files)",
       R"(C:\Program Files\Common Files\Corvane\TX880\)",
       Shown{{"C:", R"(C:\Program Files)", R"(C:\Program Files\Common Files)"}, 2}},
      {"TPTShellList", 1, "Common Files", R"(C:\Program Files\Common Files)",
       R"(C:\Program Files\Common Files\Corvane\TX880\)", Shown{{"Common Files", "readme.txt"}, 0}},
      {"TPTShellCombo", 1, R"(D:\)", R"(D:\)", R"(D:\Corvane\TX880\)", Shown{{R"(C:\)", R"(D:\)"}, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.className) + " Tag " + std::to_string(c.tag) + " " + c.picked);
    WizardRun fresh;
    LayOutDisks(fresh.h.machine.files);
    // A Tag-0 control shows the target's drive through its variable.
    fresh.WritePage("folder", ChooserPage(c.className, "CHOICE", c.tag));
    Shown after;
    std::string edit;
    fresh.h.machine.windows.user.steps = {[&](SimDialogWindow& w) {
      Pick(w, "Chooser", c.picked);
      after = ShownBy(w, "Chooser");
      edit = *w.Read("Target").text;
      w.UserClick("Next");
    }};
    // CHOICE starts at C:\, so a Tag-0 control opens on the target's drive before the pick.
    fresh.RunScript({SetVar("TARGETDIR", kTarget), SetVar("CHOICE", R"(C:\)"), Page("folder")});
    EXPECT_EQ(fresh.h.Value("CHOICE"), c.value);
    EXPECT_EQ(fresh.h.Value("TARGETDIR"), c.target);
    EXPECT_EQ(edit, c.target) << "the Tag-2 edit shows the target";
    // Rows with no expected display skip this check.
    if (c.after) {
      EXPECT_EQ(after, *c.after);
    }
  }
}

// The Tag-1 shell list shows C:\Program Files, where index 1 is readme.txt. Selecting it writes
// that path, and clearing the selection with -1 writes nothing, so CHOICE keeps the file's path.
TEST_F(FolderControlsTest, AShellListWithoutASelectionWritesNothing) {
  WritePage("folder", ChooserPage("TPTShellList", "CHOICE", 1));
  h.machine.windows.user.steps = {[](SimDialogWindow& w) {
    w.UserSelect("Chooser", 1);
    w.UserSelect("Chooser", -1);
    w.UserClick("Next");
  }};
  RunScript({SetVar("TARGETDIR", kTarget), Page("folder")});
  EXPECT_EQ(h.Value("CHOICE"), R"(C:\Program Files\readme.txt)") << "the last selection stays";
}

// Typing into the Tag-0 edit bound to PLACE updates the Tag-100 controls bound to PLACE when the
// typed value is something each can show. Traced: D:\Apps moves the folder list and the drive box
// to D:, and the file list shows no files there. C:\Nowhere is no folder, so both lists stay and
// only the drive box moves to C:. The file path, with its doubled backslash, moves only the file
// list, which selects readme.txt.
TEST_F(FolderControlsTest, Tag100ControlsFollowTheirVariableWhenItNamesWhatTheyCanShow) {
  WritePage("follow", PageFile("follow", 400, 300,
                               Control("Typed", "TEdit", "PLACE", 0, 40) +
                                   Control("Folders", "TDirectoryListBox", "PLACE", 100, 70) +
                                   Control("Drive", "TDriveComboBox", "PLACE", 100, 110) +
                                   Control("Files", "TFileListBox", "PLACE", 100, 140) +
                                   Control("Picker", "TDirectoryListBox", "PICKED", 0, 180) +
                                   Control("Echo", "TEdit", "PICKED", 100, 220)));
  struct Step {
    std::string typed;
    Shown folders;
    int drive;
    Shown files;
  } steps[] = {
      {R"(D:\Apps)", {{R"(D:\)", R"(D:\Apps)", R"(D:\Apps\Tools)"}, 1}, 1, {{}, -1}},
      // Not a folder: the lists stay, the drive box still finds its drive.
      {R"(C:\Nowhere)", {{R"(D:\)", R"(D:\Apps)", R"(D:\Apps\Tools)"}, 1}, 0, {{}, -1}},
      // A file: the file list shows its folder with the file selected.
      {R"(C:\\Program Files\readme.txt)", {{R"(D:\)", R"(D:\Apps)", R"(D:\Apps\Tools)"}, 1}, 0, {{"readme.txt"}, 0}},
  };
  std::vector<Shown> folders, files;
  std::vector<int> drives;
  std::string echo;
  h.machine.windows.user.steps = {[&](SimDialogWindow& w) {
    for (const Step& step : steps) {
      w.UserType("Typed", step.typed);
      folders.push_back(ShownBy(w, "Folders"));
      drives.push_back(*w.Read("Drive").selectedIndex);
      files.push_back(ShownBy(w, "Files"));
    }
    // PICKED starts at D:\Apps, so Tools is in the Tag-0 Picker's list. Picking it writes PICKED,
    // which the Tag-100 Echo edit then shows.
    Pick(w, "Picker", R"(D:\Apps\Tools)");
    echo = *w.Read("Echo").text;
    w.UserClick("Next");
  }};
  RunScript({SetVar("PICKED", R"(D:\Apps)"), Page("follow")});
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].typed);
    EXPECT_EQ(folders[i], steps[i].folders);
    EXPECT_EQ(drives[i], steps[i].drive);
    EXPECT_EQ(files[i], steps[i].files);
  }
  EXPECT_EQ(echo, R"(D:\Apps\Tools)") << "an edit follows the directory list through their variable";
}

// Counts the positions in the part of the mask before the first ';'. Traced: "!99/99/0000" gives
// 2+1+2+1+4 = 10, since '!' lays out nothing. Each backslash-escaped character is one literal, so
// the phone mask gives 1+3+1+3+1+4 = 13 and "\;00" gives 3, its ';' not ending the mask. The case
// markers in ">LL<ll" add nothing, leaving 4, and per its row a lone trailing backslash still
// counts, so "00\" gives 3.
TEST(EditMaskTest, PositionsCountWhatTheMaskLaysOut) {
  struct Case {
    const char* mask;
    std::size_t positions;
  } cases[] = {
      {"", 0},
      {"00000;1;_", 5},
      {"!99/99/0000;1;_", 10},
      {R"(!\(999\)000-0000;0;_)", 13},
      {">LL<ll", 4},
      {R"(\;00)", 3},
      {R"(00\)", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskPositions(c.mask), c.positions) << c.mask;
}

TEST_F(FolderControlsTest, AMaskedEditPassesTheFocusOnOnceTheCaretIsPastItsMask) {
  // Sets each edit's TabOrder and places it by that order; the focus passes to the next control in
  // tab order.
  auto edit = [](const std::string& name, const std::string& className, const std::string& extra, int tabOrder) {
    return "  object " + name + ": " + className + "\n    Left = 10\n    Top = " + std::to_string(40 + 25 * tabOrder) +
           "\n    Width = 100\n    Height = 21\n    TabOrder = " + std::to_string(tabOrder) + "\n" + extra + "  end\n";
  };
  WritePage("masked", PageFile("masked", 400, 300,
                               edit("Zip", "TMaskEdit", "    EditMask = '00000;1;_'\n    Hint = 'ZIP'\n", 3) +
                                   edit("City", "TEdit", "", 4) +
                                   edit("Code", "TMaskEdit", "    MaxLength = 3\n", 5) +
                                   edit("Free", "TMaskEdit", "", 6) + edit("Last", "TEdit", "", 7)));
  using Act = std::function<void(SimDialogWindow&)>;
  // Acts are built now and run later inside the user step, on the window it is handed.
  auto type = [](const char* control, const char* text) -> Act {
    return [=](SimDialogWindow& w) { w.UserType(control, text); };
  };
  auto caret = [](const char* control, int start, int length) -> Act {
    return [=](SimDialogWindow& w) { w.UserMoveCaret(control, {start, length}); };
  };
  // Zip's mask lays out 5 positions. The focus passes to City only once the caret sits at 5 or
  // beyond with nothing selected; typing 7 characters also passes it on, while caret (0, 5)
  // selects all and stays. A TMaskEdit without a mask uses MaxLength, 3 for Code, and with neither
  // it never passes the focus. A plain TEdit never does.
  struct Case {
    const char* what;
    const char* focusedFirst;
    std::vector<Act> acts;
    std::string focused;
  } cases[] = {
      {"a mask not yet filled", "Zip", {type("Zip", "123")}, "Zip"},
      {"the mask filled", "Zip", {type("Zip", "12345")}, "City"},
      {"more than the mask holds", "Zip", {type("Zip", "1234567")}, "City"},
      {"the caret moved back into the text", "Zip", {caret("Zip", 2, 0)}, "Zip"},
      {"the whole text selected", "Zip", {caret("Zip", 0, 5)}, "Zip"},
      {"the caret moved to the end", "Zip", {caret("Zip", 5, 0)}, "City"},
      {"no mask: its maximum length", "Code", {type("Code", "abc")}, "Free"},
      {"no mask, short of its maximum length", "Code", {type("Code", "ab")}, "Code"},
      {"neither mask nor maximum length", "Free", {type("Free", "anything at all")}, "Free"},
      {"a plain edit has no key-up role", "City", {type("City", "Springfield")}, "City"},
  };
  std::vector<std::string> focused;
  h.machine.windows.user.steps = {[&](SimDialogWindow& w) {
    const auto& record = *h.machine.windows.Find("masked");
    // Zip is filled before any row, and again after each row that starts on Zip, so caret rows
    // work on the text "12345".
    w.UserType("Zip", "12345");
    for (const Case& c : cases) {
      w.Focus(c.focusedFirst);
      for (const Act& act : c.acts) act(w);
      // record.focused names the control holding the focus after the row's acts.
      focused.push_back(record.focused);
      if (std::string(c.focusedFirst) == "Zip") w.UserType("Zip", "12345");
    }
    w.UserClick("Next");
  }};
  RunScript({Page("masked")});
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(focused[i], cases[i].focused) << cases[i].what;
  // The refill after the last Zip row leaves "12345", which Next writes to ZIP, the variable in
  // Zip's hint.
  EXPECT_EQ(h.Value("ZIP"), "12345");
}

}  // namespace
}  // namespace zev::ui
