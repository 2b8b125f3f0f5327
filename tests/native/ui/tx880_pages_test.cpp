// The TX880 package's resources (package/TX880/resources). Its pages are loaded as start-up loads
// them, shown by "Display Dialog" and answered by the simulated user: each page gives the wizard
// its answer, shows and writes its variables, and its rules enable, show and name what they
// should. Its INF files bind the device's interfaces to the system's USB audio driver.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "KsAsioDriver/ks/ks_device_path.h"
#include "setup/platform/error.h"
#include "setup/platform/text_util.h"
#include "setup/ui/dialog_model_loader.h"
#include "setup/ui/form_file.h"
#include "setup/ui/picture_data.h"
#include "wizard_run.h"

namespace zev::ui {
namespace {

using platform::Answer;
using sim::SimDialogWindow;
using zev::testing::SetVar;
using namespace ui::testing;

// The folder of the package's resource files, given to the build as a macro.
const std::string kResources = ZEV_TX880_RESOURCES;

// Reads the whole file as bytes, in binary mode so CRLF line ends stay as stored; a file that
// cannot be opened throws Error naming the path.
std::string SourceFile(const std::string& name) {
  std::ifstream in(kResources + "/" + name, std::ios::binary);
  if (!in) throw Error(kResources + "/" + name + ": cannot open the file");
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One control as the user sees it: hidden or disabled when it is, checked when it is, its text
// and its items.
std::string Seen(const std::string& control, const ControlState& state) {
  // Builds the one-line form the expected lists use: the name, then hidden, disabled and checked,
  // a position, the quoted text and the bracketed items, always in that order. An unset flag
  // counts as visible, enabled and unchecked, so only departures show; a disabled button with text
  // "Cancel" reads CancelButton disabled "Cancel".
  std::string seen = control;
  if (!state.visible.value_or(true)) seen += " hidden";
  if (!state.enabled.value_or(true)) seen += " disabled";
  if (state.checked.value_or(false)) seen += " checked";
  // Any control with a position, such as a progress bar, shows "at N".
  if (state.position) seen += " at " + std::to_string(*state.position);
  if (state.text) seen += " \"" + *state.text + "\"";
  // A control with no item list adds nothing.
  for (const std::string& item : state.items.value_or(std::vector<std::string>{})) seen += " [" + item + "]";
  return seen;
}

// Seen lines in the order they were taken: first those of note steps during the run, then those
// the case loop adds after it, which is also the order of each case's expected list.
struct Notes {
  std::vector<std::string> seen;
  // A step that notes controls as they are at that moment; the user's next step follows.
  std::function<void(SimDialogWindow&)> Note(std::vector<std::string> controls) {
    // The step keeps this, so the Notes object must outlive the user's steps; the case loop keeps
    // it alive for the whole run.
    return [this, controls](SimDialogWindow& w) {
      for (const std::string& c : controls) seen.push_back(Seen(c, w.Read(c)));
    };
  }
};

// A user step that types the text into the named control; the folder cases type an empty text to
// empty a field.
std::function<void(SimDialogWindow&)> Type(const std::string& control, const std::string& text) {
  return [control, text](SimDialogWindow& w) { w.UserType(control, text); };
}

// The product title every run sets as TITLE before showing a page.
const char* const kTitle = "Corvane TX880 Drivers";
// The stems of the package's .dfm files, some with spaces; every run writes all of them, not just
// the page under test.
const char* const kPages[] = {"prereq", "progressprereq", "welcome", "licensecheck", "startmenu",
                              "Install device page", "startinstallation", "maintenance", "progress", "finish"};

class Tx880PagesTest : public ::testing::Test {};

// Each case builds its own run: all pages written, the script sets TITLE and the case's variables,
// shows one page modal or modeless, then runs the case's further commands. Afterwards the page's
// answer in WIZARD, the noted controls, the message boxes and the listed variables are compared.
TEST_F(Tx880PagesTest, EachPageAnswersTheWizardAndFollowsItsVariables) {
  struct Case {
    const char* what;
    const char* page;
    std::vector<ScriptCommand> before;  // the variables the script has set
    // A modal page waits for the user's steps; a modeless one returns at once, and WIZARD then
    // reads NOTMODAL.
    bool modal;
    // What the user does; "note" steps record controls there and then.
    std::function<std::vector<std::function<void(SimDialogWindow&)>>(Notes&)> steps;
    // The answers to message boxes, in order, one for each cancel question the user raises.
    std::vector<Answer> answers;
    std::vector<ScriptCommand> after;  // what the script does while a modeless page stays
    std::vector<std::string> noted;    // controls noted after the run, as the page was left
    std::string result;                // WIZARD
    std::vector<std::string> seen;
    std::vector<std::pair<std::string, std::string>> values;  // variables after the run
    std::vector<std::optional<std::string>> folders = {};    // what the user picks in folder choosers
  } cases[] = {
      {"prerequisites listed, next", "prereq",
       {SetVar("PRELIST", "$NEWLINE$Previous TX880 Driver Version Uninstallation$NEWLINE$Legacy TX880 Driver Uninstallation")},
       true, [](Notes& n) { return std::vector<std::function<void(SimDialogWindow&)>>{n.Note({"PrereqList", "BackButton"}), Click("NextButton")}; },
       {}, {}, {"Prereq"}, "NEXT",
       {"PrereqList [Previous TX880 Driver Version Uninstallation] [Legacy TX880 Driver Uninstallation]",
        "BackButton disabled \"< &Back\"", "Prereq \"Corvane TX880 Drivers Setup - Kestrix Wizard\""}, {}},
      {"prerequisites cancelled", "prereq", {SetVar("PRELIST", "$NEWLINE$Legacy TX880 Driver Uninstallation")},
       true, [](Notes&) { return std::vector<std::function<void(SimDialogWindow&)>>{Click("CancelButton")}; },
       {Answer::Yes}, {}, {}, "CANCEL", {}, {}},
      {"removal progress", "progressprereq", {}, false, nullptr, {},
       {SetVar("PROGRESSTEXT", "Removing the legacy driver"), SetVar("PROGRESS", "30")},
       {"StatusText", "ProgressBar", "BackButton", "NextButton", "CancelButton"}, "NOTMODAL",
       {"StatusText \"Removing the legacy driver\"", "ProgressBar at 30", "BackButton disabled \"< &Back\"",
        "NextButton disabled \"&Next >\"", "CancelButton disabled \"Cancel\""}, {}},
      {"welcome, next", "welcome", {}, true,
       [](Notes& n) { return std::vector<std::function<void(SimDialogWindow&)>>{n.Note({"WelcomeTitle", "BackButton"}), Click("NextButton")}; },
       {}, {}, {}, "NEXT",
       {"WelcomeTitle \"Welcome to the Corvane TX880 Drivers Setup Wizard\"", "BackButton disabled \"< &Back\""}, {}},
      {"welcome, cancel answered no then next", "welcome", {}, true,
       [](Notes&) { return std::vector<std::function<void(SimDialogWindow&)>>{Click("CancelButton"), Click("NextButton")}; },
       {Answer::No}, {}, {}, "NEXT", {}, {}},
      {"licence accepted, withdrawn, accepted", "licensecheck", {}, true,
       [](Notes& n) {
         // AcceptCheck is clicked three times: Next starts disabled, is enabled after the first
         // click and disabled again after the second, and the third leaves the box checked for the
         // final Next.
         return std::vector<std::function<void(SimDialogWindow&)>>{
             n.Note({"NextButton"}), Click("AcceptCheck"), n.Note({"NextButton"}), Click("AcceptCheck"),
             n.Note({"NextButton"}), Click("AcceptCheck"), Click("NextButton")};
       },
       {}, {}, {"AcceptCheck"}, "NEXT",
       {"NextButton disabled \"&Next >\"", "NextButton \"&Next >\"", "NextButton disabled \"&Next >\"",
        "AcceptCheck checked \"I &accept the terms of the license agreement\""}, {}},
      {"licence, back", "licensecheck", {}, true,
       [](Notes&) { return std::vector<std::function<void(SimDialogWindow&)>>{Click("BackButton")}; },
       {}, {}, {}, "BACK", {}, {}},
      {"folders shown, emptied, typed", "startmenu",
       {SetVar("TARGETDIR", R"(C:\Program Files\Corvane\TX880\)"), SetVar("STARTMENU", R"(Corvane\TX880\)")}, true,
       [](Notes& n) {
         // Next follows whether both folder fields hold text: enabled with both filled, disabled
         // once TargetEdit is emptied, enabled after a new folder is typed, disabled once
         // StartMenuEdit is emptied; the last typed texts become TARGETDIR and STARTMENU.
         return std::vector<std::function<void(SimDialogWindow&)>>{
             n.Note({"TargetEdit", "StartMenuEdit", "NextButton"}), Type("TargetEdit", ""), n.Note({"NextButton"}),
             Type("TargetEdit", R"(D:\Audio\TX880\)"), n.Note({"NextButton"}), Type("StartMenuEdit", ""),
             n.Note({"NextButton"}), Type("StartMenuEdit", R"(Studio\TX880)"), Click("NextButton")};
       },
       {}, {}, {}, "NEXT",
       {R"(TargetEdit "C:\Program Files\Corvane\TX880\")", R"(StartMenuEdit "Corvane\TX880\")", "NextButton \"&Next >\"",
        "NextButton disabled \"&Next >\"", "NextButton \"&Next >\"", "NextButton disabled \"&Next >\""},
       {{"TARGETDIR", R"(D:\Audio\TX880\)"}, {"STARTMENU", R"(Studio\TX880)"}}},
      {"folder browsed: the product's folders follow the chosen one", "startmenu",
       {SetVar("TARGETDIR", R"(C:\Program Files\Corvane\TX880\)"), SetVar("STARTMENU", R"(Corvane\TX880\)")}, true,
       [](Notes& n) {
         // Browse opens a folder chooser answered with D:\Apps from the case's folders; the edit
         // then holds that folder followed by the product's own two folders, and TARGETDIR takes
         // the whole path.
         return std::vector<std::function<void(SimDialogWindow&)>>{Click("BrowseButton"), n.Note({"TargetEdit"}), Click("NextButton")};
       },
       {}, {}, {}, "NEXT", {R"(TargetEdit "D:\Apps\Corvane\TX880\")"},
       {{"TARGETDIR", R"(D:\Apps\Corvane\TX880\)"}}, {R"(D:\Apps)"}},
      {"device page, back", "Install device page", {}, true,
       [](Notes&) { return std::vector<std::function<void(SimDialogWindow&)>>{Click("BackButton")}; },
       {}, {}, {}, "BACK", {}, {}},
      {"device page, next", "Install device page", {}, true,
       [](Notes&) { return std::vector<std::function<void(SimDialogWindow&)>>{Click("NextButton")}; },
       {}, {}, {}, "NEXT", {}, {}},
      {"ready to install", "startinstallation",
       {SetVar("REPAIR", "FALSE"), SetVar("REMOVE", "FALSE"), SetVar("TARGETDIR", R"(C:\Program Files\Corvane\TX880\)"),
        SetVar("STARTMENU", R"(Corvane\TX880\)")}, true,
       [](Notes&) { return std::vector<std::function<void(SimDialogWindow&)>>{Click("NextButton")}; },
       {}, {}, {"HeaderTitle", "RepairTitle", "RemoveTitle", "InstallBody", "RepairBody", "RemoveBody", "InstallSummary", "NextButton"},
       "NEXT",
       {"HeaderTitle \"Ready to Install\"", "RepairTitle hidden \"Ready to Repair\"", "RemoveTitle hidden \"Ready to Remove\"",
        "InstallBody \"\"", "RepairBody hidden \"\"", "RemoveBody hidden \"\"",
        "InstallSummary \"Destination folder:\r\n      C:\\Program Files\\Corvane\\TX880\\\r\n\r\nStart menu folder:\r\n      Corvane\\TX880\\\"",
        "NextButton \"&Install\""}, {}},
      {"ready to repair, back", "startinstallation", {SetVar("REPAIR", "TRUE"), SetVar("REMOVE", "FALSE")}, true,
       [](Notes&) { return std::vector<std::function<void(SimDialogWindow&)>>{Click("BackButton")}; },
       {}, {}, {"HeaderTitle", "RepairTitle", "RepairText", "RemoveTitle", "InstallBody", "RepairBody", "NextButton"}, "BACK",
       {"HeaderTitle hidden \"Ready to Install\"", "RepairTitle \"Ready to Repair\"",
        "RepairText \"Setup is ready to repair Corvane TX880 Drivers on your computer.\"", "RemoveTitle hidden \"Ready to Remove\"",
        "InstallBody hidden \"\"", "RepairBody \"\"", "NextButton \"&Repair\""}, {}},
      {"ready to remove wins over repair", "startinstallation", {SetVar("REPAIR", "TRUE"), SetVar("REMOVE", "TRUE")}, true,
       [](Notes&) { return std::vector<std::function<void(SimDialogWindow&)>>{Click("NextButton")}; },
       {}, {}, {"HeaderTitle", "RepairTitle", "RemoveTitle", "InstallBody", "RepairBody", "RemoveBody", "NextButton"}, "NEXT",
       {"HeaderTitle hidden \"Ready to Install\"", "RepairTitle hidden \"Ready to Repair\"", "RemoveTitle \"Ready to Remove\"",
        "InstallBody hidden \"\"", "RepairBody hidden \"\"", "RemoveBody \"\"", "NextButton \"&Remove\""}, {}},
      {"maintenance: repair preset, remove chosen", "maintenance", {SetVar("REPAIR", "TRUE"), SetVar("REMOVE", "FALSE")}, true,
       [](Notes& n) {
         // REPAIR set to TRUE checks RepairRadio on entry, and clicking RemoveRadio turns the
         // variables to REPAIR FALSE and REMOVE TRUE; Back stays disabled on this page.
         return std::vector<std::function<void(SimDialogWindow&)>>{n.Note({"RepairRadio", "RemoveRadio", "NextButton", "BackButton"}),
                                                                   Click("RemoveRadio"), Click("NextButton")};
       },
       {}, {}, {}, "NEXT",
       {"RepairRadio checked \"&Repair\"", "RemoveRadio \"Re&move\"", "NextButton \"&Next >\"", "BackButton disabled \"< &Back\""},
       {{"REPAIR", "FALSE"}, {"REMOVE", "TRUE"}}},
      {"maintenance: nothing chosen, then repair", "maintenance", {SetVar("REPAIR", "FALSE"), SetVar("REMOVE", "FALSE")}, true,
       [](Notes& n) {
         // With neither variable TRUE no radio is checked and Next stays disabled; choosing Repair
         // enables it and sets REPAIR to TRUE.
         return std::vector<std::function<void(SimDialogWindow&)>>{n.Note({"NextButton"}), Click("RepairRadio"), n.Note({"NextButton"}),
                                                                   Click("NextButton")};
       },
       {}, {}, {}, "NEXT", {"NextButton disabled \"&Next >\"", "NextButton \"&Next >\""},
       {{"REPAIR", "TRUE"}, {"REMOVE", "FALSE"}}},
      {"installing: progress followed", "progress", {SetVar("REPAIR", "FALSE"), SetVar("REMOVE", "FALSE")}, false, nullptr, {},
       {SetVar("PROGRESSTEXT", "Installing WDM Audio Drivers"), SetVar("PROGRESS", "45"), SetVar("PROGRESS", "80"),
        SetVar("PROGRESSTEXT", "Registering ASIO driver")},
       {"HeaderTitle", "RepairTitle", "RemoveTitle", "HeaderText", "StatusText", "ProgressBar", "CancelButton"}, "NOTMODAL",
       {"HeaderTitle \"Installing Corvane TX880 Drivers\"", "RepairTitle hidden \"Repairing Corvane TX880 Drivers\"",
        "RemoveTitle hidden \"Removing Corvane TX880 Drivers\"",
        "HeaderText \"Please wait while Setup installs Corvane TX880 Drivers on your computer. This may take a few minutes.\"",
        "StatusText \"Registering ASIO driver\"", "ProgressBar at 80", "CancelButton \"Cancel\""}, {}},
      {"removing: the title says so", "progress", {SetVar("REPAIR", "FALSE"), SetVar("REMOVE", "TRUE")}, false, nullptr, {},
       {SetVar("PROGRESSTEXT", "Removing ASIO driver"), SetVar("PROGRESS", "20")},
       {"HeaderTitle", "HeaderText", "RemoveTitle", "RemoveText", "StatusText", "ProgressBar"}, "NOTMODAL",
       {"HeaderTitle hidden \"Installing Corvane TX880 Drivers\"",
        "HeaderText hidden \"Please wait while Setup installs Corvane TX880 Drivers on your computer. This may take a few minutes.\"",
        "RemoveTitle \"Removing Corvane TX880 Drivers\"",
        "RemoveText \"Please wait while Setup removes Corvane TX880 Drivers from your computer.\"",
        "StatusText \"Removing ASIO driver\"", "ProgressBar at 20"}, {}},
      {"finished: installed", "finish", {SetVar("SUCCESS", "COMPLETE"), SetVar("REMOVE", "FALSE")}, true,
       [](Notes& n) { return std::vector<std::function<void(SimDialogWindow&)>>{n.Note({"BackButton", "CancelButton"}), Click("NextButton")}; },
       {}, {}, {"CompletePanel", "RemovedPanel", "RebootPanel", "ErrorPanel", "CancelPanel", "NextButton"}, "NEXT",
       {"BackButton disabled \"< &Back\"", "CancelButton disabled \"Cancel\"", "CompletePanel \"\"", "RemovedPanel hidden \"\"",
        "RebootPanel hidden \"\"", "ErrorPanel hidden \"\"", "CancelPanel hidden \"\"", "NextButton \"&Finish\""}, {}},
      {"finished: removed", "finish", {SetVar("SUCCESS", "COMPLETE"), SetVar("REMOVE", "TRUE")}, true,
       [](Notes&) { return std::vector<std::function<void(SimDialogWindow&)>>{Click("NextButton")}; },
       {}, {}, {"CompletePanel", "RemovedPanel", "RemovedText", "RebootPanel", "ErrorPanel", "CancelPanel"}, "NEXT",
       {"CompletePanel hidden \"\"", "RemovedPanel \"\"", "RemovedText \"Setup has removed Corvane TX880 Drivers from your computer.\"",
        "RebootPanel hidden \"\"", "ErrorPanel hidden \"\"", "CancelPanel hidden \"\""}, {}},
      {"finished: restart needed, restart chosen", "finish",
       {SetVar("SUCCESS", "REBOOT"), SetVar("REMOVE", "FALSE"), SetVar("REBOOTCOMPUTER", "FALSE")}, true,
       [](Notes&) { return std::vector<std::function<void(SimDialogWindow&)>>{Click("RestartCheck"), Click("NextButton")}; },
       {}, {}, {"CompletePanel", "RebootPanel", "ErrorPanel", "CancelPanel"}, "NEXT",
       {"CompletePanel hidden \"\"", "RebootPanel \"\"", "ErrorPanel hidden \"\"", "CancelPanel hidden \"\""},
       {{"REBOOTCOMPUTER", "TRUE"}}},
      {"finished: error with its reason", "finish",
       {SetVar("SUCCESS", "ERROR"), SetVar("REMOVE", "FALSE"), SetVar("LASTERROR", "The ASIO driver failed to install")}, true,
       [](Notes&) { return std::vector<std::function<void(SimDialogWindow&)>>{Click("NextButton")}; },
       {}, {}, {"CompletePanel", "RebootPanel", "ErrorPanel", "ErrorDetail", "CancelPanel"}, "NEXT",
       {"CompletePanel hidden \"\"", "RebootPanel hidden \"\"", "ErrorPanel \"\"", "ErrorDetail \"The ASIO driver failed to install\"",
        "CancelPanel hidden \"\""}, {}},
      {"finished: cancelled", "finish", {SetVar("SUCCESS", "CANCEL"), SetVar("REMOVE", "FALSE")}, true,
       [](Notes&) { return std::vector<std::function<void(SimDialogWindow&)>>{Click("NextButton")}; },
       {}, {}, {"CompletePanel", "RebootPanel", "ErrorPanel", "CancelPanel"}, "NEXT",
       {"CompletePanel hidden \"\"", "RebootPanel hidden \"\"", "ErrorPanel hidden \"\"", "CancelPanel \"\""}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh run per case, so no variable, window or user step carries over from one case to the
    // next.
    WizardRun run;
    // Each page is written from its .dfm form and the .dfm.zevf file beside it.
    for (const char* page : kPages)
      run.WritePage(page, SourceFile(std::string(page) + ".dfm"), SourceFile(std::string(page) + ".dfm.zevf"));
    // As on every Windows machine; the product's own folders do not exist yet.
    run.h.machine.files.CreateFolders(R"(C:\Program Files\)");
    // The notes must live until after RunScript and the comparison below, since the note steps
    // write into them.
    Notes notes;
    auto& user = run.h.machine.windows.user;
    // Modeless cases have no steps; the steps are built from this run's Notes so their note steps
    // record into it.
    if (c.steps) {
      std::vector<std::function<void(SimDialogWindow&)>> steps = c.steps(notes);
      user.steps.assign(steps.begin(), steps.end());
    }
    // The answers and folder choices are queued for the simulated user in the case's order.
    user.messageBoxAnswers.assign(c.answers.begin(), c.answers.end());
    user.folderChoices.assign(c.folders.begin(), c.folders.end());
    // The script is TITLE, the case's before commands, one page shown modal or modeless, then the
    // after commands.
    std::vector<ScriptCommand> script = {SetVar("TITLE", kTitle)};
    script.insert(script.end(), c.before.begin(), c.before.end());
    script.push_back(Page(c.page, c.modal ? "TRUE" : "FALSE"));
    script.insert(script.end(), c.after.begin(), c.after.end());
    ASSERT_NO_THROW(run.RunScript(script));
    // A step left over means the page closed before the user did everything the case lists.
    EXPECT_TRUE(user.steps.empty()) << "every step was taken";
    // The only message boxes are the cancel questions the case answers: no runtime error.
    std::vector<std::string> boxes;
    for (const sim::MessageBoxRecord& box : run.h.machine.windows.messageBoxes) boxes.push_back(box.text);
    // Each answered cancel question gives exactly one box with this text; any other box, such as a
    // runtime error, makes the lists differ.
    EXPECT_EQ(boxes, std::vector<std::string>(c.answers.size(), "Are you sure you want to cancel?"));
    EXPECT_EQ(run.h.Value("WIZARD"), c.result);
    // The last window record is taken as the case's page; after the run it holds the controls as
    // the page was left.
    const sim::SimWindowRecord& page = run.h.machine.windows.windows.back();
    // The noted controls come after the note steps' lines, forming the tail of the expected list.
    for (const std::string& control : c.noted) notes.seen.push_back(Seen(control, page.State(control)));
    EXPECT_EQ(notes.seen, c.seen);
    // Only the listed variables are checked; the others may hold anything.
    for (const auto& [name, value] : c.values) EXPECT_EQ(run.h.Value(name), value) << name;
  }
}

// What every page holds whatever the variables: the licence memo shows licence.txt, and every
// page's picture is banner.bmp.
TEST_F(Tx880PagesTest, TheLicencePageShowsTheLicenceAndEveryPageTheBanner) {
  // All pages are written, so the license page loads as it would in a full run.
  WizardRun run;
  for (const char* page : kPages)
    run.WritePage(page, SourceFile(std::string(page) + ".dfm"), SourceFile(std::string(page) + ".dfm.zevf"));
  // The box is checked before Next, since Next stays disabled until then.
  run.h.machine.windows.user.steps = {Click("AcceptCheck"), Click("NextButton")};
  run.RunScript({SetVar("TITLE", kTitle), Page("licensecheck")});
  // The memo's text ends with its last line; the file's with a line break.
  std::string licence = SourceFile("licence.txt");
  // The assertion makes sure the two bytes cut by resize are the line break.
  ASSERT_TRUE(licence.ends_with("\r\n"));
  licence.resize(licence.size() - 2);
  EXPECT_EQ(*run.h.machine.windows.windows.back().State("LicenseMemo").text, licence);

  // Converted with BitmapPictureData so it can be compared byte for byte with the Picture.Data a
  // loaded form holds.
  const std::string banner = BitmapPictureData(SourceFile("banner.bmp"));
  for (const char* page : kPages) {
    SCOPED_TRACE(page);
    // Each form is read and loaded directly, without a run, to inspect its component tree.
    const FormModel model = LoadDialogModel(ReadFormFile(SourceFile(std::string(page) + ".dfm"), page), page);
    const Component* image = model.root.FindComponent("BannerImage");
    ASSERT_NE(image, nullptr);
    const PropertyValue* data = image->Find("Picture.Data");
    ASSERT_NE(data, nullptr);
    // Picture.Data must hold binary data; any other kind of value fails here before std::get could
    // throw.
    ASSERT_TRUE(std::holds_alternative<BinaryData>(*data));
    EXPECT_EQ(std::get<BinaryData>(*data).bytes, banner);
  }
}


// The INF files of the package, read as sections of "key=value" lines.
using InfSections = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

// Strips blanks, tabs and carriage returns at both ends, so lines that getline reads from a CRLF
// file lose their \r; "  a = b \r" becomes "a = b", and an all-blank line becomes empty.
std::string Trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Splits INF text into sections keyed by the name between the brackets, case kept, so lookups must
// match that case. A line starting with ";" is dropped whole, while a ";" later on stays in the
// value; lines before any header go under an unnamed section, and repeated keys are all kept in
// file order.
InfSections ReadInf(const std::string& text) {
  InfSections sections;
  std::string section;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line = Trimmed(line);
    if (line.empty() || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      // Indexing the map creates the section even when no lines follow, so contains() finds empty
      // sections too.
      sections[section];
      continue;
    }
    // A line without "=" becomes a key with an empty value; substr(0, npos) then takes the whole
    // line.
    const std::size_t equals = line.find('=');
    sections[section].push_back({Trimmed(line.substr(0, equals)),
                                 equals == std::string::npos ? "" : Trimmed(line.substr(equals + 1))});
  }
  return sections;
}

// Splits at every comma with no quote handling and trims each field: "a, b,c" gives a, b and c. An
// empty value gives no fields, and a trailing comma adds no empty last field, because getline
// extracts nothing after it.
std::vector<std::string> Fields(const std::string& value) {
  std::vector<std::string> fields;
  std::istringstream in(value);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(Trimmed(field));
  return fields;
}

// The section name must match exactly, the key only ignoring case; all matching values come back
// in file order, or none when the section is absent.
std::vector<std::string> ValuesOf(const InfSections& inf, const std::string& section, const std::string& key) {
  std::vector<std::string> values;
  auto found = inf.find(section);
  if (found == inf.end()) return values;
  for (const auto& [k, v] : found->second)
    if (EqualsIgnoreCase(k, key)) values.push_back(v);
  return values;
}

std::string Upper(std::string text) {
  // Each char goes through unsigned char, so negative values never reach std::toupper.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Each INF binds one interface of the TX880, with the ids the ASIO driver looks for, to the
// system's USB audio class driver, and names nothing it does not define.
TEST_F(Tx880PagesTest, TheInfFilesBindTheInterfacesToTheSystemUsbAudioDriver) {
  // Each file binds one interface, named by the suffix that follows the vendor and product ids.
  struct Case {
    const char* file;
    const char* interfaceSuffix;
  } cases[] = {{"CorvaneUsb.inf", "&MI_06"}, {"CorvaneUsb2.inf", "&MI_00"}};
  // The hardware id prefix, with the ids upper-cased: a vendor id of abcd gives USB\VID_ABCD&PID_
  // followed by the product id.
  const std::string base = "USB\\VID_" + Upper(TX880_USB_VID) + "&PID_" + Upper(TX880_USB_PID);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string text = SourceFile(c.file);
    const InfSections inf = ReadInf(text);
    // Signature and ClassGUID must each appear once with exactly these texts, quotes included.
    EXPECT_EQ(ValuesOf(inf, "Version", "Signature"), std::vector<std::string>{"\"$Windows NT$\""});
    EXPECT_EQ(ValuesOf(inf, "Version", "ClassGUID"), std::vector<std::string>{"{4d36e96c-e325-11ce-bfc1-08002be10318}"});
    // The Manufacturer entry's value names the models section, which must exist and list exactly
    // one device.
    const std::vector<std::string> manufacturer = ValuesOf(inf, "Manufacturer", "%Corvane%");
    ASSERT_EQ(manufacturer.size(), 1u);
    const auto models = inf.find(manufacturer[0]);
    ASSERT_NE(models, inf.end());
    ASSERT_EQ(models->second.size(), 1u) << "one interface per file";
    // The model line's value holds the install section and the hardware id; the id must be the
    // prefix plus this file's interface suffix.
    const std::vector<std::string> model = Fields(models->second[0].second);
    ASSERT_EQ(model.size(), 2u);
    EXPECT_EQ(model[1], base + c.interfaceSuffix);
    const std::string install = model[0];
    // The install section takes its registration and copy lists from the system's INF files by
    // name.
    EXPECT_EQ(ValuesOf(inf, install, "Include"), std::vector<std::string>{"ks.inf,wdmaudio.inf,wdma_usb.inf"});
    EXPECT_EQ(ValuesOf(inf, install, "Needs"),
              std::vector<std::string>{"KS.Registration,WDMAUDIO.Registration,USBAudio.CopyList,USBAudio.AddReg"});
    // A plain text search, so CopyFiles anywhere, even in a comment, fails the test.
    EXPECT_EQ(text.find("CopyFiles"), std::string::npos) << "no driver file of our own";

    // The interfaces, the service and every section they name are in the file.
    const std::vector<std::string> interfaces = ValuesOf(inf, install + ".Interfaces", "AddInterface");
    // Each AddInterface line has three fields: the interface class, the reference string, which
    // must be %KSNAME_Filter%, and the section that adds it.
    ASSERT_EQ(interfaces.size(), 3u);
    for (const std::string& line : interfaces) {
      const std::vector<std::string> fields = Fields(line);
      ASSERT_EQ(fields.size(), 3u) << line;
      EXPECT_EQ(fields[1], "%KSNAME_Filter%");
      // Every AddReg section named there must exist; the next check requires at least one, since
      // an empty list would pass this loop.
      for (const std::string& addReg : ValuesOf(inf, fields[2], "AddReg")) EXPECT_TRUE(inf.contains(addReg)) << addReg;
      EXPECT_FALSE(ValuesOf(inf, fields[2], "AddReg").empty()) << fields[2];
    }
    // Exactly one AddService line, whose first field names the usbaudio service and whose third
    // names the section giving its binary.
    const std::vector<std::string> service = ValuesOf(inf, install + ".Services", "AddService");
    ASSERT_EQ(service.size(), 1u);
    const std::vector<std::string> serviceFields = Fields(service[0]);
    ASSERT_EQ(serviceFields.size(), 3u);
    EXPECT_EQ(serviceFields[0], "usbaudio");
    EXPECT_EQ(ValuesOf(inf, serviceFields[2], "ServiceBinary"), std::vector<std::string>{"%12%\\usbaudio.sys"});

    // Every %name% the file uses is one of its strings (or a directory number).
    for (std::size_t at = text.find('%'); at != std::string::npos && at < text.find("[Strings]");
         at = text.find('%', text.find('%', at + 1) + 1)) {
      const std::string name = text.substr(at + 1, text.find('%', at + 1) - at - 1);
      if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) continue;
      // ValuesOf ignores case here, so a string may be defined in a different case from its use.
      EXPECT_FALSE(ValuesOf(inf, "Strings", name).empty()) << "%" << name << "% is not defined";
    }
  }
}

}  // namespace
}  // namespace zev::ui
